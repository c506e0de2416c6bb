/*
 * Backs a result-table window: it holds the table shown, owning it only when the table's flag
 * asks, and answers the window's Edition commands. File-scope state, shared by every such
 * document, holds the hooks the program above installs: chart sending, presentation editing,
 * portfolio adding, analysis sending and the request-definition editor. Each command has an update
 * handler that enables it only when its hook is installed and the table qualifies, and its handler
 * checks the same conditions again before acting. kCommandMap routes command ids to these pairs,
 * and HandleOwnCommand passes anything it does not know to CDocument.
 */
#include "gui/tabulation/TableauDoc.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "framework/DocumentSource.h"
#include "framework/DocumentTitle.h"
#include "framework/MDIChildWnd.h"
#include "framework/View.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"
#include "gui/tabulation/TableDefinitionEditor.h"
#include "gui/tabulation/TableauView.h"

#include <QPointer>
#include <vector>

namespace {
// EstEnvoiPossible needs at least this many rows and columns, and at most
// kMaximumSentRowCalculations row calculations.
constexpr std::int32_t kMinimumSentDimension = 3;
constexpr std::size_t kMaximumSentRowCalculations = 1;

// Not owned, and null until SetDefinitionEditor installs one.
TableDefinitionEditor* g_definitionEditor = nullptr;

// These are function-local statics, built on first use; each holds one hook for all table
// documents.
CTableauDoc::EnvoiGraphique& ChartSender() {
    static CTableauDoc::EnvoiGraphique send;
    return send;
}

CTableauDoc::EditeurPresentation& PresentationEditor() {
    static CTableauDoc::EditeurPresentation edit;
    return edit;
}

CTableauDoc::AjoutDossier& PortfolioAdder() {
    static CTableauDoc::AjoutDossier add;
    return add;
}

CTableauDoc::EnvoiAnalyse& AnalysisSender() {
    static CTableauDoc::EnvoiAnalyse send;
    return send;
}
} // namespace

// Each entry pairs a command id with its handler and its enable-state updater; ACP and AFC share
// one updater.
const CommandEntry<CTableauDoc> CTableauDoc::kCommandMap[] = {
    {kPresentation, &CTableauDoc::OnEditionPresentation, &CTableauDoc::OnUpdateEditionPresentation},
    {kRetourDefinition, &CTableauDoc::OnEditionRetourDefinition,
     &CTableauDoc::OnUpdateEditionRetourDefinition},
    {kAjouterAuDossier, &CTableauDoc::OnAjouterAuDossier, &CTableauDoc::OnUpdateAjouterAuDossier},
    {kEnvoyerVersGraphique, &CTableauDoc::OnEnvoyerVersGraphique, &CTableauDoc::OnUpdateEnvoyerVersGraphique},
    {kEnvoyerVersAcp, &CTableauDoc::OnEnvoyerVersAcp, &CTableauDoc::OnUpdateEnvoyerVersAnalyse},
    {kEnvoyerVersAfc, &CTableauDoc::OnEnvoyerVersAfc, &CTableauDoc::OnUpdateEnvoyerVersAnalyse},
};

void CTableauDoc::SetEnvoiGraphique(EnvoiGraphique send) {
    ChartSender() = std::move(send);
}

void CTableauDoc::OnUpdateEnvoyerVersGraphique(CCmdUI& ui) {
    const EnvoiGraphique& send = ChartSender();
    // A request of type kTypeNonGraphique still enables the command; the handler then reports that
    // it is not available.
    const bool runs = m_table != nullptr && (m_table->GetTraitement() == nullptr || g_definitionEditor != nullptr);
    ui.Enable(runs && send.ouvrirTableau && send.choisirCalculLigne);
}

void CTableauDoc::OnEnvoyerVersGraphique() {
    const EnvoiGraphique& send = ChartSender();
    if (m_table == nullptr || !send.ouvrirTableau || !send.choisirCalculLigne)
        return;
    const CTraitement* request = m_table->GetTraitement();
    if (request == nullptr) {
        // A table without a request opens as a chart from a copy, so this window's table is left
        // unchanged.
        auto copy = std::make_unique<CTableau>(*m_table);
        copy->openAsChart = 1;
        send.ouvrirTableau(std::move(copy));
        return;
    }
    if (request->type == kTypeNonGraphique) {
        if (CContexteEtude* context = GetContexte())
            context->GetUserInterface().ShowMessage(Message(StringTable::kPasDisponible),
                                                    UserInterface::Icon::Information);
        return;
    }
    if (g_definitionEditor == nullptr)
        return;
    auto copy = std::make_unique<CTraitement>(*request);
    // With zero or one row calculation the copy keeps them as they are. With several, the analyst
    // picks one, and a nullopt from the chooser stops the send.
    if (copy->GetCalculsLignes().size() > 1) {
        const std::optional<std::int32_t> code = send.choisirCalculLigne(*copy);
        if (!code)
            return;
        copy->GarderCalculLigne(*code);
    }
    copy->SupprimerTotal();
    copy->SetCalculsColonnes(CTraitement::Calculs{});
    copy->openAsChart = 1;
    // The same editor as "Retour à la définition..." runs it; this window stays.
    g_definitionEditor->LancerTraitement(std::move(copy));
}

void CTableauDoc::SetEnvoiAnalyse(EnvoiAnalyse send) {
    AnalysisSender() = std::move(send);
}

void CTableauDoc::OnUpdateEnvoyerVersAnalyse(CCmdUI& ui) {
    ui.Enable(static_cast<bool>(AnalysisSender()) && EstEnvoiPossible());
}

void CTableauDoc::OnEnvoyerVersAcp() {
    if (AnalysisSender() && EstEnvoiPossible())
        AnalysisSender()(kAnalyseAcp, *m_table);
}

void CTableauDoc::OnEnvoyerVersAfc() {
    if (AnalysisSender() && EstEnvoiPossible())
        AnalysisSender()(kAnalyseAfc, *m_table);
}

void CTableauDoc::SetEditeurPresentation(EditeurPresentation edit) {
    PresentationEditor() = std::move(edit);
}

void CTableauDoc::OnUpdateEditionPresentation(CCmdUI& ui) {
    ui.Enable(m_table != nullptr && static_cast<bool>(PresentationEditor()));
}

void CTableauDoc::OnEditionPresentation() {
    if (m_table == nullptr || !PresentationEditor())
        return;
    // The dialog's parent is the frame of the first view, or none when the document has no views.
    QWidget* parent = GetViews().empty() ? nullptr : GetViews().front()->GetParentFrame();
    // The dialog edits a copy, so a cancelled edit leaves the table untouched.
    CPresentationTableau presentation = m_table->GetPresentation();
    if (PresentationEditor()(parent, presentation))
        SetPresentation(presentation);
}

void CTableauDoc::SetAjoutDossier(AjoutDossier add) {
    PortfolioAdder() = std::move(add);
}

const CTableauDoc::AjoutDossier& CTableauDoc::GetAjoutDossier() {
    return PortfolioAdder();
}

void CTableauDoc::OnUpdateAjouterAuDossier(CCmdUI& ui) {
    ui.Enable(m_table != nullptr && static_cast<bool>(PortfolioAdder()));
}

void CTableauDoc::OnAjouterAuDossier() {
    if (m_table != nullptr && PortfolioAdder())
        PortfolioAdder()(*m_table);
}

void CTableauDoc::SetDefinitionEditor(TableDefinitionEditor* editor) {
    g_definitionEditor = editor;
}

TableDefinitionEditor* CTableauDoc::GetDefinitionEditor() {
    return g_definitionEditor;
}

CTableauDoc::CTableauDoc() = default;

CTableauDoc::~CTableauDoc() = default;

bool CTableauDoc::OnOpenDocument(const DocumentSource& source) {
    const Ouverture* opening = source.GetObject<Ouverture>();
    // An Ouverture is looked for first; any other source must carry a CTableau itself.
    CTableau* table = opening != nullptr ? opening->table : source.GetObject<CTableau>();
    if (table == nullptr)
        return false;
    const CTraitement* request = table->GetTraitement();
    // The table is refused before DeleteContents runs, so the document keeps whatever it had.
    if (request != nullptr && request->EstInvalide()) {
        if (CContexteEtude* context = GetContexte()) {
            for (const Message& message : request->GetMessagesInvalidite())
                context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
        }
        return false;
    }
    DeleteContents();
    m_table = table;
    // m_table is set before the views lay out. On failure it is cleared before any ownership is
    // taken, so the giver still owns the table.
    if (opening != nullptr && !PreparerVues(opening->progression)) {
        m_table = nullptr;
        return false;
    }
    if (table->deleteWithWindow == 1)
        m_ownedTable.reset(table);
    SetTableTitle();
    return true;
}

bool CTableauDoc::PreparerVues(const ProgressSlice& progression) {
    std::vector<CTableauView*> views;
    for (CView* view : GetViews())
        if (auto* tableView = dynamic_cast<CTableauView*>(view))
            views.push_back(tableView);
    // Each table view gets its share of the progress; with two views, these are pieces 0 and 1 of
    // 2. With no views nothing is laid out, and only the stop state is read.
    const auto count = static_cast<long long>(views.size());
    for (long long i = 0; i < count; ++i)
        if (!views[static_cast<std::size_t>(i)]->PreparerMiseEnPage(progression.Piece(i, count)))
            return false;
    // The progress may be stopped even when every view reported success, and that also refuses the
    // opening.
    return !progression.Stopped();
}

// The path is ignored; the title always comes from the table.
void CTableauDoc::SetPathName(const std::string& /*path*/) {
    SetTableTitle();
}

void CTableauDoc::DeleteContents() {
    // The pointer is cleared whether or not the table is owned; only a table held in m_ownedTable
    // is deleted.
    m_table = nullptr;
    m_ownedTable.reset();
}

const CPresentationTableau& CTableauDoc::GetPresentation() const {
    // The static default keeps the returned reference valid when there is no table.
    static const CPresentationTableau none;
    return m_table != nullptr ? m_table->GetPresentation() : none;
}

void CTableauDoc::SetPresentation(const CPresentationTableau& presentation) {
    if (m_table == nullptr)
        return;
    m_table->SetPresentation(presentation);
    UpdateAllViews(nullptr);
}

bool CTableauDoc::EstEnvoiPossible() const {
    // A table with 3 rows, 3 columns and one row calculation may go. A second row calculation, or
    // a table with only 2 columns, stops it.
    if (m_table == nullptr || m_table->RowCount() < kMinimumSentDimension ||
        m_table->ColumnCount() < kMinimumSentDimension)
        return false;
    const CTraitement* request = m_table->GetTraitement();
    return request == nullptr || request->GetCalculsLignes().size() <= kMaximumSentRowCalculations;
}

bool CTableauDoc::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CDocument::HandleOwnCommand(id, kind, ui);
}

bool CTableauDoc::EstRedefinissable() const {
    const CTraitement* request = m_table != nullptr ? m_table->GetTraitement() : nullptr;
    // A request type that no dialog of the editor defines leaves the command disabled.
    return request != nullptr && g_definitionEditor != nullptr &&
           g_definitionEditor->HasDefinitionDialog(request->type);
}

void CTableauDoc::OnUpdateEditionRetourDefinition(CCmdUI& ui) {
    ui.Enable(EstRedefinissable());
}

void CTableauDoc::OnEditionRetourDefinition() {
    if (!EstRedefinissable())
        return;
    // A null request leaves everything as it was.
    std::unique_ptr<CTraitement> request = g_definitionEditor->ModifierTraitement(*m_table->GetTraitement());
    if (request == nullptr)
        return;
    // The frames are gathered first: the new windows open before the old ones close, and a
    // frame that went meanwhile is skipped.
    std::vector<QPointer<CMDIChildWnd>> frames;
    for (CView* view : GetViews())
        frames.emplace_back(view->GetParentFrame());
    // A request that gives no table (its reasons shown) leaves the analyst the table he had.
    if (!g_definitionEditor->LancerTraitement(std::move(request)))
        return;
    // Closing the last frame may destroy this document: nothing of it is used from here.
    for (const QPointer<CMDIChildWnd>& frame : frames)
        if (frame != nullptr)
            frame->close();
}

void CTableauDoc::SetTableTitle() {
    // With no table, the title stays as it was.
    if (m_table != nullptr)
        SetTitle(DocumentTitle::FromText(m_table->title));
}
