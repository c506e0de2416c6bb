/*
 * Runs a typology of the interviews into a chosen number of groups, on top of GroupAnalysisView's
 * table, selection and interview controls. OnRecalculer prepares the table, runs a numeric or
 * qualitative CCentresMobiles engine, and on success keeps one result vector per interview and one
 * per group. It then adds both result tables and a description of each group. m_calcule,
 * m_groupesCalcules and m_parIndividu carry the last successful run to OnGenerer, which turns it
 * into a new question after asking for a label. Vider erases that state, so Générer does nothing
 * until the next successful run.
 */
#include "gui/statistics/TypologieView.h"

#include "app/ContexteEtude.h"
#include "app/ProgressScope.h"
#include "app/StringTable.h"
#include "gui/statistics/OptionsCalculDlg.h"
#include "statistics/CentresMobilesNumerique.h"
#include "statistics/CentresMobilesQualitatif.h"
#include "tabulation/TableauBase.h"
#include "variables/ConstructionVariable.h"
#include "variables/QuestionUsers.h"
#include "variables/VariableGroupes.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <memory>

namespace {

using M = CTableauBase::Marque;

// m_parIndividu holds two values per row, the first being the group number from 1 to k: row 3's
// group sits at index 6.
constexpr int kValeursParIndividu = 2;
// The share of a run's progress that the reading of the answers takes.
constexpr double kPartLecture = 0.2;

// The label of the new question, asked again while it is refused; false on cancel, or when the
// analyst declines a name that stored formulas or scripts write.
bool DemanderLibelle(QWidget* parent, CContexteEtude& context, std::string& label,
                     const std::function<void(const Message&)>& tell) {
    // The prompt reopens, showing the label just typed, until the label passes the check or the
    // prompt is cancelled; each refusal is reported through tell first.
    for (;;) {
        QInputDialog prompt(parent);
        prompt.setInputMode(QInputDialog::TextInput);
        prompt.setWindowTitle(QStringLiteral("Morvane"));
        prompt.setLabelText(QString::fromStdString(StringTable::Text(StringTable::kEntrerLibelleQuestion)));
        prompt.setTextValue(QString::fromStdString(label));
        if (prompt.exec() != QDialog::Accepted)
            return false;
        label = prompt.textValue().toStdString();
        const Message refused = CConstructionVariable::VerifierLibelle(context, label, nullptr);
        // A message id of 0 means the check found nothing to object to.
        if (refused.id == 0) {
            PartiesVariable parts;
            parts.label = label;
            // The final answer is the confirmation's, which is false when the analyst declines the
            // name.
            return QuestionUsers::ConfirmerVariable(context, parts, nullptr);
        }
        tell(refused);
    }
}

} // namespace

// Générer has no handler in the table; AjouterNombreGroupes connects it to OnGenerer.
CTypologieView::CTypologieView(QWidget* parent)
    : GroupAnalysisView(true,
                        {{kSelection, "&Sélection...", &GroupAnalysisView::OnSelection},
                         {kInterviews, "&Interviews...", &GroupAnalysisView::OnInterviews},
                         {kOptions, "&Options...", &GroupAnalysisView::OnOptions},
                         {kRecalculer, "&Recalculer", &GroupAnalysisView::OnRecalculer},
                         {kGenerer, "&Générer...", nullptr}},
                        parent),
      m_groups(new QSpinBox(this)) {
    AjouterNombreGroupes();
}

CTypologieView::CTypologieView(const std::vector<Compteur>& counts, const std::vector<Bouton>& buttons,
                               QWidget* parent)
    : GroupAnalysisView(counts, buttons, parent), m_groups(new QSpinBox(this)) {
    AjouterNombreGroupes();
}

// The group-count box goes in row 2 of the base view's grid, below the base controls.
void CTypologieView::AjouterNombreGroupes() {
    m_groups->setObjectName(QString::number(kNombreGroupes));
    m_groups->setRange(kGroupesMinimum, kGroupesMaximum);
    m_groups->setValue(kGroupesDefaut);
    Grille().addWidget(new QLabel(QStringLiteral("Nombre de groupes :"), this), 2, 0);
    Grille().addWidget(m_groups, 2, 1);
    connect(&GetBouton(kGenerer), &QPushButton::clicked, this, [this] { OnGenerer(); });
}

void CTypologieView::OnInitialUpdate() {
    Initialiser("Typologie");
}

void CTypologieView::SetOptions(bool stabilite, int nombre, int radio) {
    m_stabilite = stabilite;
    m_nombre = nombre;
    SetRadio(radio);
}

void CTypologieView::OnOptions() {
    // The options dialog is told whether the data are qualitative and starts from the stored
    // stability and count settings.
    COptionsCalculDlg dialog(!EstNumerique(), m_stabilite, m_nombre, GetRadio(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int radio = 0;
    // The radio choice is stored by the base view, so it is read into a local and passed back with
    // SetRadio.
    dialog.DonnerOptions(m_stabilite, m_nombre, radio);
    SetRadio(radio);
}

void CTypologieView::Vider() {
    ViderTableau();
    m_parIndividu.clear();
    m_parGroupe.clear();
    m_calcule = false;
    m_groupesCalcules = 0;
    m_nbGroupesResultats = 0;
}

void CTypologieView::OnRecalculer() {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return;
    // k is read when the run starts, and that value is the one kept as the computed count.
    const int k = m_groups->value();
    if (!ColonnesSuffisantes())
        return;
    UserInterface& ui = context->GetUserInterface();
    WaitCursor wait(ui);
    std::vector<double> parIndividu;
    std::vector<double> parGroupe;
    Message erreur;
    bool done = false;
    bool cancelled = false;
    {
        ProgressScope progress(ui, Message(StringTable::kTypologie));
        const ProgressSlice whole = progress.Whole();
        // If the table cannot be prepared, the engine never runs; reading takes the first 20% of
        // the progress bar and the engine the rest.
        done = PreparerTableau(whole.Part(0.0, kPartLecture)) &&
               Executer(k, whole.Part(kPartLecture, 1.0), parIndividu, parGroupe, erreur);
        cancelled = progress.Annule();
    }
    // On cancel the prepared table is dropped, and the previous results, vectors and flags remain
    // as they were.
    if (cancelled) {
        AbandonnerTableau();
        return;
    }
    // A failure clears all results; a message is shown only when the error carries an id or
    // arguments.
    if (!done) {
        Vider();
        if (erreur.id != 0 || !erreur.arguments.empty())
            Signaler(erreur);
        return;
    }
    // The results are moved in only after success, so a failed run never leaves half-filled
    // vectors behind.
    AdopterTableau();
    m_parIndividu = std::move(parIndividu);
    m_parGroupe = std::move(parGroupe);
    m_groupesCalcules = k;
    AjouterResultats(k);
    m_calcule = true;
}

bool CTypologieView::ColonnesSuffisantes() {
    // At least two active columns are needed; otherwise the analyst is told and nothing runs.
    if (ColonnesActivesChoisies() >= 2)
        return true;
    Signaler(Message(StringTable::kAuMoinsDeuxColonnesActives));
    return false;
}

bool CTypologieView::Executer(int k, ProgressSlice progression, std::vector<double>& parIndividu,
                              std::vector<double>& parGroupe, Message& erreur) const {
    const DataTable& table = TableauPrepare();
    std::unique_ptr<CCentresMobiles> engine;
    // The engine is chosen by data kind: numeric values or qualitative modalities, over the same
    // row and column counts.
    if (EstNumerique())
        engine = std::make_unique<CCentresMobilesNumerique>(table.lignesActives, table.lignesIllustratives,
                                                            table.colonnesActives, table.colonnesIllustratives,
                                                            table.Valeurs());
    else
        engine = std::make_unique<CCentresMobilesQualitatif>(table.lignesActives, table.lignesIllustratives,
                                                             table.colonnesActives, table.colonnesIllustratives,
                                                             table.Modalites());
    engine->SetProgression(progression);
    // The engine writes straight into the caller's vectors; on failure its error is copied out for
    // the caller to report.
    if (engine->Executer(k, parIndividu, parGroupe, m_stabilite, m_nombre))
        return true;
    erreur = engine->GetErreur();
    return false;
}

void CTypologieView::AjouterResultats(int k) {
    // Rows count both active and illustrative interviews; both tables and the descriptions use
    // this count.
    const int rows = Tableau().lignesActives + Tableau().lignesIllustratives;
    m_nbGroupesResultats = k;
    // The per-group table has k + 1 rows with four marks per row; the per-interview table has one
    // row per interview with two marks, matching kValeursParIndividu.
    AjouterTableau("Résultats par groupe", m_parGroupe.data(), k + 1, kGenreGroupe, kGenreResultatGroupe,
                   {M::kMarqueEffectif, M::kMarquePourcentage, M::kMarqueReel, M::kMarquePourcentage}, rows);
    AjouterTableau("Résultats par interview", m_parIndividu.data(), rows, kGenreInterview, kGenreResultatInterview,
                   {M::kMarqueEffectif, M::kMarqueReel}, rows);
    // Row indices gathered by group: with k = 3, a row whose group is 2 goes in groups[1]; a group
    // number outside 1..k is skipped.
    std::vector<std::vector<std::int32_t>> groups(static_cast<std::size_t>(k));
    for (int row = 0; row < rows; ++row) {
        const int group = static_cast<int>(m_parIndividu[static_cast<std::size_t>(row) * kValeursParIndividu]);
        if (group >= 1 && group <= k)
            groups[static_cast<std::size_t>(group - 1)].push_back(row);
    }
    AjouterDescriptions(groups, rows);
}

void CTypologieView::OnGenerer() {
    CContexteEtude* context = Context();
    // Nothing happens until a run has succeeded since the last Vider.
    if (context == nullptr || !m_calcule)
        return;
    std::string label;
    if (!DemanderLibelle(this, *context, label, [this](const Message& m) { Signaler(m); }))
        return;
    UserInterface& ui = context->GetUserInterface();
    WaitCursor wait(ui);
    Message error;
    bool made = false;
    bool cancelled = false;
    {
        ProgressScope progress(ui, Message(StringTable::kCreationVariable));
        // The variable uses the group count of the last successful run, not the current value of
        // the spin box.
        made = CVariableGroupes::Generer(*context, label, m_groupesCalcules, GetInterviewsLignes(), m_parIndividu,
                                         error, progress.Whole()) != nullptr;
        cancelled = progress.Annule();
    }
    // Cancelled, nothing was made, and there is nothing to tell.
    if (!made && !cancelled)
        Signaler(Message(StringTable::kEcritureVariableImpossible, {label, StringTable::Format(error)}));
}
