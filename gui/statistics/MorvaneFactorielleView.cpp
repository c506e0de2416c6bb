/*
 * Runs a principal component analysis or a multiple correspondence analysis directly on
 * interviews, chosen by the document's type. Rows are interviews; columns are questions for the
 * PCA or modalities for the correspondence analysis. The user picks active and illustrative
 * question profiles, active and illustrative interviews and calculation options, and four counters
 * follow those choices. OnRecalculer builds an AnalysedQuestions request and hands it to the
 * RunEngine template, which reads the table and runs the engine under one progress scope. A
 * cancelled run keeps the previous results, a failed one clears them, and a successful one
 * replaces them and fills the tables; Générer then turns one result column into a new numeric
 * variable.
 */
#include "gui/statistics/MorvaneFactorielleView.h"

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/ProgressScope.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "gui/requests/AnalysisProfileChoice.h"
#include "statistics/Acm.h"
#include "statistics/Acp.h"
#include "statistics/AnalysedQuestions.h"
#include "statistics/ReponsesInterviews.h"
#include "statistics/TableauDisjonctif.h"
#include "statistics/TableauNumerique.h"
#include "gui/statistics/GenererVariableDlg.h"
#include "gui/statistics/MorvaneFactorielleDoc.h"
#include "gui/statistics/OptionsCalculDlg.h"
#include "tabulation/TableauBase.h"
#include "variables/ConstructionVariable.h"
#include "variables/ReponsesCalculees.h"
#include "variables/VariableCalculee.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>

namespace {

// Value given to interviews that have no result in a generated variable.
constexpr double kNonInterroge = -888888.88;

std::string AxisLabel(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "Axe %d", index + 1);
    return text;
}

// Counts only the profile entries that hold a question, skipping null ones.
int QuestionCount(const CProfil& profile) {
    int count = 0;
    for (int i = 0; i < profile.GetCount(); ++i)
        if (profile.GetQuestion(i) != nullptr)
            ++count;
    return count;
}

// Converts each interview index to the signed type that AnalysedQuestions takes.
std::vector<std::int32_t> Signed(const std::vector<std::uint32_t>& numbers) {
    return std::vector<std::int32_t>(numbers.begin(), numbers.end());
}

} // namespace

// Each counter is stored in m_counts at its place in this table, the order AfficherComptes and
// GetCompte rely on.
CMorvaneFactorielleView::CMorvaneFactorielleView(QWidget* parent) : FactorFormView(parent) {
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    const struct {
        Controle id;
        const char* text;
        int row;
        int column;
    } counts[] = {{kActives, "Actives :", 0, 0},
                  {kIllustratives, "Illustratives :", 0, 2},
                  {kInterviewsActives, "Interviews actives :", 1, 0},
                  {kInterviewsIllustratives, "Interviews illustratives :", 1, 2}};
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        m_counts[i] = AjouterCompteur(*grid, counts[i].id, counts[i].text, counts[i].row, counts[i].column);
    }
    // Each button is parented to controls, takes its text as UTF-8 and is named by its Controle
    // id.
    auto button = [controls](Controle id, const char* text) {
        auto* made = new QPushButton(QString::fromUtf8(text), controls);
        made->setObjectName(QString::number(id));
        return made;
    };
    m_selection = button(kSelection, "&Sélection...");
    m_interviews = button(kInterviews, "&Interviews...");
    m_optionsButton = button(kOptions, "&Options...");
    m_recalculate = button(kRecalculer, "&Recalculer");
    m_generate = button(kGenerer, "&Générer...");
    // Générer stays disabled until a run succeeds, because it reads the stored results.
    m_generate->setEnabled(false);
    grid->addWidget(m_selection, 0, 4);
    grid->addWidget(m_interviews, 1, 4);
    grid->addWidget(m_optionsButton, 0, 5);
    grid->addWidget(m_recalculate, 1, 5);
    grid->addWidget(m_generate, 0, 6);
    grid->setColumnStretch(7, 1);
    connect(m_selection, &QPushButton::clicked, this, [this] { OnSelection(); });
    connect(m_interviews, &QPushButton::clicked, this, [this] { OnInterviews(); });
    connect(m_optionsButton, &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(m_recalculate, &QPushButton::clicked, this, [this] { OnRecalculer(); });
    connect(m_generate, &QPushButton::clicked, this, [this] { OnGenerer(); });
    SetControles(controls);
}

CMorvaneFactorielleDoc* CMorvaneFactorielleView::GetFactorielleDoc() const {
    return dynamic_cast<CMorvaneFactorielleDoc*>(GetDocument());
}

CContexteEtude* CMorvaneFactorielleView::Context() const {
    return GetContexte();
}

// Only a document typed kAcp gives a PCA. With no document, the view takes the correspondence
// path.
bool CMorvaneFactorielleView::EstAcp() const {
    const CMorvaneFactorielleDoc* document = GetFactorielleDoc();
    return document != nullptr && document->GetType() == CMorvaneFactorielleDoc::kAcp;
}

void CMorvaneFactorielleView::OnInitialUpdate() {
    if (CMorvaneFactorielleDoc* document = GetFactorielleDoc())
        document->SetTitle(EstAcp() ? QStringLiteral("ACP") : QStringLiteral("AFC Disjonctive"));
    m_activeInterviews.clear();
    m_illustrativeInterviews.clear();
    if (CContexteEtude* context = Context()) {
        // Every interview of the study starts active, numbered from 0. A negative count from the
        // context gives none, and without a context both lists stay empty.
        m_activeInterviews.resize(static_cast<std::size_t>(std::max(context->DonnerNbreInterviews(), 0)));
        std::iota(m_activeInterviews.begin(), m_activeInterviews.end(), 0u);
    }
    AfficherComptes();
}

QLabel& CMorvaneFactorielleView::GetCompte(Controle id) const {
    // This lookup works only while the four count ids follow kActives in constructor order.
    return *m_counts[static_cast<std::size_t>(id - kActives)];
}

QPushButton& CMorvaneFactorielleView::GetBouton(Controle id) const {
    // Any id not listed, including the counter ids, yields Recalculer.
    switch (id) {
    case kSelection: return *m_selection;
    case kInterviews: return *m_interviews;
    case kOptions: return *m_optionsButton;
    case kGenerer: return *m_generate;
    default: return *m_recalculate;
    }
}

void CMorvaneFactorielleView::AfficherComptes() {
    const bool acp = EstAcp();
    // A PCA's counters show numbers of questions and a correspondence analysis's show numbers of
    // modalities, the units the engines take as columns.
    const int counts[] = {acp ? QuestionCount(m_active) : m_active.GetNbreModalitesTotal(),
                          acp ? QuestionCount(m_illustrative) : m_illustrative.GetNbreModalitesTotal(),
                          static_cast<int>(m_activeInterviews.size()), static_cast<int>(m_illustrativeInterviews.size())};
    for (std::size_t i = 0; i < std::size(counts); ++i)
        m_counts[i]->setText(QString::number(counts[i]));
}

void CMorvaneFactorielleView::OnSelection() {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return;
    // Returns early without a study context. The counters are redrawn only when the choice
    // succeeds.
    if (ChoisirProfilsAnalyse(*context, EstAcp(), m_active, m_illustrative, this))
        AfficherComptes();
}

void CMorvaneFactorielleView::OnInterviews() {
    if (ChoisirInterviews(m_activeInterviews, m_illustrativeInterviews))
        AfficherComptes();
}

void CMorvaneFactorielleView::OnOptions() {
    // The dialog is told whether this is a correspondence analysis. The options change only when
    // it is accepted.
    COptionsCalculDlg dialog(!EstAcp(), m_options, this);
    if (dialog.exec() == QDialog::Accepted)
        m_options = dialog.DonnerOptions();
}

// Also disables Générer, whose values come from the results cleared here.
void CMorvaneFactorielleView::ClearAll() {
    ViderResultats();
    m_results.Vider();
    m_rows.Vider();
    m_numeric.clear();
    m_disjunctive.clear();
    m_generate->setEnabled(false);
}

void CMorvaneFactorielleView::OnRecalculer() {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return;
    const bool acp = EstAcp();
    // At least two active columns are needed: two questions for a PCA, or two modalities for the
    // correspondence analysis. Interview counts are checked later, once the table is read.
    const int activeColumns = acp ? QuestionCount(m_active) : m_active.GetNbreModalitesTotal();
    if (activeColumns < 2) {
        Signaler(Message(StringTable::kAuMoinsDeuxColonnesActives));
        return;
    }
    std::optional<WaitCursor> wait(std::in_place, context->GetUserInterface());
    context->PreparerLibellesInterviews();
    // The run fills these local holders first, so the members change only once the outcome is
    // known.
    Run run;
    FactorResults results;
    const Issue issue = acp ? RunAcp(*context, run, results) : RunAcm(*context, run, results);
    // A cancelled run returns before ClearAll, so the previous results stay on screen. A failed
    // one clears them and stops.
    if (issue == Issue::kAnnule)
        return;
    ClearAll();
    if (issue == Issue::kEchoue)
        return;
    // Rows, cells and results move into the members before the tables are added, so the label
    // callbacks, which read m_rows, see this run's rows.
    m_rows = std::move(run.rows);
    m_numeric = std::move(run.numeric);
    m_disjunctive = std::move(run.disjunctive);
    m_results = std::move(results);
    if (acp)
        AddAcpResults();
    else
        AddAcmResults();
    m_generate->setEnabled(true);
}

template <class Engine, class Table, class Cells, class Results, class Read>
CMorvaneFactorielleView::Issue CMorvaneFactorielleView::RunEngine(CContexteEtude& context, int title, Read&& read,
                                                                  Cells& cells, AnalysedRows& rows, bool trivialAxis,
                                                                  Results& results) {
    // Reading the table takes the first half of the progress range and the engine's computation
    // takes the second.
    constexpr double kPartLecture = 0.5;
    // The engine outlives the progress scope, because its eigenvalues and results are read after
    // the scope has closed.
    std::unique_ptr<Engine> engine;
    Message error;
    {
        ProgressScope progress(context.GetUserInterface(), Message(title));
        const ProgressSlice whole = progress.Whole();
        Table table;
        CDataAccess access(context, true);
        // The read runs through LireEnUnEtat with a CDataAccess opened for this context. Its
        // outcome, the access and the active row count then decide whether the table is usable.
        const bool built =
            LireEnUnEtat(context, [&] { return read(access, table, whole.Part(0.0, kPartLecture)); });
        if (progress.Annule())
            return Issue::kAnnule;
        if (!TableauUtilisable(built, access, table.lignesActives))
            return Issue::kEchoue;
        // The cells move into the caller's holder before the engine is built on cells.data(), so
        // the engine reads a buffer that outlives the local table.
        cells = std::move(table.cellules);
        rows.Prendre(table);
        engine = std::make_unique<Engine>(table.lignesActives, table.lignesIllustratives, table.colonnesActives,
                                          table.colonnesIllustratives, cells.data());
        engine->SetProgression(whole.Part(kPartLecture, 1.0));
        if (!engine->Calculer()) {
            // A cancel during computation ends like a cancel during reading. Any other failure
            // keeps the engine's error until the progress scope has closed.
            if (engine->EstAnnule())
                return Issue::kAnnule;
            error = engine->GetErreur();
        }
    }
    // An error counts as set when it has an id or arguments, and it is reported only once the
    // progress display is gone.
    if (error.id != 0 || !error.arguments.empty()) {
        Signaler(error);
        return Issue::kEchoue;
    }
    // A correspondence analysis's trivial eigenvalue, 0, sorts last: p - 1 axes at most.
    std::vector<double> offered = engine->ValeursPropres();
    // Example: 5 active modalities give 5 eigenvalues, of which 4 are offered.
    if (trivialAxis && !offered.empty())
        offered.pop_back();
    int axes = 0;
    return ChoisirNombreAxes(offered, axes) && engine->DonnerResultats(axes, results) ? Issue::kReussi
                                                                                      : Issue::kEchoue;
}

AnalysedQuestions CMorvaneFactorielleView::Demande(const CContexteEtude& context) const {
    // The request is built from the current profiles, interview lists and options, read at the
    // context's current level.
    return AnalysedQuestions(m_active, m_illustrative, Signed(m_activeInterviews), Signed(m_illustrativeInterviews),
                             m_options, context.currentLevel);
}

CMorvaneFactorielleView::Issue CMorvaneFactorielleView::RunAcp(CContexteEtude& context, Run& run,
                                                               FactorResults& results) {
    const AnalysedQuestions request = Demande(context);
    const auto read = [&](CDataAccess& access, TableauNumerique& table, ProgressSlice progression) {
        return request.ConstruireNumerique(access, table, progression);
    };
    ResultatsAcp acp;
    // The trivial-axis flag is false because a PCA keeps all its eigenvalues. Results reach the
    // caller's holder only on success.
    const Issue issue = RunEngine<CAcp, TableauNumerique>(context, StringTable::kAnalyseComposantesPrincipales, read,
                                                          run.numeric, run.rows, false, acp);
    if (issue == Issue::kReussi)
        results.SetAcp(std::move(acp));
    return issue;
}

CMorvaneFactorielleView::Issue CMorvaneFactorielleView::RunAcm(CContexteEtude& context, Run& run,
                                                               FactorResults& results) {
    const AnalysedQuestions request = Demande(context);
    const auto read = [&](CDataAccess& access, TableauDisjonctif& table, ProgressSlice progression) {
        return request.ConstruireDisjonctif(access, table, progression);
    };
    ResultatsCorrespondances correspondances;
    // The disjunctive table drops its trivial eigenvalue before the axes are chosen.
    const Issue issue = RunEngine<CAcm, TableauDisjonctif>(
        context, StringTable::kAnalyseCorrespondancesMultiples, read, run.disjunctive, run.rows, true, correspondances);
    if (issue == Issue::kReussi)
        results.SetCorrespondances(std::move(correspondances));
    return issue;
}

void CMorvaneFactorielleView::AddAcpResults() {
    using M = CTableauBase::Marque;
    const ResultatsAcp& r = m_results.Acp();
    // The base of every table is the total interview row count, active and illustrative.
    const double base = r.lignes;
    // Each active variable gets an eigenvalue row here, with three columns each.
    AjouterTableau("Valeurs propres", r.valeursPropres.data(), r.variablesActives, 3, kGenreAxe, kGenreValeurPropre,
                   M::kMarqueReel, base);
    AjouterTableau("Matrice de corrélation", r.matriceCorrelation.data(), r.variablesActives, r.variablesActives,
                   kGenreColonne, kGenreColonne, M::kMarqueReel, base);
    AjouterTableau("Coordonnées des lignes", r.coordonneesLignes.data(), r.lignes, r.axes, kGenreInterview, kGenreAxe,
                   M::kMarqueReel, base);
    AjouterTableau("Qualité des lignes", r.qualitesLignes.data(), r.lignes, r.axes, kGenreInterview, kGenreAxe,
                   M::kMarquePourcentage, base);
    // Contributions cover only active interviews, while coordinates and qualities cover all of
    // them.
    AjouterTableau("Contribution des lignes", r.contributionsLignes.data(), r.lignesActives, r.axes, kGenreInterview,
                   kGenreAxe, M::kMarquePourcentage, base);
    AjouterTableau("Corrélations Questions x Axes", r.correlations.data(), r.variables, r.axes, kGenreColonne,
                   kGenreAxe, M::kMarqueReel, base);
    // The PCA maps plot interviews against question correlations rather than column coordinates.
    AjouterMappings(r.axes, r.coordonneesLignes.data(), r.lignes, r.correlations.data(), r.variables, true);
}

void CMorvaneFactorielleView::AddAcmResults() {
    using M = CTableauBase::Marque;
    const ResultatsCorrespondances& r = m_results.Correspondances();
    const double base = r.lignes;
    // The trivial axis is not shown: p - 1 eigenvalues.
    AjouterTableau("Valeurs propres", r.valeursPropres.data(), std::max(r.colonnesActives - 1, 0), 3, kGenreAxe,
                   kGenreValeurPropre, M::kMarqueReel, base);
    AjouterTableau("Coordonnées des lignes", r.coordonneesLignes.data(), r.lignes, r.axes, kGenreInterview, kGenreAxe,
                   M::kMarqueReel, base);
    AjouterTableau("Qualité des lignes", r.qualitesLignes.data(), r.lignes, r.axes, kGenreInterview, kGenreAxe,
                   M::kMarquePourcentage, base);
    AjouterTableau("Contribution des lignes", r.contributionsLignes.data(), r.lignesActives, r.axes, kGenreInterview,
                   kGenreAxe, M::kMarquePourcentage, base);
    AjouterTableau("Coordonnées des colonnes", r.coordonneesColonnes.data(), r.colonnes, r.axes, kGenreColonne,
                   kGenreAxe, M::kMarqueReel, base);
    AjouterTableau("Qualité des colonnes", r.qualitesColonnes.data(), r.colonnes, r.axes, kGenreColonne, kGenreAxe,
                   M::kMarquePourcentage, base);
    // Only active modalities contribute, so this table has colonnesActives rows.
    AjouterTableau("Contribution des colonnes", r.contributionsColonnes.data(), r.colonnesActives, r.axes,
                   kGenreColonne, kGenreAxe, M::kMarquePourcentage, base);
    AjouterMappings(r.axes, r.coordonneesLignes.data(), r.lignes, r.coordonneesColonnes.data(), r.colonnes, false);
}

// ---- Générer ----

std::vector<double> CMorvaneFactorielleView::ValeursParInterview(int result, int axis) const {
    // Holds one value per interview of the study, filled with kNonInterroge, so only analysed
    // interviews get a result.
    const CContexteEtude* context = Context();
    std::vector<double> values(static_cast<std::size_t>(context != nullptr ? std::max(context->DonnerNbreInterviews(), 0) : 0),
                               kNonInterroge);
    const int axes = m_results.Axes();
    const bool acp = m_results.EstAcp();
    const std::vector<double>* table = nullptr;
    int rows = m_results.Lignes();
    // Contributions exist for active rows only, so illustrative interviews keep kNonInterroge. An
    // unknown result kind returns kNonInterroge for every interview.
    switch (result) {
    case CGenererVariableDlg::kCoordonnees: table = &m_results.CoordonneesLignes(); break;
    case CGenererVariableDlg::kQualites:
        table = acp ? &m_results.Acp().qualitesLignes : &m_results.Correspondances().qualitesLignes;
        break;
    case CGenererVariableDlg::kContributions:
        table = acp ? &m_results.Acp().contributionsLignes : &m_results.Correspondances().contributionsLignes;
        rows = m_results.LignesActives();
        break;
    default: return values;
    }
    // Row i of the result belongs to interview m_rows.Interviews()[i]. With 3 axes, axis 1 of row
    // 2 is read at 2 * 3 + 1 = 7. Interview numbers outside the study are skipped.
    for (int i = 0; i < rows && static_cast<std::size_t>(i) < m_rows.Interviews().size(); ++i) {
        const std::int32_t interview = m_rows.Interviews()[static_cast<std::size_t>(i)];
        if (interview >= 0 && static_cast<std::size_t>(interview) < values.size())
            values[static_cast<std::size_t>(interview)] =
                (*table)[static_cast<std::size_t>(i) * static_cast<std::size_t>(axes) + static_cast<std::size_t>(axis)];
    }
    return values;
}

void CMorvaneFactorielleView::OnGenerer() {
    CContexteEtude* context = Context();
    // There is nothing to generate without a study or stored results.
    if (context == nullptr || !m_results.Existe())
        return;
    CGenererVariableDlg dialog(*context, m_results.Axes(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PartiesVariable parts;
    parts.label = dialog.GetLibelle();
    // A numeric variable with one answer per interview, its values taken from the chosen result
    // and axis.
    parts.kind = CVariableCalculee::kNumeriqueMultivarie;
    CReponsesCalculees answers;
    answers.numerique = true;
    answers.nombreReponses = 1;
    answers.valeurs = ValeursParInterview(dialog.GetResultat(), dialog.GetAxe());
    Message error;
    UserInterface& ui = context->GetUserInterface();
    WaitCursor wait(ui);
    bool made = false;
    bool cancelled = false;
    {
        ProgressScope progress(ui, Message(StringTable::kCreationVariable));
        made = CConstructionVariable::ConstruireAvecReponses(*context, parts, answers, error, progress.Whole()) !=
               nullptr;
        cancelled = progress.Annule();
    }
    // Cancelled, nothing was made, and there is nothing to tell.
    if (!made && !cancelled)
        Signaler(Message(StringTable::kEcritureVariableImpossible, {parts.label, StringTable::Format(error)}));
}

// ---- Data source ----

CLigne CMorvaneFactorielleView::DonnerLigne(std::int32_t genre, std::int32_t, std::int32_t index) const {
    switch (genre) {
    // Rows are interviews here, so kGenreInterview rather than kGenreLigne names them.
    case kGenreInterview: return CLigne(DonnerLibelleLigne(index));
    case kGenreAxe: return CLigne(AxisLabel(index));
    case kGenreColonne: return CLigne(DonnerLibelleColonne(index));
    case kGenreValeurPropre: return CLigne(FactorResults::EnTeteValeursPropres(index));
    default: return CLigne();
    }
}

std::string CMorvaneFactorielleView::DonnerLibelleLigne(std::int32_t index) const {
    // Labels come from the rows of the last run, not from the current selection.
    return m_rows.LibelleLigne(Context(), index);
}

std::string CMorvaneFactorielleView::DonnerLibelleColonne(std::int32_t index) const {
    return m_rows.LibelleColonne(index);
}




// The rows' interviews read at the level in force, as the window shows them.
std::vector<double> CMorvaneFactorielleView::DonnerModalite(CQuestionEtendue& question) const {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return {};
    // A fresh ReponsesInterviews over the analysed interviews is built on each call.
    return ReponsesInterviews(*context, m_rows.Interviews(), context->currentLevel).DonnerModalite(question);
}

std::vector<double> CMorvaneFactorielleView::DonnerValeur(CQuestionEtendue& question) const {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return {};
    return ReponsesInterviews(*context, m_rows.Interviews(), context->currentLevel).DonnerValeur(question);
}

std::shared_ptr<const CMappingSource> CMorvaneFactorielleView::DonnerSourceQuestions() const {
    CContexteEtude* context = Context();
    // There is no source without a study, or before any analysed rows exist.
    if (context == nullptr || m_rows.Interviews().empty())
        return nullptr;
    return std::make_shared<ReponsesInterviews>(*context, m_rows.Interviews(), context->currentLevel);
}
