/*
 * Runs the application side of a Qt MDI program. At start it builds the document templates,
 * installs callbacks into the table, chart, mapping, dendrogram and open-answer windows, and then
 * routes each kind of window opening to its template by TemplateKind. A path ending in ".dos"
 * opens as a portfolio. Any other path goes to the questionnaire route, which saves and closes the
 * current study first. It also extends the study context's question-list operations so that the
 * questionnaire tree keeps the same numbering as the list, and it dispatches commands through a
 * static table, with recent-file ids caught by range. The destructor takes down the hooks that
 * InitInstance installed.
 */
#include "gui/openanswers/OuvSegmentView.h"
#include "shell/MorvaneApp.h"

#include "app/DBQuestionnaire.h"
#include "app/DecimalSeparator.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "framework/DocumentSource.h"
#include "framework/FileDialog.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "framework/MultiDocTemplate.h"
#include "framework/PageSetup.h"
#include "framework/View.h"
#include "gui/openanswers/OuvConcordanceDoc.h"
#include "gui/openanswers/OuvFenetres.h"
#include "gui/presentation/PresentationTableauDlg.h"
#include "gui/requests/PageGeneraleDlg.h"
#include "variables/EnregistrerClassesProgramme.h"
#include "shell/AboutDlg.h"
#include "shell/FrenchInterface.h"
#include "shell/LanguesDlg.h"
#include "shell/MainFrame.h"
#include "shell/QtRequestDialogs.h"
#include "shell/QtTableDefinitionEditor.h"
#include "shell/QuestionDoc.h"
#include "shell/QuestionnaireView.h"
#include "shell/SaisieValeurDlg.h"
#include "shell/SplashWnd.h"
#include "portfolio/ExportsDossier.h"
#include "portfolio/RecalculDossier.h"
#include "gui/presentation/MappingDoc.h"
#include "gui/presentation/MappingView.h"
#include "gui/statistics/TstIndependanceDoc.h"
#include "gui/statistics/DendogrammeDoc.h"
#include "statistics/Dendogramme.h"
#include "statistics/Mapping.h"
#include "shell/DossierDoc.h"
#include "shell/DossierView.h"
#include "shell/OpenPortfolios.h"
#include "tabulation/DemandeOuverture.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"
#include "gui/tabulation/TableauDoc.h"
#include "gui/presentation/GraphDoc.h"
#include "gui/presentation/QtChartPictures.h"
#include "gui/requests/SelCalculDlg.h"

#include <QCoreApplication>
#include <QScreen>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <set>

namespace {

// Compared against an extension that has already been lowercased, so this must stay lower case and
// keep its dot.
constexpr const char* kPortfolioExtension = ".dos";

// The check ignores case: "Survey.DOS" gives ".dos" and is true. A path with no extension gives ""
// and is false, and "a.dos.bak" gives ".bak", which is also false.
bool IsPortfolioPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Each char goes through unsigned char before std::tolower, because a negative value such as a
    // byte above 127 in a signed char is not a valid argument to it.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == kPortfolioExtension;
}

} // namespace

// HandleOwnCommand scans this table through DispatchCommandMap after the recent-file range check.
// Recent-file ids never reach this table, and both help ids run OnHelpFinder.
const CommandEntry<CMorvaneApp> CMorvaneApp::kCommandMap[] = {
    {FrameworkCommands::kAppAbout, &CMorvaneApp::OnAppAbout, nullptr},
    {FrameworkCommands::kFileOpen, &CMorvaneApp::OnFileOpen, nullptr},
    {FrameworkCommands::kFilePrintSetup, &CMorvaneApp::OnFilePrintSetup, nullptr},
    {kFermerTout, &CMorvaneApp::OnFermerTout, nullptr},
    {kOuvrirDossier, &CMorvaneApp::OnOuvrirDossier, nullptr},
    {FrameworkCommands::kHelpFinder, &CMorvaneApp::OnHelpFinder, nullptr},
    // F1 opens the same help as "Aide/Contenu".
    {FrameworkCommands::kHelp, &CMorvaneApp::OnHelpFinder, nullptr},
    {kLangue, &CMorvaneApp::OnLangue, nullptr},
};

CMorvaneApp::CMorvaneApp() {
    // Registers this object so that GetContexte returns it, which is what GetMorvaneApp casts
    // back.
    RegisterContext(this);
}

CMorvaneApp::~CMorvaneApp() {
    // The windows and documents go while the survey they show is still whole: the context part
    // of this object is destroyed before the framework part.
    m_closingDocuments = true;
    SetMainFrame(nullptr);
    CloseAllDocuments();
    // The editor is cleared only if it is still the one installed here, so an editor installed by
    // other code stays. The same guard is used for chart pictures, open documents and analysis
    // windows.
    if (CTableauDoc::GetDefinitionEditor() == m_definitionEditor.get())
        CTableauDoc::SetDefinitionEditor(nullptr);
    // Each of these hooks captured this object, so each is reset to null or empty; a call made
    // after destruction would otherwise reach a destroyed object.
    CTableauDoc::SetAjoutDossier(nullptr);
    CMappingDoc::SetAjoutDossier(nullptr);
    CDendogrammeDoc::SetAjoutDossier(nullptr);
    ExportsDossier::SetImageMapping(nullptr);
    CTableauDoc::SetEnvoiGraphique({});
    CGraphDoc::SetAjoutDossier(nullptr);
    OuvFenetres::SetAjoutDossier(nullptr);
    OuvFenetres::SetOuvertureConcordance(nullptr);
    if (ChartPictures::Installed() == m_chartPictures.get())
        ChartPictures::Install(nullptr);
    if (OpenDocuments::Installed() == m_openPortfolios.get())
        OpenDocuments::Install(nullptr);
    CTableauDoc::SetEnvoiAnalyse(nullptr);
    if (AnalysisWindows::Get() == this)
        AnalysisWindows::Installer(nullptr);
    InstallerEditeurPresentation(nullptr);
}

CMorvaneApp* GetMorvaneApp() {
    // Returns null when there is no registered context or when that context is not a CMorvaneApp.
    return dynamic_cast<CMorvaneApp*>(GetContexte());
}

// ---- Start-up ---------------------------------------------------------------------------------

bool CMorvaneApp::InitInstance(const QStringList& arguments) {
    // The C runtime already speaks the user's locale (the Qt application object set it): the
    // numbers shown take its decimal separator, Qt's own with them.
    DecimalSeparator::TakeFromLocale();
    // Before any window is made: Qt's texts are taken as its widgets are built.
    if (!FrenchInterface::Install())
        qWarning("Qt's French translations (%s) are missing: its standard dialogs stay in English.",
                 FrenchInterface::kQtTranslation);
    // A build whose version cannot be read still runs; the About box then shows less.
    m_infoVersion.Charger();
    // The recent-file list is loaded before any file can open, so that a file opened from the
    // command line is added to a list already read.
    CSplashWnd::EnableSplash(true);
    m_recentFiles.Load();
    // Before a questionnaire's recodes and a stored request are read.
    EnregistrerClassesProgramme();
    // The templates must exist before OpenPortfolios is built, since it is handed the portfolio
    // template.
    CreateTemplates();
    m_openPortfolios = std::make_unique<OpenPortfolios>(GetTemplate(TemplateKind::kDossier));
    OpenDocuments::Install(m_openPortfolios.get());
    // The main frame is set before GetMainWindow is used on the next line; without it, that call
    // would return null.
    SetMainFrame(std::make_unique<CMainFrame>(*this));
    GetMainWindow()->SetRequestDialogs(std::make_unique<QtRequestDialogs>(*this));
    m_definitionEditor = std::make_unique<QtTableDefinitionEditor>(*this);
    CTableauDoc::SetDefinitionEditor(m_definitionEditor.get());
    // The table, chart, mapping, dendrogram, segment and open-answer windows all send their "add
    // to portfolio" requests back here, to AjouterAuDossier.
    CTableauDoc::SetAjoutDossier([this](const CTableau& table) { AjouterAuDossier(table); });
    CMappingDoc::SetAjoutDossier([this](const CMapping& mapping) { AjouterAuDossier(mapping); });
    CDendogrammeDoc::SetAjoutDossier([this](const CDendogramme& tree) { AjouterAuDossier(tree); });
    COuvSegmentView::SetAjoutDossier([this](const CTableau& table) { AjouterAuDossier(table); });
    ExportsDossier::SetImageMapping([](const CMapping& mapping) {
        // Portfolio exports render a mapping with the same margin and scale that the mapping view
        // uses for its image.
        return MappingPainter::ImagePng(mapping, CMappingView::kMarge, CMappingView::kEchelleImage);
    });
    CGraphDoc::SetAjoutDossier([this](const CTableauBase& table) { AjouterAuDossier(table); });
    OuvFenetres::SetAjoutDossier([this](const CTableau& table) { AjouterAuDossier(table); });
    OuvFenetres::SetOuvertureConcordance([this](CQuestionEtendue& question, std::int32_t entry, std::int16_t kind) {
        OuvrirOuvConcordance(question, entry, kind);
    });
    // This is a pair of hooks: the first opens a new table window, taking ownership of the table,
    // and the second asks which line calculation to use.
    CTableauDoc::SetEnvoiGraphique({[this](std::unique_ptr<CTableau> table) { OuvrirTableau(std::move(table)); },
                                    [this](const CTraitement& request) { return ChoisirCalculLigne(request); }});
    m_chartPictures = std::make_unique<QtChartPictures>();
    ChartPictures::Install(m_chartPictures.get());
    CTableauDoc::SetEnvoiAnalyse(
        [this](std::uint16_t type, const CTableau& table) { OuvrirMorvaneDirecte(type, &table); });
    AnalysisWindows::Installer(this);
    InstallerEditeurPresentation(&CPresentationTableauDlg::Editer);
    // The command line is processed last among the set-up steps, so a file opened from it finds
    // every hook and template in place.
    ProcessCommandLine(arguments);
    // The screen's whole work area first: a display without a window manager (a virtual one) does
    // not maximise a window by itself.
    QWidget* mainWindow = GetMainWindow();
    // When the window has no screen, only showMaximized applies.
    if (const QScreen* screen = mainWindow->screen())
        mainWindow->setGeometry(screen->availableGeometry());
    mainWindow->showMaximized();
    ReadAnalysisOptions();
    // Always returns true; failures during start-up are reported or tolerated rather than stopping
    // the program.
    return true;
}

// The editor is set on table documents. Then the set of choosers that comes back from installing
// an empty set has its presentation entry replaced and is installed again, so the other entries
// are kept as they were returned. Passing nullptr clears the editor on both sides.
void CMorvaneApp::InstallerEditeurPresentation(std::function<bool(QWidget*, CPresentationTableau&)> edit) {
    CTableauDoc::SetEditeurPresentation(edit);
    CPageGeneraleDlg::Choosers choosers = CPageGeneraleDlg::InstallChoosers({});
    choosers.presentation = std::move(edit);
    CPageGeneraleDlg::InstallChoosers(std::move(choosers));
}

// Fills m_templates with one slot per kind, indexed by the kind's numeric value. GetTemplate later
// dereferences the slot for the kind it is given.
void CMorvaneApp::CreateTemplates() {
    for (const DocumentTemplates::Definition& definition : DocumentTemplates::InCreationOrder())
        m_templates[static_cast<std::size_t>(definition.kind)] = &AddDocTemplate(DocumentTemplates::Create(definition));
}

// Argument 0 is the program, so only the second argument is opened and any further ones are
// ignored. For example, "C:/x/study.qes" becomes "C:\x\study.qes" on Windows.
void CMorvaneApp::ProcessCommandLine(const QStringList& arguments) {
    // No empty document at start. A file that does not open has been reported; the program
    // stays, with nothing open, rather than vanish after the message.
    if (arguments.size() > 1 && !arguments.at(1).isEmpty())
        OpenDocumentFile(QDir::toNativeSeparators(arguments.at(1)).toStdString());
}

// The same reading as qesrun's, so that the program and qesrun give one request the same table.
void CMorvaneApp::ReadAnalysisOptions() {
    ReadStartupOptions();
}

CMultiDocTemplate& CMorvaneApp::GetTemplate(TemplateKind kind) const {
    // at() throws std::out_of_range for a kind beyond the array.
    return *m_templates.at(static_cast<std::size_t>(kind));
}

CMainFrame* CMorvaneApp::GetMainWindow() const {
    // Null when no main frame is set or when it is not a CMainFrame.
    return dynamic_cast<CMainFrame*>(GetMainFrame());
}

// ---- Opening files ----------------------------------------------------------------------------

CDocument* CMorvaneApp::OpenDocumentFile(const std::string& path) {
    // A portfolio opens alongside the current study and neither saves nor closes it.
    if (IsPortfolioPath(path))
        return GetTemplate(TemplateKind::kDossier).OpenDocumentFile(path);
    // Every other extension, or none at all, is treated as a questionnaire.
    return OuvrirQuestionnaire(path);
}

CDocument* CMorvaneApp::OuvrirQuestionnaire(const std::string& path) {
    std::string reason;
    // The check comes before anything is saved or closed, so a file that fails it leaves the
    // current study as it was. The reason is shown inside the message.
    if (!CDBQuestionnaire::VerifierIsLevelLink(path, &reason)) {
        GetUserInterface().ShowMessage(Message(StringTable::kImpossibleOuvrirQuestionnaire, {path, StringTable::Sentence(reason)}),
                                       UserInterface::Icon::Error);
        return nullptr;
    }
    // When saving fails or is refused, nothing is closed and no file is opened.
    if (!EnregistrerTout())
        return nullptr;
    // The current study is closed before the new questionnaire opens, so two studies never stay
    // open together.
    FermerEtude();
    CDocument* document = GetTemplate(TemplateKind::kQuestionnaire).OpenDocumentFile(path);
    if (document == nullptr)
        return nullptr;
    // Only a file that actually opened goes into the recent-file list.
    m_recentFiles.Add(path);
    if (CMDIFrameWnd* frame = GetMainFrame())
        frame->OnCmdMsg(FrameworkCommands::kWindowCascade, CmdMsg::kCommand, nullptr);
    return document;
}

// ---- Window openers ---------------------------------------------------------------------------

CDocument* CMorvaneApp::OuvrirTableau(std::unique_ptr<CTableau> table, const ProgressSlice& progression) {
    // A null table opens nothing and returns null.
    if (table == nullptr)
        return nullptr;
    // Handed over: the window that opens owns it.
    table->deleteWithWindow = 1;
    // Built on the stack: the template sees its address only during the call below.
    CTableauDoc::Ouverture opening{table.get(), progression};
    // A chart gets the table itself, while a table window gets the table together with the
    // progress slice through the Ouverture.
    CDocument* document =
        table->openAsChart != 0
            ? GetTemplate(TemplateKind::kGraphique).OpenDocumentFile(DocumentSource::FromObject(table.get()))
            : GetTemplate(TemplateKind::kTableau).OpenDocumentFile(DocumentSource::FromObject(&opening));
    // Ownership passes to the window only when a document came back. Otherwise table still owns
    // the object and deletes it on return.
    if (document != nullptr)
        table.release();
    return document;
}

CDocument* CMorvaneApp::OuvrirMorvaneDirecte(std::uint16_t type, const CTableau* source) {
    // Built on the stack, so the template receives it by address only for the length of the call.
    const CDemandeOuverture request(type, source);
    return GetTemplate(TemplateKind::kMorvaneDirecte).OpenDocumentFile(DocumentSource::FromObject(&request));
}

CDocument* CMorvaneApp::OuvrirOuvCorrespondance(CQuestionEtendue& question) {
    // This and the five openers that follow each hand the question's address to their own
    // template. The question must outlive the call.
    return GetTemplate(TemplateKind::kOuvCorrespondance).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirOuvTypologie(CQuestionEtendue& question) {
    return GetTemplate(TemplateKind::kOuvTypologie).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirOuvSegment(CQuestionEtendue& question) {
    return GetTemplate(TemplateKind::kOuvSegment).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirOuvFormeSpecifique(CQuestionEtendue& question) {
    return GetTemplate(TemplateKind::kOuvFormeSpecifique).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirOuvSpeSegment(CQuestionEtendue& question) {
    return GetTemplate(TemplateKind::kOuvSpeSegment).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirOuvCaracteristique(CQuestionEtendue& question) {
    return GetTemplate(TemplateKind::kOuvCaracteristique).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirMorvaneFactorielle(bool acp) {
    // The analysis type word of the creation record: 4 principal components, 5 multiple
    // correspondence analysis.
    const std::uint16_t type = acp ? 4 : 5;
    // The address of a local is passed, so the template must read the type word during the call.
    return GetTemplate(TemplateKind::kMorvaneFactorielle).OpenDocumentFile(DocumentSource::FromObject(&type));
}

CDocument* CMorvaneApp::OuvrirTstIndependance(CQuestionEtendue* first, CQuestionEtendue* second) {
    // Both question pointers are passed as given, as a pair built on the stack.
    const CTstIndependanceDoc::Questions pair{first, second};
    return GetTemplate(TemplateKind::kTstIndependance).OpenDocumentFile(DocumentSource::FromObject(&pair));
}

CDocument* CMorvaneApp::OnTrisSignificatifs() {
    // Opens with no source object; the window finds what it needs for itself.
    return GetTemplate(TemplateKind::kTrisSignificatifs).OpenDocumentFile(DocumentSource::None());
}

CDocument* CMorvaneApp::OuvrirRlm() {
    return GetTemplate(TemplateKind::kRlm).OpenDocumentFile(DocumentSource::None());
}

CDocument* CMorvaneApp::OuvrirTypologie(bool numerique) {
    // A numeric typology passes 1 and any other passes 0, by address, in the same way as the
    // factorial type.
    const std::uint16_t type = numerique ? 1 : 0;
    return GetTemplate(TemplateKind::kTypologie).OpenDocumentFile(DocumentSource::FromObject(&type));
}

CDocument* CMorvaneApp::OuvrirClassification(bool numerique) {
    // Here a numeric classification passes 3 and any other passes 2.
    const std::uint16_t type = numerique ? 3 : 2;
    return GetTemplate(TemplateKind::kClassification).OpenDocumentFile(DocumentSource::FromObject(&type));
}

CDocument* CMorvaneApp::OuvrirDendogramme(CDendogramme& dendogramme) {
    return GetTemplate(TemplateKind::kDendogramme).OpenDocumentFile(DocumentSource::FromObject(&dendogramme));
}

CDocument* CMorvaneApp::OuvrirOuvDictionnaire(CQuestionEtendue& question) {
    return GetTemplate(TemplateKind::kOuvDictionnaire).OpenDocumentFile(DocumentSource::FromObject(&question));
}

CDocument* CMorvaneApp::OuvrirOuvConcordance(CQuestionEtendue& question, std::int32_t entry, std::int16_t kind) {
    // The entry and kind are passed through exactly as received from the open-answer windows'
    // hook.
    const COuvConcordanceDoc::Demande request{&question, entry, kind};
    return GetTemplate(TemplateKind::kOuvConcordance).OpenDocumentFile(DocumentSource::FromObject(&request));
}

// An analysis keeps its tables as a portfolio does.
CDocument* CMorvaneApp::OuvrirTableau(CTableau& table, const CDocument* owner) {
    // The table is not handed over: it stays with the owner document, as set in
    // OuvrirTableauDossier.
    return OuvrirTableauDossier(table, owner);
}

CDocument* CMorvaneApp::OuvrirMapping(CMapping& mapping) {
    return GetTemplate(TemplateKind::kMapping).OpenDocumentFile(DocumentSource::FromObject(&mapping));
}

CDocument* CMorvaneApp::OuvrirMappingDossier(CMapping& mapping, const CDocument* portfolio) {
    // Recording the owner first lets FermerFenetresLiees close this window through FermerSiSource
    // when the portfolio goes.
    mapping.proprietaire = portfolio;
    return OuvrirMapping(mapping);
}

CDocument* CMorvaneApp::OuvrirDendogrammeDossier(CDendogramme& dendogramme, const CDocument* portfolio) {
    // The dendrogram records its portfolio in documentSource, which FermerSiSource later compares
    // against.
    dendogramme.documentSource = portfolio;
    return OuvrirDendogramme(dendogramme);
}

CDocument* CMorvaneApp::OuvrirTableauDossier(CTableau& table, const CDocument* portfolio) {
    // 0 means the window does not delete the table, since the portfolio keeps it. ownerDocument is
    // what DocumentsLies matches on.
    table.deleteWithWindow = 0;
    table.ownerDocument = portfolio;
    const bool asChart = table.openAsChart != 0;
    // Unlike the unique_ptr overload, a table window here receives the bare table rather than an
    // Ouverture with progress.
    CMultiDocTemplate& docTemplate = GetTemplate(asChart ? TemplateKind::kGraphique : TemplateKind::kTableau);
    return docTemplate.OpenDocumentFile(DocumentSource::FromObject(&table));
}

// Returns nullopt when the dialog is cancelled, and otherwise the code of the chosen line
// calculation.
std::optional<std::int32_t> CMorvaneApp::ChoisirCalculLigne(const CTraitement& request) {
    CSelCalculDlg dialog(request.GetCalculsLignes(), GetMainWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetCode();
}

// ---- The portfolio ----------------------------------------------------------------------------

std::vector<CDocument*> CMorvaneApp::DocumentsLies(const void* source) {
    // Only table windows are searched. A window matches when its table's owner is source and the
    // window does not delete that table. A null source always yields an empty list.
    std::vector<CDocument*> linked;
    if (source == nullptr)
        return linked;
    for (CDocument* document : GetTemplate(TemplateKind::kTableau).GetDocuments()) {
        const auto* window = dynamic_cast<CTableauDoc*>(document);
        const CTableau* table = window != nullptr ? window->GetTableau() : nullptr;
        if (table != nullptr && table->ownerDocument == source && table->deleteWithWindow == 0)
            linked.push_back(document);
    }
    return linked;
}

void CMorvaneApp::FermerFenetresLiees(const void* source) {
    if (source == nullptr)
        return;
    // Closed at once, not posted: the table may be freed right after.
    for (CDocument* document : DocumentsLies(source))
        document->OnCloseDocument();
    // Mapping, chart and dendrogram windows are not in DocumentsLies, so each of them is asked to
    // close itself if source is its origin.
    for (CDocument* document : GetTemplate(TemplateKind::kMapping).GetDocuments())
        if (auto* map = dynamic_cast<CMappingDoc*>(document))
            map->FermerSiSource(source);
    for (CDocument* document : GetTemplate(TemplateKind::kGraphique).GetDocuments())
        if (auto* chart = dynamic_cast<CGraphDoc*>(document))
            chart->FermerSiSource(source);
    for (CDocument* document : GetTemplate(TemplateKind::kDendogramme).GetDocuments())
        if (auto* tree = dynamic_cast<CDendogrammeDoc*>(document))
            tree->FermerSiSource(source);
}

void CMorvaneApp::RedessinerFenetresLiees(const void* source) {
    // Only the linked table windows are redrawn; mappings, charts and dendrograms are left alone.
    for (CDocument* document : DocumentsLies(source))
        document->UpdateAllViews(nullptr);
}

template <class Object>
void CMorvaneApp::AjouterAuDossier(const Object& object, const std::optional<Message>& warning) {
    // When no target portfolio can be found or opened, nothing is added and no warning is shown.
    if (CDossierDoc* portfolio = DossierCible()) {
        portfolio->AjouterElement(object);
        MontrerDossier(*portfolio);
        // Said once the element is seen in the portfolio, never when the file is opened again.
        if (warning)
            GetUserInterface().ShowMessage(*warning, UserInterface::Icon::Information);
    }
}

void CMorvaneApp::AjouterAuDossier(const CTableauBase& table) {
    // Each kind of element gets its own warning from RecalculDossier, which the template shows
    // after the addition.
    AjouterAuDossier(table, RecalculDossier::AvertissementAjout(table));
}

void CMorvaneApp::AjouterAuDossier(const CMapping& mapping) {
    AjouterAuDossier(mapping, std::optional<Message>(RecalculDossier::AvertissementAjout(mapping)));
}

void CMorvaneApp::AjouterAuDossier(const CDendogramme& dendogramme) {
    AjouterAuDossier(dendogramme, std::optional<Message>(RecalculDossier::AvertissementAjout(dendogramme)));
}

// The target is chosen in this order: the portfolio in the active MDI child, then the first open
// portfolio, and failing both, a new empty one. The result is null if that opening fails or does
// not give a CDossierDoc.
CDossierDoc* CMorvaneApp::DossierCible() {
    CMultiDocTemplate& portfolios = GetTemplate(TemplateKind::kDossier);
    CDossierDoc* portfolio = nullptr;
    if (CMDIFrameWnd* frame = GetMainFrame())
        if (CMDIChildWnd* active = frame->MDIGetActive())
            portfolio = dynamic_cast<CDossierDoc*>(active->GetActiveDocument());
    if (portfolio == nullptr) {
        const std::vector<CDocument*> open = portfolios.GetDocuments();
        portfolio = open.empty() ? dynamic_cast<CDossierDoc*>(portfolios.OpenDocumentFile(DocumentSource::None()))
                                 : dynamic_cast<CDossierDoc*>(open.front());
    }
    return portfolio;
}

void CMorvaneApp::MontrerDossier(CDossierDoc& portfolio) {
    // A portfolio with no view is not activated, and nothing else happens.
    if (CView* view = portfolio.GetPremiereVue()) {
        CMDIChildWnd* frame = view->GetParentFrame();
        if (frame != nullptr && frame->mdiArea() != nullptr)
            frame->mdiArea()->setActiveSubWindow(frame);
    }
}

// ---- The study context's operations -----------------------------------------------------------

int CMorvaneApp::ActiverFenetreQuestion(CQuestionEtendue* question) {
    // Returns 1 when a window is activated or opened. It returns 0 for a null question, for a
    // question not in the list, or when opening fails. The index found is used only to confirm the
    // question is in the list.
    int index = -1;
    if (question == nullptr || !TrouverIndexQuestion(question, index))
        return 0;
    CMultiDocTemplate& questionTemplate = GetTemplate(TemplateKind::kQuestion);
    for (CDocument* document : questionTemplate.GetDocuments()) {
        const auto* form = dynamic_cast<const CQuestionDoc*>(document);
        // An existing form is reused only if it has a view; the frame of its first view is the one
        // brought forward.
        if (form == nullptr || form->GetQuestion() != question || form->GetViews().empty())
            continue;
        CMDIChildWnd* frame = form->GetViews().front()->GetParentFrame();
        if (frame != nullptr && frame->mdiArea() != nullptr)
            frame->mdiArea()->setActiveSubWindow(frame);
        return 1;
    }
    // With no open form for this question, a new one is opened with the question as its source.
    return questionTemplate.OpenDocumentFile(DocumentSource::FromObject(question)) != nullptr ? 1 : 0;
}

bool CMorvaneApp::EnregistrerTout() {
    // A false result stops OuvrirQuestionnaire before anything is closed.
    return SaveAllModified();
}

void CMorvaneApp::FermerDocuments() {
    // Closing the questionnaire window closes the survey, which comes back here.
    if (m_closingDocuments)
        return;
    // The flag is set only around the closing, so a later call from another path closes again.
    // Once the destructor has set it, this does nothing.
    m_closingDocuments = true;
    CloseAllDocuments();
    m_closingDocuments = false;
}

void CMorvaneApp::InsererQuestionsRecodage(const CRecodage& recode, bool updateTree) {
    // Records the addresses of the questions present before the base call, so that afterwards new
    // questions can be told from old ones.
    const std::set<const CQuestionEtendue*> before = [this] {
        std::set<const CQuestionEtendue*> known;
        for (const auto& question : questions)
            known.insert(question.get());
        return known;
    }();
    CContexteEtude::InsererQuestionsRecodage(recode, updateTree);
    CQuestionnaireView* tree = GetMainWindow() != nullptr ? GetMainWindow()->GetQuestionnaireView() : nullptr;
    // With updateTree false or no tree present, only the list changes.
    if (!updateTree || tree == nullptr)
        return;
    // In list order, each new question stands right after its source; the tree learns them one
    // by one, so that its numbering matches the list at each step.
    for (std::size_t i = 1; i < questions.size(); ++i) {
        if (before.count(questions[i].get()) == 0)
            tree->InsererQuestionRenumeroter(static_cast<int>(i) - 1);
    }
}

void CMorvaneApp::MettreAJourQuestionsRecodage(const CRecodage& recode, CQuestionEtendue* source) {
    CContexteEtude::MettreAJourQuestionsRecodage(recode, source);
    // The tree is rebuilt as a whole rather than updated entry by entry.
    RafraichirArbreQuestions();
}

CQuestionEtendue* CMorvaneApp::AjouterQuestionCalculee(std::unique_ptr<CQuestionEtendue> question) {
    const std::size_t before = questions.size();
    CQuestionEtendue* added = CContexteEtude::AjouterQuestionCalculee(std::move(question));
    CMainFrame* frame = GetMainWindow();
    CQuestionnaireView* tree = frame != nullptr ? frame->GetQuestionnaireView() : nullptr;
    if (added == nullptr || tree == nullptr)
        return added;
    // The new question is the last in the list. The search walks back to the nearest question at
    // depth 1, stopping at index 0 if none is found.
    const int index = static_cast<int>(questions.size()) - 1;
    int group = index - 1;
    while (group > 0 && questions[static_cast<std::size_t>(group)]->depth != 1)
        --group;
    // The group is new when two questions came in.
    if (questions.size() - before == 2)
        tree->InsererQuestion(group);
    tree->InsererQuestionSous(index, group);
    return added;
}

void CMorvaneApp::SupprimerQuestionCalculee(CQuestionEtendue& question) {
    int index = -1;
    // A question not in the list is left untouched.
    if (!TrouverIndexQuestion(&question, index))
        return;
    // The recoded questions made of it stand right after it, deeper in the tree.
    std::vector<std::unique_ptr<CRecodage>> recodes;
    std::set<std::int32_t> seen;
    // The scan stops at the first question that is not deeper than this one. Each recode is kept
    // once, by id, however many questions carry it.
    for (std::size_t i = static_cast<std::size_t>(index) + 1;
         i < questions.size() && questions[i]->depth > question.depth; ++i) {
        const CRecodage* recode = questions[i]->GetRecodage();
        if (recode != nullptr && seen.insert(recode->id).second)
            recodes.push_back(CRecodage::Cloner(recode));
    }
    for (const auto& recode : recodes)
        SupprimerQuestionsRecodage(*recode);
    // Positions shift as recoded questions are removed, so the index is looked up again. If the
    // question has gone, the method stops.
    if (!TrouverIndexQuestion(&question, index))
        return;
    std::unique_ptr<CQuestionEtendue> removed = RetirerQuestion(index);
    OublierDonneesQuestion(*removed);
    // Only a question with a calculated definition also has its variable removed from the
    // database.
    if (const CQuestionCalculee* definition = removed->GetQuestionCalculee()) {
        CDBQuestionnaire database(*this, &GetUserInterface());
        database.SupprimerVariable(*definition);
    }
    // The removed question is moved into deletedQuestions, so the object lives on past this call.
    deletedQuestions.push_back(std::move(removed));
}

void CMorvaneApp::RafraichirArbreQuestions() {
    CMainFrame* frame = GetMainWindow();
    if (CQuestionnaireView* tree = frame != nullptr ? frame->GetQuestionnaireView() : nullptr)
        tree->Rafraichir();
}

std::unique_ptr<CQuestionEtendue> CMorvaneApp::RetirerQuestion(int index) {
    CMainFrame* frame = GetMainWindow();
    // The tree is told before the list changes, so index still names the same entry for both.
    if (CQuestionnaireView* tree = frame != nullptr ? frame->GetQuestionnaireView() : nullptr)
        tree->SupprimerQuestionRenumeroter(index);
    return CContexteEtude::RetirerQuestion(index);
}

// ---- Commands ---------------------------------------------------------------------------------

bool CMorvaneApp::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // Ids in [kFileMruFirst, kFileMruFirst + kSize) map to indexes 0 to kSize-1; for example,
    // kFileMruFirst + 2 becomes index 2. Other ids try the table and then the base class.
    if (id >= FrameworkCommands::kFileMruFirst && id < FrameworkCommands::kFileMruFirst + RecentFileList::kSize)
        return HandleRecentFile(id - FrameworkCommands::kFileMruFirst, kind, ui);
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CWinApp::HandleOwnCommand(id, kind, ui);
}

void CMorvaneApp::OnAppAbout() {
    CAboutDlg dialog(m_infoVersion, GetMainFrame());
    dialog.exec();
}

void CMorvaneApp::OnFilePrintSetup() {
    CPageSetup::Configurer(GetMainFrame());
}

void CMorvaneApp::OnFileOpen() {
    // The choice goes straight to OuvrirQuestionnaire, with no extension check, so it saves and
    // closes the current study.
    CFileDialog dialog(CFileDialog::Mode::kOpen, QStringLiteral("qes"),
                       QString::fromStdString(StringTable::Text(StringTable::kFichiersQes)), GetMainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    if (!path.isEmpty())
        OuvrirQuestionnaire(QDir::toNativeSeparators(path).toStdString());
}

void CMorvaneApp::OnOuvrirDossier() {
    // The choice opens through the portfolio template, so the current study is neither saved nor
    // closed.
    CFileDialog dialog(CFileDialog::Mode::kOpen, QStringLiteral("dos"),
                       QString::fromStdString(StringTable::Text(StringTable::kDossiersDos)), GetMainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString path = dialog.GetPathName();
    if (!path.isEmpty())
        GetTemplate(TemplateKind::kDossier).OpenDocumentFile(QDir::toNativeSeparators(path).toStdString());
}

void CMorvaneApp::OnFermerTout() {
    // Only table windows are closed. Their view list is copied because closing a frame can change
    // it.
    for (CDocument* document : GetTemplate(TemplateKind::kTableau).GetDocuments()) {
        for (CView* view : std::vector<CView*>(document->GetViews())) {
            if (CMDIChildWnd* frame = view->GetParentFrame())
                frame->close();
        }
    }
}

void CMorvaneApp::OnHelpFinder() {
    // The help file is looked for next to the executable and opened with the desktop's default
    // handler for it.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(kHelpFileName));
    if (QFileInfo::exists(path)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // When the file is absent, the message shows the full path that was searched.
    GetUserInterface().ShowMessage(Message(StringTable::kAideIntrouvable, {path.toStdString()}),
                                   UserInterface::Icon::Information);
}

void CMorvaneApp::OnLangue() {
    CLanguesDlg dialog(languages, currentLanguage, GetMainFrame());
    // The language changes only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        currentLanguage = dialog.GetLangueChoisie();
}

// value is both the starting value and the result. It is unchanged on cancel, and the dialog's
// result is narrowed to int.
bool CMorvaneApp::SaisirEntier(int promptId, int minimum, int maximum, int& value) {
    CSaisieValeurDlg dialog(promptId, minimum, maximum, value, GetMainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = static_cast<int>(dialog.GetResultat());
    return true;
}

bool CMorvaneApp::SaisirTexte(int promptId, std::string& text, int maximumLength) {
    // text is both the starting text and the result, and it is unchanged on cancel.
    CSaisieValeurDlg dialog(promptId, text, maximumLength, GetMainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.GetTexte();
    return true;
}

bool CMorvaneApp::HandleRecentFile(unsigned index, CmdMsg kind, CCmdUI* ui) {
    const std::vector<std::string>& files = m_recentFiles.GetFiles();
    // The menu can hold more slots than there are files; an index past the list's end stands for
    // an empty slot.
    const bool present = index < files.size();
    switch (kind) {
    case CmdMsg::kCommand:
        if (present)
            OuvrirFichierRecent(index);
        // A command for an empty slot is reported as not handled.
        return present;
    case CmdMsg::kUpdateCommandUI:
        if (ui != nullptr) {
            // An empty slot is disabled, and its text is left as it was.
            ui->Enable(present);
            if (present)
                // An "&" of the path is shown, not taken for the item's letter.
                ui->SetText(QStringLiteral("&%1 %2")
                                .arg(index + 1)
                                .arg(QString::fromStdString(files[index]).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        }
        // The update counts as handled even for an empty slot, so the item stays greyed under this
        // handler.
        return true;
    case CmdMsg::kFindHandler:
        // A handler is claimed only for a slot that holds a file.
        return present;
    }
    return false;
}

void CMorvaneApp::OuvrirFichierRecent(unsigned index) {
    // A copy: the list changes as the file opens.
    const std::string path = m_recentFiles.GetFiles().at(index);
    // A file is dropped from the list only when it failed to open and no longer exists on disk; a
    // file that exists but failed to open stays.
    if (OpenDocumentFile(path) == nullptr && !std::filesystem::exists(path))
        m_recentFiles.Remove(path);
}
