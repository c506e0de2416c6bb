/*
 * Builds the shared form of the group analyses and the data table a run reads. The constructors
 * lay counts and buttons on one grid; Initialiser, OnSelection and OnInterviews set the questions
 * and interviews, and AfficherComptes shows them. PreparerTableau calls ConstruireTableau, which
 * reads through m_reading and keeps its result in m_next via Garder and Prendre. AdopterTableau,
 * AbandonnerTableau or ViderTableau then settle between m_next and m_table. DonnerLigne answers
 * the result tables' labels from m_table, so those labels hold while a run builds m_next.
 */
#include "gui/statistics/GroupAnalysisView.h"

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/StringTable.h"
#include "framework/Document.h"
#include "gui/requests/AnalysisProfileChoice.h"
#include "gui/statistics/MorvaneFactorielleDoc.h"
#include "gui/statistics/SelInterviewsDlg.h"
#include "statistics/AnalysedQuestions.h"
#include "statistics/DescriptionGroupes.h"
#include "statistics/TableauDisjonctif.h"
#include "statistics/TableauNumerique.h"
#include "tabulation/TableauBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <numeric>

namespace {

using M = CTableauBase::Marque;

// The fixed column headers of the result tables, by label kind.
const std::vector<std::string>& EnTetes(std::int32_t genre) {
    // Indexed by Genre. Kinds 0, 2 and 4 take their labels elsewhere in DonnerLigne and have no
    // fixed headers. Kind 1 is the group results, 3 and 6 the descriptions by modality or by
    // numeric column, and 5 the interview results.
    static const std::array<std::vector<std::string>, 7> headers{{
        {},
        {"Effectif", "Pourcentage", "Inertie x 1000", "% expliqué"},
        {},
        {"Valeur test", "Effectif dans le groupe", "% dans le groupe", "% total"},
        {},
        {"Groupe", "Distance par 1000"},
        {"Valeur test", "Moyenne dans le groupe", "Ecart-type dans le groupe", "Moyenne", "Ecart-type"},
    }};
    static const std::vector<std::string> none;
    // A kind outside 0..6 gets the empty list, so DonnerLigne returns an empty label for it.
    return genre >= 0 && genre < static_cast<std::int32_t>(headers.size()) ? headers[static_cast<std::size_t>(genre)]
                                                                            : none;
}

// Interview numbers converted to signed for AnalysedQuestions.
std::vector<std::int32_t> Signed(const std::vector<std::uint32_t>& numbers) {
    return std::vector<std::int32_t>(numbers.begin(), numbers.end());
}

// Null entries of the profile are not counted.
int QuestionCount(const CProfil& profile) {
    int count = 0;
    for (int i = 0; i < profile.GetCount(); ++i)
        if (profile.GetQuestion(i) != nullptr)
            ++count;
    return count;
}

// The order must match the counts AfficherComptes fills by position; the fourth is added only when
// asked for.
std::vector<GroupAnalysisView::Compteur> CountsOf(bool illustrativeInterviewsCount) {
    std::vector<GroupAnalysisView::Compteur> counts{{GroupAnalysisView::kActives, "Actives :"},
                                                    {GroupAnalysisView::kIllustratives, "Illustratives :"},
                                                    {GroupAnalysisView::kInterviewsActives, "Interviews actives :"}};
    if (illustrativeInterviewsCount)
        counts.push_back({GroupAnalysisView::kInterviewsIllustratives, "Interviews illustratives :"});
    return counts;
}

} // namespace

GroupAnalysisView::GroupAnalysisView(bool illustrativeInterviewsCount, const std::vector<Bouton>& buttons,
                                     QWidget* parent)
    : GroupAnalysisView(CountsOf(illustrativeInterviewsCount), buttons, parent) {}

GroupAnalysisView::GroupAnalysisView(const std::vector<Compteur>& counts, const std::vector<Bouton>& buttons,
                                     QWidget* parent)
    : AnalysisFormView(parent), m_grid(nullptr) {
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    m_grid = grid;
    // Two counts to a grid row: count i goes to row i / 2 and column (i % 2) * 2, so four counts
    // sit at (0,0), (0,2), (1,0) and (1,2).
    for (std::size_t i = 0; i < counts.size(); ++i)
        m_counts.push_back(AjouterCompteur(*grid, counts[i].id, counts[i].caption, static_cast<int>(i / 2),
                                           static_cast<int>(i % 2) * 2));
    // Buttons start at index 4 and fill columns two at a time, top row then bottom. For example,
    // five buttons sit at (0,4), (1,4), (0,5), (1,5) and (0,6).
    int column = 4;
    for (const Bouton& button : buttons) {
        auto* made = new QPushButton(QString::fromUtf8(button.text), controls);
        made->setObjectName(QString::number(button.id));
        grid->addWidget(made, column % 2 == 0 ? 0 : 1, 4 + (column - 4) / 2);
        if (button.action != nullptr)
            connect(made, &QPushButton::clicked, this, [this, action = button.action] { (this->*action)(); });
        m_buttons.push_back(made);
        ++column;
    }
    // After the loop, column is one past the last button, and the stretch goes to the column after
    // the last one used. With five buttons column is 9, giving 4 + 3 = 7.
    grid->setColumnStretch(4 + (column - 3) / 2, 1);
    SetControles(controls);
}

CContexteEtude* GroupAnalysisView::Context() const {
    return GetContexte();
}

CMorvaneFactorielleDoc* GroupAnalysisView::GetFactorielleDoc() const {
    return dynamic_cast<CMorvaneFactorielleDoc*>(GetDocument());
}

bool GroupAnalysisView::EstNumerique() const {
    const CMorvaneFactorielleDoc* document = GetFactorielleDoc();
    // Odd analysis types are numeric. Without a factorial document the view counts as working on
    // modalities.
    return document != nullptr && document->GetType() % 2 == 1;
}

QLabel& GroupAnalysisView::GetCompte(int id) const {
    const QString name = QString::number(id);
    for (QLabel* count : m_counts)
        if (count->objectName() == name)
            return *count;
    // Falls back to the first count when no id matches, so m_counts must not be empty; GetBouton
    // does the same with m_buttons.
    return *m_counts.front();
}

QPushButton& GroupAnalysisView::GetBouton(int id) const {
    const QString name = QString::number(id);
    for (QPushButton* button : m_buttons)
        if (button->objectName() == name)
            return *button;
    return *m_buttons.front();
}

void GroupAnalysisView::Initialiser(const char* title) {
    if (CDocument* document = GetDocument())
        document->SetTitle(QString::fromUtf8(title));
    m_activeInterviews.clear();
    m_illustrativeInterviews.clear();
    if (CContexteEtude* context = Context()) {
        // Interviews 0..n-1 all become active; a negative count gives none.
        m_activeInterviews.resize(static_cast<std::size_t>(std::max(context->DonnerNbreInterviews(), 0)));
        std::iota(m_activeInterviews.begin(), m_activeInterviews.end(), 0u);
    }
    AfficherComptes();
}

int GroupAnalysisView::ColonnesActivesChoisies() const {
    return EstNumerique() ? QuestionCount(m_active) : m_active.GetNbreModalitesTotal();
}

void GroupAnalysisView::AfficherComptes() {
    const bool numeric = EstNumerique();
    // Same order as CountsOf. Without the fourth count the loop stops after three.
    const int counts[] = {numeric ? QuestionCount(m_active) : m_active.GetNbreModalitesTotal(),
                          numeric ? QuestionCount(m_illustrative) : m_illustrative.GetNbreModalitesTotal(),
                          static_cast<int>(m_activeInterviews.size()), static_cast<int>(m_illustrativeInterviews.size())};
    for (std::size_t i = 0; i < m_counts.size(); ++i)
        m_counts[i]->setText(QString::number(counts[i]));
}

void GroupAnalysisView::OnSelection() {
    CContexteEtude* context = Context();
    if (context != nullptr && ChoisirProfilsAnalyse(*context, EstNumerique(), m_active, m_illustrative, this))
        AfficherComptes();
}

void GroupAnalysisView::OnInterviews() {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return;
    // Interview labels are prepared before the dialog lists them.
    context->PreparerLibellesInterviews();
    CSelInterviewsDlg dialog(*context, m_activeInterviews, m_illustrativeInterviews, this);
    if (dialog.exec() == QDialog::Accepted)
        AfficherComptes();
}

template <class Table, class Cells>
bool GroupAnalysisView::Garder(bool built, const CDataAccess& access, Table& table, Cells& cells) {
    // A reading the analyst stopped has nothing to tell.
    if (m_reading.Stopped())
        return false;
    if (!TableauUtilisable(built, access, table.lignesActives))
        return false;
    Prendre(table, cells);
    return true;
}

// `cells` is the next table's own vector of the table's kind.
template <class Table, class Cells> void GroupAnalysisView::Prendre(Table& table, Cells& cells) {
    // The reset must come before the move: cells is one of m_next's vectors and would otherwise be
    // cleared. Then the rows take the table and its counts are copied.
    m_next = DataTable{};
    cells = std::move(table.cellules);
    m_next.rows.Prendre(table);
    m_next.lignesActives = table.lignesActives;
    m_next.lignesIllustratives = table.lignesIllustratives;
    m_next.colonnesActives = table.colonnesActives;
    m_next.colonnesIllustratives = table.colonnesIllustratives;
}

void GroupAnalysisView::GarderModalites(TableauDisjonctif table) {
    // Moved into m_next.disjunctive, replacing whatever the next table held.
    Prendre(table, m_next.disjunctive);
}

bool GroupAnalysisView::PreparerTableau(ProgressSlice progression) {
    m_next = DataTable{};
    // m_reading holds the slice only while ConstruireTableau runs; afterwards ProgressionLecture
    // is a default slice again.
    m_reading = progression;
    const bool built = ConstruireTableau();
    m_reading = ProgressSlice();
    // A table that was built but cancelled during its reading is dropped as well.
    if (built && !progression.Stopped())
        return true;
    m_next = DataTable{};
    return false;
}

bool GroupAnalysisView::ConstruireTableau() {
    CContexteEtude* context = Context();
    if (context == nullptr)
        return false;
    context->PreparerLibellesInterviews();
    CDataAccess access(*context, true);
    constexpr int kNiveauInterviews = 0;
    const AnalysedQuestions request(m_active, m_illustrative, Signed(m_activeInterviews),
                                    Signed(m_illustrativeInterviews), m_radio, kNiveauInterviews);
    if (EstNumerique()) {
        TableauNumerique table;
        // The reading runs inside LireEnUnEtat; Garder then checks the stop and the table's use.
        const bool built = LireEnUnEtat(*context, [&] { return request.ConstruireNumerique(access, table, m_reading); });
        return Garder(built, access, table, m_next.numeric);
    }
    TableauDisjonctif table;
    const bool built = LireEnUnEtat(*context, [&] { return request.ConstruireDisjonctif(access, table, m_reading); });
    return Garder(built, access, table, m_next.disjunctive);
}

void GroupAnalysisView::AdopterTableau() {
    // The results are cleared before m_table is replaced, since their tables and windows read its
    // labels.
    ViderResultats();
    m_table = std::move(m_next);
    // Reset after the move so that m_next holds a fresh empty table.
    m_next = DataTable{};
}

void GroupAnalysisView::AbandonnerTableau() {
    m_next = DataTable{};
}

void GroupAnalysisView::ViderTableau() {
    ViderResultats();
    m_table = DataTable{};
    m_next = DataTable{};
}

void GroupAnalysisView::AjouterDescriptions(const std::vector<std::vector<std::int32_t>>& groups, int rows) {
    const bool numeric = EstNumerique();
    // Active and illustrative columns are counted together, so every column is described.
    const int columns = m_table.colonnesActives + m_table.colonnesIllustratives;
    const std::int32_t genre = numeric ? kGenreDescriptionNumerique : kGenreDescriptionModalites;
    // One marker per header of the kind. Numeric descriptions get five reals. For modalities the
    // in-group count is marked as a count and the other three as reals.
    const std::vector<std::uint16_t> markers =
        numeric ? std::vector<std::uint16_t>(5, M::kMarqueReel)
                : std::vector<std::uint16_t>{M::kMarqueReel, M::kMarqueEffectif, M::kMarqueReel, M::kMarqueReel};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<double> values =
            numeric ? DescriptionGroupeNumerique(m_table.Valeurs(), rows, columns, groups[g])
                    : DescriptionGroupeModalites(m_table.Modalites(), rows, columns, groups[g]);
        // Table titles number the groups from 1.
        const std::string title =
            StringTable::Format(Message(StringTable::kGroupeNumero, {std::to_string(g + 1)}));
        // Each table's base is its group's size, for example 12 for a group of 12 rows.
        AjouterTableau(title, values.data(), columns, kGenreColonne, genre, markers,
                       static_cast<double>(groups[g].size()));
    }
}

CLigne GroupAnalysisView::DonnerLigne(std::int32_t genre, std::int32_t, std::int32_t index) const {
    switch (genre) {
    case kGenreGroupe:
        // Indexes 0..k-1 name "Groupe 1".."Groupe k", index k names "Total", and any other index
        // gets an empty label. With k = 3, index 3 is "Total".
        if (index < 0 || index > m_nbGroupesResultats)
            return CLigne();
        return CLigne(index == m_nbGroupesResultats
                          ? std::string("Total")
                          : StringTable::Format(Message(StringTable::kGroupeNumero, {std::to_string(index + 1)})));
    // Column and interview labels come from the rows of the table of the results shown.
    case kGenreColonne: return CLigne(DonnerLibelleColonne(index));
    case kGenreInterview: return CLigne(DonnerLibelleLigne(index));
    default: {
        const std::vector<std::string>& headers = EnTetes(genre);
        if (index < 0 || static_cast<std::size_t>(index) >= headers.size())
            return CLigne();
        return CLigne(headers[static_cast<std::size_t>(index)]);
    }
    }
}

std::string GroupAnalysisView::DonnerLibelleLigne(std::int32_t index) const {
    return m_table.rows.LibelleLigne(Context(), index);
}

std::string GroupAnalysisView::DonnerLibelleColonne(std::int32_t index) const {
    return m_table.rows.LibelleColonne(index);
}
