/*
 * Shows a principal component or correspondence analysis of a document's existing cross-table,
 * chosen by the document's type. OnInitialUpdate collects the innermost row and column header
 * labels and makes every row and column active. The two selection dialogs then split them into
 * active and illustrative sets, and the four counters follow. OnRecalculer copies the chosen cells
 * into m_matrix, active rows and columns first, runs CAcp or CAfc on it, and publishes the result
 * tables and maps. m_rowMap and m_columnMap are rebuilt on each run and turn a displayed position
 * back into a table index for the label callbacks.
 */
#include "gui/statistics/MorvaneDirecteView.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "statistics/Acp.h"
#include "statistics/Afc.h"
#include "statistics/NumericKernels.h"
#include "gui/statistics/MorvaneDirecteDoc.h"
#include "gui/statistics/SelLignesDlg.h"
#include "tabulation/Tableau.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <numeric>
#include <optional>

namespace {

// Cell values that mark a missing answer. BuildMatrix compares against them exactly and refuses
// the whole run when it meets either one.
constexpr double kNonReponse = -999999.99;
constexpr double kNonInterroge = -888888.88;

// Returns 0 to count - 1 in order: a count of 3 gives {0, 1, 2}, and a count of 0 gives an empty
// list.
std::vector<std::uint32_t> AllIndexes(std::size_t count) {
    std::vector<std::uint32_t> indexes(count);
    std::iota(indexes.begin(), indexes.end(), 0u);
    return indexes;
}

// Active indexes come first, then illustrative ones, so {2, 0} and {5} give {2, 0, 5}. The engines
// are handed the active count n and expect the first n entries to be the active rows.
std::vector<std::uint32_t> Concatenated(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& second) {
    std::vector<std::uint32_t> all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

// Axis headings count from one, so index 0 gives "Axe 1".
std::string AxisLabel(int index) {
    char text[32];
    std::snprintf(text, sizeof text, "Axe %d", index + 1);
    return text;
}

} // namespace

// Each counter is stored in m_counts at its place in this table, and ShowCounts and GetCompte
// index by that order. Each button carries its Controle id as its object name.
CMorvaneDirecteView::CMorvaneDirecteView(QWidget* parent) : FactorFormView(parent) {
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    const struct {
        Controle id;
        const char* text;
        int row;
        int column;
    } counts[] = {{kLignesActives, "Lignes actives :", 0, 0},
                  {kLignesIllustratives, "Lignes illustratives :", 0, 2},
                  {kColonnesActives, "Colonnes actives :", 1, 0},
                  {kColonnesIllustratives, "Colonnes illustratives :", 1, 2}};
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        m_counts[i] = AjouterCompteur(*grid, counts[i].id, counts[i].text, counts[i].row, counts[i].column);
    }
    m_rowsButton = new QPushButton(QStringLiteral("..."), controls);
    m_rowsButton->setObjectName(QString::number(kBoutonLignes));
    m_columnsButton = new QPushButton(QStringLiteral("..."), controls);
    m_columnsButton->setObjectName(QString::number(kBoutonColonnes));
    m_recalculate = new QPushButton(QStringLiteral("&Recalculer"), controls);
    m_recalculate->setObjectName(QString::number(kRecalculer));
    grid->addWidget(m_rowsButton, 0, 4);
    grid->addWidget(m_columnsButton, 1, 4);
    // Recalculer spans both grid rows, and the stretch on column 6 keeps the controls packed to
    // the left.
    grid->addWidget(m_recalculate, 0, 5, 2, 1);
    grid->setColumnStretch(6, 1);
    connect(m_rowsButton, &QPushButton::clicked, this, [this] { OnLignes(); });
    connect(m_columnsButton, &QPushButton::clicked, this, [this] { OnColonnes(); });
    connect(m_recalculate, &QPushButton::clicked, this, [this] { OnRecalculer(); });
    SetControles(controls);
}

// Returns null when there is no document or the document is of another class. EstAcp and
// OnInitialUpdate allow for that.
CMorvaneDirecteDoc* CMorvaneDirecteView::GetDirecteDoc() const {
    return dynamic_cast<CMorvaneDirecteDoc*>(GetDocument());
}

// Any document not typed kAfc, and also no document at all, is treated as a principal component
// analysis.
bool CMorvaneDirecteView::EstAcp() const {
    const CMorvaneDirecteDoc* document = GetDirecteDoc();
    return document == nullptr || document->GetType() != CMorvaneDirecteDoc::kAfc;
}

void CMorvaneDirecteView::OnInitialUpdate() {
    CMorvaneDirecteDoc* document = GetDirecteDoc();
    // Without a document or table, the labels and selections are left as they were.
    if (document == nullptr || document->GetTableau() == nullptr)
        return;
    document->SetTitle(EstAcp() ? QStringLiteral("ACP") : QStringLiteral("AFC"));
    const CTableau& table = *document->GetTableau();
    // The innermost header level labels each row and column. A table with no header levels falls
    // back to level 0 instead of -1.
    const int rowLevel = std::max(table.RowHeaderLevels() - 1, 0);
    const int columnLevel = std::max(table.ColumnHeaderLevels() - 1, 0);
    m_rowLabels.clear();
    m_columnLabels.clear();
    for (int i = 0; i < table.RowCount(); ++i)
        m_rowLabels.push_back(table.GetLibelleLigne(rowLevel, i));
    for (int j = 0; j < table.ColumnCount(); ++j)
        m_columnLabels.push_back(table.GetLibelleColonne(columnLevel, j));
    // A fresh table starts with every row and column active and none illustrative, which discards
    // any earlier selection.
    m_activeRows = AllIndexes(m_rowLabels.size());
    m_activeColumns = AllIndexes(m_columnLabels.size());
    m_illustrativeRows.clear();
    m_illustrativeColumns.clear();
    ShowCounts();
}

// The counters were stored in constructor order, so this lookup works only while the four count
// ids follow kLignesActives in that same order.
QLabel& CMorvaneDirecteView::GetCompte(Controle id) const {
    return *m_counts[static_cast<std::size_t>(id - kLignesActives)];
}

QPushButton& CMorvaneDirecteView::GetBouton(Controle id) const {
    // Any id other than the two selection buttons yields the Recalculer button.
    return id == kBoutonLignes ? *m_rowsButton : id == kBoutonColonnes ? *m_columnsButton : *m_recalculate;
}

// The order of sizes matches the counters created in the constructor.
void CMorvaneDirecteView::ShowCounts() {
    const std::size_t sizes[] = {m_activeRows.size(), m_illustrativeRows.size(), m_activeColumns.size(),
                                 m_illustrativeColumns.size()};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        m_counts[i]->setText(QString::number(sizes[i]));
}

void CMorvaneDirecteView::OnLignes() {
    // The dialog gets the row labels and both row index lists. The counters are redrawn only when
    // it is accepted.
    CSelLignesDlg dialog(m_rowLabels, m_activeRows, m_illustrativeRows, this);
    if (dialog.exec() == QDialog::Accepted)
        ShowCounts();
}

void CMorvaneDirecteView::OnColonnes() {
    CSelLignesDlg dialog(m_columnLabels, m_activeColumns, m_illustrativeColumns, this);
    if (dialog.exec() == QDialog::Accepted)
        ShowCounts();
}

void CMorvaneDirecteView::ClearAll() {
    ViderResultats();
    m_results.Vider();
    m_matrix.clear();
}

void CMorvaneDirecteView::OnRecalculer() {
    // Both engines need at least two active rows and two active columns. The check runs before
    // anything is cleared, so a refused run keeps the earlier results.
    if (m_activeRows.size() < 2) {
        Signaler(Message(StringTable::kAuMoinsDeuxLignesActives));
        return;
    }
    if (m_activeColumns.size() < 2) {
        Signaler(Message(StringTable::kAuMoinsDeuxColonnesActives));
        return;
    }
    CContexteEtude* context = GetContexte();
    // The wait cursor is shown only when a study context exists, and it stays until the method
    // returns.
    std::optional<WaitCursor> wait;
    if (context != nullptr)
        wait.emplace(context->GetUserInterface());
    // Earlier results are cleared before building, so a run that fails leaves the view empty
    // rather than showing stale tables.
    ClearAll();
    if (!BuildMatrix() || !RunEngine()) {
        m_matrix.clear();
        return;
    }
    AddResults();
}

bool CMorvaneDirecteView::BuildMatrix() {
    // Expects OnInitialUpdate to have found a document with a table; the index lists refer to that
    // table's rows and columns.
    const CTableau& table = *GetDirecteDoc()->GetTableau();
    m_rowMap = Concatenated(m_activeRows, m_illustrativeRows);
    m_columnMap = Concatenated(m_activeColumns, m_illustrativeColumns);
    // m_matrix is row-major over the mapped order. With 3 mapped rows and 4 mapped columns it
    // holds 12 cells, and displayed row 1, column 3 sits at 1 * 4 + 3 = 7.
    m_matrix.assign(m_rowMap.size() * m_columnMap.size(), 0.0);
    const bool correspondence = !EstAcp();
    for (std::size_t i = 0; i < m_rowMap.size(); ++i) {
        for (std::size_t j = 0; j < m_columnMap.size(); ++j) {
            const int row = static_cast<int>(m_rowMap[i]);
            const int column = static_cast<int>(m_columnMap[j]);
            const double value = table.GetValeur(row, column);
            // A missing cell stops both analyses, while a negative one stops only the
            // correspondence analysis, which needs non-negative cells. The message gives the
            // table's own 1-based row and column, not the displayed position.
            const bool missing = value == kNonReponse || value == kNonInterroge;
            if (missing || (correspondence && value < 0.0)) {
                Signaler(Message(missing ? StringTable::kCelluleManquante : StringTable::kCelluleNegative,
                                 {std::to_string(row + 1), std::to_string(column + 1)}));
                return false;
            }
            m_matrix[i * m_columnMap.size() + j] = value;
        }
    }
    return true;
}

bool CMorvaneDirecteView::RunEngine() {
    // n and p count the active rows and columns that lead m_matrix; the illustrative ones follow,
    // as BuildMatrix laid them out.
    const int n = static_cast<int>(m_activeRows.size());
    const int nIllustratives = static_cast<int>(m_illustrativeRows.size());
    const int p = static_cast<int>(m_activeColumns.size());
    const int q = static_cast<int>(m_illustrativeColumns.size());
    int axes = 0;
    if (EstAcp()) {
        CAcp engine(n, nIllustratives, p, q, m_matrix.data());
        if (!engine.Calculer()) {
            Signaler(engine.GetErreur());
            return false;
        }
        ResultatsAcp results;
        // A false result from ChoisirNombreAxes or DonnerResultats ends the run without a message
        // here.
        if (!ChoisirNombreAxes(engine.ValeursPropres(), axes) || !engine.DonnerResultats(axes, results))
            return false;
        // The rows and columns of a table are modalities: one whose cells are all 0 holds nothing.
        MargesAbsolues(results.poidsLignes, results.poidsColonnes, m_matrix.data(), n, nIllustratives, p, q);
        m_results.SetAcp(std::move(results));
        return true;
    }
    // The correspondence analysis follows the same steps, but MargesAbsolues is not applied to its
    // results.
    CAfc engine(n, nIllustratives, p, q, m_matrix.data());
    if (!engine.Calculer()) {
        Signaler(engine.GetErreur());
        return false;
    }
    ResultatsCorrespondances results;
    if (!ChoisirNombreAxes(engine.ValeursPropres(), axes) || !engine.DonnerResultats(axes, results))
        return false;
    m_results.SetCorrespondances(std::move(results));
    return true;
}

void CMorvaneDirecteView::AddResults() {
    using M = CTableauBase::Marque;
    const int n = m_results.LignesActives();
    const int rows = m_results.Lignes();
    const int p = m_results.ColonnesActives();
    const int columns = m_results.Colonnes();
    const int a = m_results.Axes();
    // Every table gets the total row count, active plus illustrative, as its base.
    const double base = rows;
    // The eigenvalue table has one row per eigenvalue and three columns.
    AjouterTableau("Valeurs propres", m_results.ValeursPropres().data(), m_results.NombreValeursPropres(), 3,
                   kGenreAxe, kGenreValeurPropre, M::kMarqueReel, base);
    AjouterTableau("Matrice de travail", m_matrix.data(), rows, columns, kGenreLigne, kGenreColonne, M::kMarqueReel,
                   base);
    if (m_results.EstAcp())
        AjouterTableau("Matrice de corrélation", m_results.Acp().matriceCorrelation.data(), p, p, kGenreColonne,
                       kGenreColonne, M::kMarqueReel, base);
    const std::vector<double>& rowQualities =
        m_results.EstAcp() ? m_results.Acp().qualitesLignes : m_results.Correspondances().qualitesLignes;
    const std::vector<double>& rowContributions =
        m_results.EstAcp() ? m_results.Acp().contributionsLignes : m_results.Correspondances().contributionsLignes;
    AjouterTableau("Coordonnées des lignes", m_results.CoordonneesLignes().data(), rows, a, kGenreLigne, kGenreAxe,
                   M::kMarqueReel, base);
    AjouterTableau("Qualité des lignes", rowQualities.data(), rows, a, kGenreLigne, kGenreAxe, M::kMarquePourcentage,
                   base);
    // Contributions exist only for active rows, so this table has n rows while coordinates and
    // qualities cover all rows. Column contributions likewise have p rows.
    AjouterTableau("Contribution des lignes", rowContributions.data(), n, a, kGenreLigne, kGenreAxe,
                   M::kMarquePourcentage, base);
    // The PCA shows question-by-axis correlations. The correspondence analysis instead gives the
    // columns their own coordinates, qualities and contributions.
    if (m_results.EstAcp()) {
        AjouterTableau("Corrélations Questions x Axes", m_results.Acp().correlations.data(), columns, a, kGenreColonne,
                       kGenreAxe, M::kMarqueReel, base);
    } else {
        const ResultatsCorrespondances& ca = m_results.Correspondances();
        AjouterTableau("Coordonnées des colonnes", ca.coordonneesColonnes.data(), columns, a, kGenreColonne, kGenreAxe,
                       M::kMarqueReel, base);
        AjouterTableau("Qualité des colonnes", ca.qualitesColonnes.data(), columns, a, kGenreColonne, kGenreAxe,
                       M::kMarqueReel, base);
        AjouterTableau("Contribution des colonnes", ca.contributionsColonnes.data(), p, a, kGenreColonne, kGenreAxe,
                       M::kMarqueReel, base);
    }
    // The maps plot row coordinates against column coordinates, and the last argument tells
    // whether these are PCA results.
    AjouterMappings(a, m_results.CoordonneesLignes().data(), rows, m_results.CoordonneesColonnes().data(), columns,
                    m_results.EstAcp());
}

// ---- Data source ----

CLigne CMorvaneDirecteView::DonnerLigne(std::int32_t genre, std::int32_t, std::int32_t index) const {
    // Header callback: genre says which kind of header is asked for and index gives its position.
    // Unknown genres get an empty line.
    switch (genre) {
    case kGenreLigne: return CLigne(DonnerLibelleLigne(index));
    case kGenreColonne: return CLigne(DonnerLibelleColonne(index));
    case kGenreAxe: return CLigne(AxisLabel(index));
    case kGenreValeurPropre: return CLigne(FactorResults::EnTeteValeursPropres(index));
    default: return CLigne();
    }
}

std::string CMorvaneDirecteView::DonnerLibelleLigne(std::int32_t index) const {
    // index is a displayed position, mapped through m_rowMap back to the table row. Outside the
    // last run's map it yields an empty label.
    if (index < 0 || static_cast<std::size_t>(index) >= m_rowMap.size())
        return {};
    return m_rowLabels.at(m_rowMap[static_cast<std::size_t>(index)]);
}

// Works like DonnerLibelleLigne, but goes through m_columnMap.
std::string CMorvaneDirecteView::DonnerLibelleColonne(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_columnMap.size())
        return {};
    return m_columnLabels.at(m_columnMap[static_cast<std::size_t>(index)]);
}



