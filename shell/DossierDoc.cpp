/*
 * Runs a portfolio document: reading its archive, computing its elements again on the registered
 * survey, saving it, and exporting it. m_elements owns the elements and only ever grows while the
 * document is open. The view's tree refers to them by index, and saving and exporting go through
 * ElementsDeLArbre, so they follow the tree rather than the vector. The survey context may be
 * null. Opening is then refused, the save prompt is skipped, messages are dropped and no wait
 * cursor is shown. Commands reach handlers through kCommandMap first and the base document second.
 */
#include "shell/DossierDoc.h"

#include "app/ContexteEtude.h"
#include "app/ExportTarget.h"
#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "framework/DocumentSource.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "portfolio/ElementDossier.h"
#include "portfolio/ExportsDossier.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"
#include "shell/DossierView.h"
#include "shell/MorvaneApp.h"
#include "gui/tabulation/TableauView.h"
#include "tabulation/TableauBase.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// The survey whose tables a portfolio computes; null when none is registered.
CContexteEtude* Contexte() {
    return GetContexte();
}

// Used both to refuse the questionnaire as a save target and as the questionnaire given to every
// export.
std::string QuestionnaireOuvert() {
    const CContexteEtude* context = Contexte();
    return context != nullptr ? context->questionnairePath : std::string();
}

} // namespace

// All six commands stay enabled, whatever the document holds, since each update handler is
// OnUpdateAlways.
const CommandEntry<CDossierDoc> CDossierDoc::kCommandMap[] = {
    {kInserer, &CDossierDoc::OnInserer, &CDossierDoc::OnUpdateAlways},
    {FrameworkCommands::kFileSave, &CDossierDoc::OnFileSave, &CDossierDoc::OnUpdateAlways},
    {FrameworkCommands::kFileSaveAs, &CDossierDoc::OnFileSaveAs, &CDossierDoc::OnUpdateAlways},
    {kExporterWord, &CDossierDoc::OnExporterWord, &CDossierDoc::OnUpdateAlways},
    {kExporterExcel, &CDossierDoc::OnExporterExcel, &CDossierDoc::OnUpdateAlways},
    {kExporterAscii, &CDossierDoc::OnExporterAscii, &CDossierDoc::OnUpdateAlways},
};

CDossierDoc::CDossierDoc() = default;

CDossierDoc::~CDossierDoc() = default;

// The base document sees a command only when no entry of the map handled it.
bool CDossierDoc::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CDocument::HandleOwnCommand(id, kind, ui);
}

void CDossierDoc::OnUpdateAlways(CCmdUI& ui) {
    ui.Enable(true);
}

// ---- Opening, closing, saving -----------------------------------------------------------------

bool CDossierDoc::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDossierDoc::OnOpenDocument(const DocumentSource& source) {
    // A source that is neither a path nor none is refused. None starts an empty portfolio.
    if (!source.IsPath())
        return source.IsNone() && OnNewDocument();
    CContexteEtude* context = Contexte();
    // Without a survey no table can be computed, so the file is not even read.
    if (context == nullptr)
        return false;
    std::vector<std::unique_ptr<CElementDossier>> read;
    int version = 0;
    Message error;
    {
        WaitCursor wait(context->GetUserInterface());
        // The archive is read into a local vector first. A failed or damaged read therefore leaves
        // the current elements and their windows untouched.
        if (!PortfolioArchive::Charger(source.GetPath(), read, version, error)) {
            context->GetUserInterface().ShowMessage(error, UserInterface::Icon::Error);
            return false;
        }
    }
    DeleteContents();
    RecalculDossier report(*context);
    {
        WaitCursor wait(context->GetUserInterface());
        // Each element is computed while still in the local vector, and one failure does not stop
        // the others. The report gathers every failure for a single warning.
        for (const auto& element : read)
            report.RecalculerElement(*element);
    }
    m_elements = std::move(read);
    SetModifiedFlag(false);
    // The warning comes after the wait cursor is gone and the flag is cleared. The portfolio opens
    // even when some tables could not be computed.
    if (!report.AucunEchec())
        context->GetUserInterface().ShowMessage(report.DonnerMessage(), UserInterface::Icon::Warning);
    return true;
}

void CDossierDoc::DeleteContents() {
    // Without the application object only the elements are cleared.
    if (CMorvaneApp* application = GetMorvaneApp())
        application->FermerFenetresLiees(this);
    m_elements.clear();
}

bool CDossierDoc::SaveModified() {
    if (!IsModified())
        return true;
    CContexteEtude* context = Contexte();
    // With no survey there is nobody to ask, so closing goes on and the changes are dropped.
    if (context == nullptr)
        return true;
    const Message question(StringTable::kEnregistrerModificationsDossier, {GetTitle().toStdString()});
    switch (context->GetUserInterface().AskYesNoCancel(question)) {
    case UserInterface::Reply::Yes:
        OnFileSave();
        // The answer rests on the flag alone. OnSaveDocument clears it only on success, and a
        // cancelled Save As leaves it set, so the portfolio stays open.
        return !IsModified();
    case UserInterface::Reply::No:
        return true;
    case UserInterface::Reply::Cancel:
        break;
    }
    return false;
}

bool CDossierDoc::OnSaveDocument(const std::string& path) {
    // Whoever asks: a portfolio replaces its own file, never the questionnaire nor another one open.
    if (const std::optional<Message> refused = ExportTarget::Refus(path, QuestionnaireOuvert(), GetPathName())) {
        Signaler(*refused);
        return false;
    }
    // Saving goes on without a survey. Only the wait cursor is skipped.
    CContexteEtude* context = Contexte();
    Message error;
    bool saved = false;
    {
        // The cursor lives only inside this block, so it is gone before any error message appears.
        std::unique_ptr<WaitCursor> wait;
        if (context != nullptr)
            wait = std::make_unique<WaitCursor>(context->GetUserInterface());
        saved = PortfolioArchive::Enregistrer(path, ElementsDeLArbre(), error);
    }
    if (!saved) {
        Signaler(error);
        return false;
    }
    // The path name is not changed here. OnFileSaveAs sets it only after this succeeds.
    SetModifiedFlag(false);
    return true;
}

void CDossierDoc::OnFileSave() {
    // A portfolio never saved has no path and goes through Save As.
    if (GetPathName().empty()) {
        OnFileSaveAs();
        return;
    }
    OnSaveDocument(GetPathName());
}

// Asked as an export's file is: the questionnaire or another open portfolio refused at once,
// replacing another file asked in the program's words.
void CDossierDoc::OnFileSaveAs() {
    const std::optional<std::string> path = CTableauView::DemanderFichierExport(
        GetPremiereVue(), StringTable::kDossiersDos, GetTitleWithoutExtension(), GetPathName());
    // A failed write keeps the old path name, so a later Save still targets the previous file.
    if (path && OnSaveDocument(*path))
        SetPathName(*path);
}

// ---- Elements ---------------------------------------------------------------------------------

CElementDossier* CDossierDoc::GetElement(int index) const {
    // With three elements, indexes 0 to 2 answer an element, while -1 or 3 answer null.
    if (index < 0 || index >= GetNbreElements())
        return nullptr;
    return m_elements[static_cast<std::size_t>(index)].get();
}

int CDossierDoc::Ajouter(std::unique_ptr<CElementDossier> element) {
    m_elements.push_back(std::move(element));
    // The new element's index, such as 0 for an empty portfolio, is what a tree item stores.
    return GetNbreElements() - 1;
}

void CDossierDoc::AjouterElement(const CTableauBase& table) {
    InsererApresCurseur(std::make_unique<CElementDossier>(table));
}

void CDossierDoc::AjouterElement(const CMapping& mapping) {
    InsererApresCurseur(std::make_unique<CElementDossier>(mapping));
}

void CDossierDoc::AjouterElement(const CDendogramme& dendogramme) {
    InsererApresCurseur(std::make_unique<CElementDossier>(dendogramme));
}

void CDossierDoc::OnInserer() {
    // The counter is incremented first, so the first chapter is 1. DeleteContents does not reset
    // it, so numbers go on after reopening in the same document.
    ++m_chapterCounter;
    const std::string name =
        StringTable::Format(Message(StringTable::kNomChapitre, {std::to_string(m_chapterCounter)}));
    InsererApresCurseur(std::make_unique<CElementDossier>(name));
}

void CDossierDoc::InsererApresCurseur(std::unique_ptr<CElementDossier> element) {
    const int index = Ajouter(std::move(element));
    // Without a view the element is only stored, yet the document is still marked modified.
    if (CDossierView* view = GetPremiereVue())
        view->InsererElementArbre(index);
    SetModifiedFlag(true);
}

// For example, with four elements and three inserted, the answer is 4 and they take indexes 4 to
// 6. The view is not told and the modified flag is not set here.
int CDossierDoc::InsererElements(std::vector<std::unique_ptr<CElementDossier>> elements,
                                 RecalculDossier& report) {
    const int first = GetNbreElements();
    for (auto& element : elements) {
        report.RecalculerElement(*element);
        Ajouter(std::move(element));
    }
    return first;
}

void CDossierDoc::RecalculerElement(int index, RecalculDossier& report) {
    // An index out of range is ignored.
    if (CElementDossier* element = GetElement(index))
        report.RecalculerElement(*element);
}

CDossierView* CDossierDoc::GetPremiereVue() const {
    // Views of other classes are skipped, and the first CDossierView found is the one used.
    for (CView* view : GetViews())
        if (auto* portfolio = dynamic_cast<CDossierView*>(view))
            return portfolio;
    return nullptr;
}

std::vector<const CElementDossier*> CDossierDoc::ElementsDeLArbre() const {
    // Elements whose tree items were deleted are not in this list. Without a view, every element
    // comes in vector order. The pointers stay valid only while m_elements does not change.
    if (CDossierView* view = GetPremiereVue())
        return view->CollecterElements();
    std::vector<const CElementDossier*> all;
    for (const auto& element : m_elements)
        all.push_back(element.get());
    return all;
}

// ---- Exports ----------------------------------------------------------------------------------

void CDossierDoc::Signaler(const Message& message) const {
    // Without a survey the message is dropped silently.
    if (CContexteEtude* context = Contexte())
        context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

// The file is asked as every export of the program asks it: the portfolio's name proposed with the
// export's extension, this very portfolio or another file no export may replace refused at once.
std::optional<std::string> CDossierDoc::DemanderFichier(int filterId) const {
    return CTableauView::DemanderFichierExport(GetPremiereVue(), filterId, GetTitleWithoutExtension());
}

bool CDossierDoc::Exporter(const std::string& path, ExportFunction exporter) {
    Message error;
    bool done = false;
    {
        std::unique_ptr<WaitCursor> wait;
        if (CContexteEtude* context = Contexte())
            wait = std::make_unique<WaitCursor>(context->GetUserInterface());
        // The exporter gets the tree's elements, the target, the questionnaire path and an error
        // to fill. The error is shown only when it answers false.
        done = exporter(ElementsDeLArbre(), path, QuestionnaireOuvert(), error);
    }
    if (!done)
        Signaler(error);
    return done;
}

bool CDossierDoc::ExporterWord(const std::string& path) {
    return Exporter(path, &ExportsDossier::ExporterWord);
}

// The workbook is a file: the desktop opens it in the user's spreadsheet program, once the analyst
// has read which charts it leaves out (a spreadsheet program in front would hide the message).
bool CDossierDoc::ExporterExcel(const std::string& path) {
    if (!Exporter(path, &ExportsDossier::ExporterClasseur))
        return false;
    if (const std::optional<Message> leftOut = ExportsDossier::ElementsHorsClasseur(ElementsDeLArbre()))
        if (CContexteEtude* context = Contexte())
            context->GetUserInterface().ShowMessage(*leftOut, UserInterface::Icon::Information);
    // The answer is true once the workbook is written, whatever openUrl reports.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    return true;
}

bool CDossierDoc::ExporterAscii(const std::string& path) {
    return Exporter(path, &ExportsDossier::ExporterAscii);
}

void CDossierDoc::OnExporterWord() {
    // A cancelled file dialog exports nothing. The export's answer is dropped since a failure was
    // already shown.
    if (const std::optional<std::string> path = DemanderFichier(StringTable::kFichiersRtf))
        ExporterWord(*path);
}

void CDossierDoc::OnExporterExcel() {
    if (const std::optional<std::string> path = DemanderFichier(StringTable::kClasseursExcel))
        ExporterExcel(*path);
}

void CDossierDoc::OnExporterAscii() {
    if (const std::optional<std::string> path = DemanderFichier(StringTable::kFichiersTextes))
        ExporterAscii(*path);
}
