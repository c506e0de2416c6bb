/*
 * Multiple linear regression window: the buttons edit the target, the explanatory profiles, the
 * interview lists and the missing-value mode, and each edit shows the chosen counts again.
 * OnInitialUpdate creates the analysis from the study context; without a context none exists, and
 * every handler but OnInterviews returns at once. OnRecalculer copies the view's interview lists
 * into the analysis, runs it and, on success, replaces the result tables and makes the counts show
 * the interviews that the run used.
 */
#include "gui/statistics/RlmView.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "framework/Document.h"
#include "gui/requests/AnalysisProfileChoice.h"
#include "gui/requests/SelQuestionDlg.h"
#include "gui/statistics/OptionsCalculDlg.h"
#include "statistics/RegressionAnalysis.h"
#include "tabulation/TableauBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The numeric questions, as the question selection dialog filters them.
constexpr std::int16_t kFiltreNumerique = 2;

// Each button's object name is its control id in decimal.
QPushButton* Button(int id, const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    return button;
}

} // namespace

CRlmView::CRlmView(QWidget* parent) : AnalysisFormView(parent) {
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    grid->addWidget(new QLabel(QStringLiteral("Question cible :"), controls), 0, 0);
    m_targetText = new QLabel(controls);
    m_targetText->setObjectName(QString::number(kTexteCible));
    m_targetText->setMinimumWidth(160);
    grid->addWidget(m_targetText, 0, 1, 1, 3);
    m_targetButton = Button(kCible, "...", controls);
    grid->addWidget(m_targetButton, 0, 4);
    m_explanatoryCount = AjouterCompteur(*grid, kCompteExplicatives, "Questions explicatives :", 1, 0);
    m_explanatoryButton = Button(kExplicatives, "...", controls);
    grid->addWidget(m_explanatoryButton, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Interviews :"), controls), 2, 0);
    m_activeCount = AjouterCompteur(*grid, kInterviewsActives, "Actives :", 2, 1);
    m_illustrativeCount = AjouterCompteur(*grid, kInterviewsIllustratives, "Illustratives :", 3, 1);
    m_interviewsButton = Button(kInterviews, "...", controls);
    grid->addWidget(m_interviewsButton, 2, 4);
    m_optionsButton = Button(kOptions, "&Options...", controls);
    m_recalculate = Button(kRecalculer, "&Recalculer", controls);
    grid->addWidget(m_optionsButton, 0, 5);
    grid->addWidget(m_recalculate, 1, 5);
    // Column 6 takes the extra width, so the controls keep to the left.
    grid->setColumnStretch(6, 1);
    connect(m_targetButton, &QPushButton::clicked, this, [this] { OnCible(); });
    connect(m_explanatoryButton, &QPushButton::clicked, this, [this] { OnExplicatives(); });
    connect(m_interviewsButton, &QPushButton::clicked, this, [this] { OnInterviews(); });
    connect(m_optionsButton, &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(m_recalculate, &QPushButton::clicked, this, [this] { OnRecalculer(); });
    SetControles(controls);
}

// The windows of the tables go with the results, before the analysis.
CRlmView::~CRlmView() {
    // The body runs before the members are destroyed, so m_analysis still exists while its tables
    // are emptied.
    ViderResultats();
}

QLabel& CRlmView::GetTexte(Controle id) const {
    switch (id) {
    case kTexteCible: return *m_targetText;
    case kCompteExplicatives: return *m_explanatoryCount;
    case kInterviewsActives: return *m_activeCount;
    // Any id other than the first three texts, a button id included, yields the illustrative
    // count.
    default: return *m_illustrativeCount;
    }
}

QPushButton& CRlmView::GetBouton(Controle id) const {
    switch (id) {
    case kCible: return *m_targetButton;
    case kExplicatives: return *m_explanatoryButton;
    case kInterviews: return *m_interviewsButton;
    case kOptions: return *m_optionsButton;
    // Any id not listed above, kRecalculer or another, yields the recalculate button.
    default: return *m_recalculate;
    }
}

void CRlmView::OnInitialUpdate() {
    if (CDocument* document = GetDocument())
        document->SetTitle(QStringLiteral("RLM"));
    CContexteEtude* context = GetContexte();
    if (context == nullptr)
        return;
    // The analysis starts with its own active interviews, which seed the view's list; the
    // illustrative list starts empty.
    m_analysis = std::make_unique<RegressionAnalysis>(*context);
    m_activeInterviews.assign(m_analysis->interviewsActives.begin(), m_analysis->interviewsActives.end());
    m_illustrativeInterviews.clear();
    AfficherComptes();
}

void CRlmView::AfficherComptes() {
    if (m_analysis == nullptr)
        return;
    // With no target yet, the text is empty.
    m_targetText->setText(m_analysis->cible != nullptr ? QString::fromStdString(m_analysis->cible->GetCaption())
                                                        : QString());
    m_explanatoryCount->setText(QString::number(m_analysis->explicativesActives.GetNbreQuestions()));
    // Right after a run, the interviews it used: those whose target is missing were fitted as
    // illustrative ones, and the missing-value mode may have dropped some. Once the analyst
    // changes what the next run takes, the interviews chosen.
    const bool ran = m_comptesDuCalcul && m_analysis->ExisteResultat();
    m_activeCount->setText(QString::number(ran ? m_analysis->GetNombreActives()
                                               : static_cast<int>(m_activeInterviews.size())));
    m_illustrativeCount->setText(QString::number(ran ? m_analysis->GetNombreIllustratives()
                                                     : static_cast<int>(m_illustrativeInterviews.size())));
}

void CRlmView::OnCible() {
    if (m_analysis == nullptr)
        return;
    // Opens on the current target among numeric questions only; a cancel or no choice keeps the
    // target.
    CSelQuestionDlg dialog(kFiltreNumerique, m_analysis->cible, this);
    if (dialog.exec() != QDialog::Accepted || dialog.GetQuestion() == nullptr)
        return;
    m_analysis->cible = dialog.GetQuestion();
    // The counts stop showing the last run's interviews, since what the next run takes has
    // changed.
    m_comptesDuCalcul = false;
    AfficherComptes();
}

void CRlmView::OnExplicatives() {
    CContexteEtude* context = GetContexte();
    if (m_analysis == nullptr || context == nullptr)
        return;
    // The dialog edits both explanatory profiles in place; false means nothing was taken, and the
    // counts stay as they were.
    if (!ChoisirProfilsAnalyse(*context, true, m_analysis->explicativesActives, m_analysis->explicativesIllustratives,
                               this))
        return;
    m_comptesDuCalcul = false;
    AfficherComptes();
}

void CRlmView::OnInterviews() {
    if (!ChoisirInterviews(m_activeInterviews, m_illustrativeInterviews))
        return;
    m_comptesDuCalcul = false;
    AfficherComptes();
}

void CRlmView::OnOptions() {
    if (m_analysis == nullptr)
        return;
    // false asks for the missing-value texts; the current mode preselects its radio.
    COptionsCalculDlg dialog(false, m_analysis->modeValeursManquantes, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_analysis->modeValeursManquantes = dialog.DonnerOptions();
    m_comptesDuCalcul = false;
    AfficherComptes();
}

void CRlmView::OnRecalculer() {
    CContexteEtude* context = GetContexte();
    if (m_analysis == nullptr || context == nullptr)
        return;
    context->PreparerLibellesInterviews();
    // The view's lists stay the analyst's choice; the analysis gets a copy for this run, so a
    // failed run does not lose them.
    m_analysis->interviewsActives.assign(m_activeInterviews.begin(), m_activeInterviews.end());
    m_analysis->interviewsIllustratives.assign(m_illustrativeInterviews.begin(), m_illustrativeInterviews.end());
    if (!m_analysis->Recalculer()) {
        // A run refused before it began, or cancelled, leaves the tables of the last one; a run
        // that failed took the analysis's results away, and the tables go with their windows.
        if (!m_analysis->ExisteResultat()) {
            ViderResultats();
            m_comptesDuCalcul = false;
            AfficherComptes();
        }
        return;
    }
    // The old tables go before the new ones are added; from here the counts follow the run.
    ViderResultats();
    m_comptesDuCalcul = true;
    const ResultatsRegression& results = m_analysis->GetResultats();
    // Each interview of the run, active or illustrative, has one row of per-interview results.
    const int rows = m_analysis->GetNombreActives() + m_analysis->GetNombreIllustratives();
    // coefficients holds three values per row, so 12 values give 4 rows.
    const int coefficients = static_cast<int>(results.coefficients.size() / 3);
    using M = CTableauBase::Marque;
    // A coefficient, its standard error and its probability (in per cent) keep their significant
    // digits, whatever their size; the relative gap is in per cent too.
    AjouterTableau("Coefficients", results.coefficients.data(), coefficients, RegressionAnalysis::kLignesCoefficients,
                   RegressionAnalysis::kColonnesCoefficients,
                   {M::kMarqueChiffres, M::kMarqueChiffres, M::kMarqueChiffresPourcentage}, rows);
    AjouterTableau("Résultats par interview", results.parInterview.data(), rows, RegressionAnalysis::kLignesInterviews,
                   RegressionAnalysis::kColonnesInterviews, {M::kMarqueReel, M::kMarqueReel, M::kMarquePourcentage},
                   rows);
    // Shows the run's active and illustrative counts now that m_comptesDuCalcul is true.
    AfficherComptes();
}

// Without an analysis, the base view's row is returned.
CLigne CRlmView::DonnerLigne(std::int32_t genre, std::int32_t second, std::int32_t index) const {
    return m_analysis != nullptr ? m_analysis->DonnerLigne(genre, second, index)
                                 : AnalysisFormView::DonnerLigne(genre, second, index);
}
