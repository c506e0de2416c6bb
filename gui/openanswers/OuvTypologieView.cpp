/*
 * Builds a typology of the open question's interviews on top of CTypologieView, which supplies the
 * grid, the two counts and the four buttons given to its constructor. The forms dialog edits
 * m_actives and m_illustratives in place and the counts are refreshed after it; ConstruireTableau
 * then asks the corpus for a disjunctive matrix whose rows are interviews and whose columns are
 * the active forms followed by the illustrative ones, labels them and hands the table to
 * GarderModalites.
 */
#include "gui/openanswers/OuvTypologieView.h"

#include "app/ContexteEtude.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/SelectionFormesDlg.h"
#include "openanswers/Forme.h"
#include "openanswers/OuvCorpus.h"
#include "statistics/TableauDisjonctif.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <numeric>

COuvTypologieView::COuvTypologieView(QWidget* parent)
    : CTypologieView({{kFormesActives, "Actives :"}, {kFormesIllustratives, "Illustratives :"}},
                     {{kFormes, "&Formes...", &GroupAnalysisView::OnSelection},
                      {kOptions, "&Options...", &GroupAnalysisView::OnOptions},
                      {kRecalculer, "&Recalculer", &GroupAnalysisView::OnRecalculer},
                      {kGenerer, "&Générer...", nullptr}},
                     parent) {
    // The two counts go one line down, under the caption that says what they count.
    QGridLayout& grid = Grille();
    std::vector<QWidget*> counts;
    // Only the first four columns of row 0, where the base class put the counts, are scanned; the
    // widgets are gathered first so the grid is not changed while it is read.
    for (int column = 0; column < 4; ++column)
        if (QLayoutItem* item = grid.itemAtPosition(0, column); item != nullptr && item->widget() != nullptr)
            counts.push_back(item->widget());
    for (QWidget* count : counts) {
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        // Only the column is kept; each count moves to row 1 in the column it had.
        grid.getItemPosition(grid.indexOf(count), &row, &column, &rows, &columns);
        grid.removeWidget(count);
        grid.addWidget(count, 1, column);
    }
    // The caption takes row 0 across all four columns, which the moved counts have left free.
    grid.addWidget(new QLabel(QStringLiteral("Questions :"), grid.parentWidget()), 0, 0, 1, 4);
}

COuvCorpus* COuvTypologieView::Corpus() const {
    const auto* document = dynamic_cast<const COuvCorpusDoc*>(GetDocument());
    return document != nullptr ? document->GetCorpus() : nullptr;
}

void COuvTypologieView::OnInitialUpdate() {
    Initialiser("Typologie");
}

void COuvTypologieView::OnSelection() {
    const COuvCorpus* corpus = Corpus();
    if (corpus == nullptr)
        return;
    CSelectionFormesDlg dialog(m_actives, m_illustratives, *corpus, this);
    // The dialog writes the two vectors only when accepted, so the counts are updated only then.
    if (dialog.exec() == QDialog::Accepted)
        AfficherComptes();
}

void COuvTypologieView::AfficherComptes() {
    GetCompte(kFormesActives).setText(QString::number(m_actives.size()));
    GetCompte(kFormesIllustratives).setText(QString::number(m_illustratives.size()));
}

bool COuvTypologieView::ConstruireTableau() {
    const COuvCorpus* corpus = Corpus();
    CContexteEtude* context = Context();
    if (corpus == nullptr || context == nullptr)
        return false;
    // Interview labels are prepared before the matrix is built.
    context->PreparerLibellesInterviews();
    TableauDisjonctif table;
    if (!corpus->MatriceTypologie(table.cellules, m_actives, m_illustratives))
        return false;
    // A negative interview count gives no rows instead of a negative size.
    table.lignesActives = std::max(context->DonnerNbreInterviews(), 0);
    table.colonnesActives = static_cast<int>(m_actives.size());
    table.colonnesIllustratives = static_cast<int>(m_illustratives.size());
    // Row i is the answer of interview i.
    table.interviews.resize(static_cast<std::size_t>(table.lignesActives));
    std::iota(table.interviews.begin(), table.interviews.end(), 0);
    // Labels follow the matrix's column order, all active forms and then all illustrative ones; a
    // form the corpus cannot give still gets an empty label, so labels and columns stay equal in
    // number.
    for (const std::vector<int>* entries : {&m_actives, &m_illustratives})
        for (const int entry : *entries) {
            const CForme* form = corpus->DonnerForme(entry);
            table.libellesColonnes.push_back(form != nullptr ? form->text : std::string());
        }
    GarderModalites(std::move(table));
    return true;
}
