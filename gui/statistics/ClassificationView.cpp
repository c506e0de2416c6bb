/*
 * Runs the hierarchical classification of the chosen rows and shows its result. OnRecalculer
 * checks the choices (Verifier), then lets Classer build the next data table and run the engine
 * under one progress scope. It then asks for the cut, and only after that adopts the new table and
 * adds the dendrogram and the per-group descriptions (AjouterResultats). The options set by
 * OnOptions or SetOptions (typology, starting groups, seed) are read by Classer. The cut kept in
 * m_nbGroupes and m_nbAffiches is read by AjouterResultats, so it must be stored before that call.
 */
#include "gui/statistics/ClassificationView.h"

#include "app/ContexteEtude.h"
#include "app/ProgressScope.h"
#include "app/StringTable.h"
#include "gui/statistics/OptionsClassificationDlg.h"
#include "gui/statistics/SelNbGroupesDlg.h"
#include "statistics/Dendogramme.h"
#include "statistics/MoteurClassificationModalites.h"
#include "statistics/MoteurClassificationNumerique.h"

#include <QPushButton>
#include <memory>

namespace {
// The share of a run's progress that the reading of the answers takes.
constexpr double kPartLecture = 0.1;
} // namespace

// The counts leave out the illustrative interviews' one. "&Générer..." is given no action, so it
// stays an unconnected button, and it starts disabled.
CClassificationView::CClassificationView(QWidget* parent)
    : GroupAnalysisView(false,
                        {{kSelection, "&Sélection...", &GroupAnalysisView::OnSelection},
                         {kInterviews, "&Interviews...", &GroupAnalysisView::OnInterviews},
                         {kOptions, "&Options...", &GroupAnalysisView::OnOptions},
                         {kRecalculer, "&Recalculer", &GroupAnalysisView::OnRecalculer},
                         {kGenerer, "&Générer...", nullptr}},
                        parent) {
    GetBouton(kGenerer).setEnabled(false);
}

void CClassificationView::OnInitialUpdate() {
    Initialiser("Classification hiérarchique");
}

// Sets the four options without the dialog: the radio goes to the shared view, the other three
// stay in this window for the next run.
void CClassificationView::SetOptions(int radio, bool typologie, int groupes, int graine) {
    SetRadio(radio);
    m_typologie = typologie;
    m_groupesDepart = groupes;
    m_graine = graine;
}

void CClassificationView::OnOptions() {
    // The dialog is told whether the analysis works on modalities (the negation of EstNumerique)
    // and opens on the current options.
    COptionsClassificationDlg dialog(!EstNumerique(), GetRadio(), m_typologie, m_groupesDepart, m_graine, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // On OK the dialog writes all four options back: typology, starting groups and seed straight
    // into the members, the radio through a local because it belongs to the base view.
    int radio = 0;
    dialog.DonnerOptions(radio, m_typologie, m_groupesDepart, m_graine);
    SetRadio(radio);
}

// Empties both data tables with the results, and forgets the cut, so GetNbGroupes and
// GetNbGroupesAffiches report 0.
void CClassificationView::Vider() {
    ViderTableau();
    m_nbGroupes = 0;
    m_nbAffiches = 0;
}

// Needs at least kInterviewsMinimum (3) active interviews, then at least 2 active columns. These
// are numeric questions in the numeric case and modalities otherwise, with a message worded for
// each.
bool CClassificationView::Verifier() const {
    if (NombreInterviewsActives() < kInterviewsMinimum) {
        Signaler(Message(StringTable::kAuMoinsTroisInterviews));
        return false;
    }
    if (ColonnesActivesChoisies() >= 2)
        return true;
    Signaler(EstNumerique() ? Message(StringTable::kAuMoinsDeuxColonnesActives)
                            : Message(StringTable::kAuMoinsModalitesActives, {"2"}));
    return false;
}

void CClassificationView::OnRecalculer() {
    CContexteEtude* context = Context();
    if (context == nullptr || !Verifier())
        return;
    // Classer has already told the analyst or kept the previous results; a null engine leaves
    // nothing more to do here.
    const std::unique_ptr<CMoteurClassification> engine = Classer(*context);
    if (engine == nullptr)
        return;
    // The run succeeded: where the tree is cut is asked before anything of the previous results
    // goes, and a cut refused leaves the window empty.
    CSelNbGroupesDlg dialog(engine->Niveaux(), engine->NombreElements(), engine->NiveauDepart(), this);
    if (dialog.exec() != QDialog::Accepted) {
        Vider();
        return;
    }
    int groupes = 0;
    int affiches = 0;
    dialog.GetNbGroupes(groupes, affiches);
    // AdopterTableau drops the previous results and their windows. The cut is stored before
    // AjouterResultats, which reads it.
    AdopterTableau();
    m_nbGroupes = groupes;
    m_nbAffiches = affiches;
    AjouterResultats(*engine);
}

std::unique_ptr<CMoteurClassification> CClassificationView::Classer(CContexteEtude& context) {
    UserInterface& ui = context.GetUserInterface();
    std::unique_ptr<CMoteurClassification> engine;
    bool done = false;
    bool cancelled = false;
    {
        // The wait cursor and the progress scope end with this block, before any message or the
        // cut dialog is shown.
        WaitCursor wait(ui);
        ProgressScope progress(ui, Message(StringTable::kClassificationHierarchique));
        const ProgressSlice whole = progress.Whole();
        // Reading the answers takes the first tenth of the progress (0.0 to kPartLecture = 0.1);
        // the engine reports into the remaining 0.1 to 1.0.
        if (PreparerTableau(whole.Part(0.0, kPartLecture))) {
            const DataTable& table = TableauPrepare();
            // The engine reads the prepared table's row and column counts and, by analysis type,
            // its numeric values or its 0/1 modalities.
            if (EstNumerique())
                engine = std::make_unique<CMoteurClassificationNumerique>(
                    table.lignesActives, table.colonnesActives, table.colonnesIllustratives, table.Valeurs());
            else
                engine = std::make_unique<CMoteurClassificationModalites>(
                    table.lignesActives, table.colonnesActives, table.colonnesIllustratives, table.Modalites());
            engine->SetProgression(whole.Part(kPartLecture, 1.0));
            // The seed is converted to unsigned for the engine.
            done = engine->Executer(m_typologie, m_groupesDepart, static_cast<unsigned>(m_graine));
        }
        // Cancellation is read before the scope ends, whether or not the table was built.
        cancelled = progress.Annule();
    }
    // Cancelled, the run leaves the previous results as they were, and has nothing to tell.
    if (cancelled) {
        // Only the next table goes; m_table and the results shown stay.
        AbandonnerTableau();
        return nullptr;
    }
    if (done)
        return engine;
    // A failed run empties the window. The engine's error is told only when an engine exists: a
    // table that could not be prepared has already been reported by the table's building.
    Vider();
    if (engine != nullptr)
        Signaler(engine->GetErreur());
    return nullptr;
}

void CClassificationView::AjouterResultats(const CMoteurClassification& engine) {
    // The tree points back at this view and its document. CDendogrammeDoc::FermerSiSource compares
    // documentSource to close the dendrogram window.
    auto dendogramme = std::make_unique<CDendogramme>();
    dendogramme->titre = "Dendrogramme";
    dendogramme->source = this;
    dendogramme->nbGroupesAffiches = m_nbAffiches;
    dendogramme->documentSource = GetDocument();
    // The engine fills the tree for a cut of m_nbGroupes groups, m_nbAffiches of them drawn.
    engine.ConstruireDendogramme(m_nbGroupes, m_nbAffiches, *dendogramme);
    // Each group's interviews are copied out before the tree is moved into AjouterDendogramme.
    std::vector<std::vector<std::int32_t>> groups;
    for (int g = 0; g < dendogramme->NombreGroupes(); ++g)
        groups.push_back(CDendogramme::Interviews(*dendogramme->Groupe(g)));
    AjouterDendogramme(std::move(dendogramme));
    // Groups are described against the active rows of the adopted table.
    AjouterDescriptions(groups, Tableau().lignesActives);
}
