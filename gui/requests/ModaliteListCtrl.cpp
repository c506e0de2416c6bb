/*
 * Binds the line list to a caller's vector of CModaliteEtendue. Each LineListWidget accessor reads
 * or writes the line at an index, so ticks, styles and labels edited in the list land directly on
 * the caller's objects. Header clicks reach TrierParColonne, which only reorders rows through
 * SortRows.
 */
#include "gui/requests/ModaliteListCtrl.h"

#include "app/ModaliteEtendue.h"

#include <QHeaderView>
#include <QString>

CModaliteListCtrl::CModaliteListCtrl(QWidget* parent) : LineListWidget(parent) {
    setHeaderLabels({QStringLiteral("Libellé"), QStringLiteral("Effectif"), QStringLiteral("Ordre")});
    setColumnWidth(kLibelle, 200);
    setColumnWidth(kEffectif, 120);
    setColumnWidth(kOrdre, 60);
    // The columns keep their widths: the last one stretched would not shrink back below its own.
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    // Clicks on a header call TrierParColonne rather than Qt's own sorting, so no sort indicator
    // is drawn.
    header()->setSortIndicatorShown(false);
    // TrierParColonne is virtual, so a subclass's override receives the clicks.
    connect(header(), &QHeaderView::sectionClicked, this, &CModaliteListCtrl::TrierParColonne);
}

void CModaliteListCtrl::Initialiser(Lines& lines, bool countsRead) {
    m_lines = &lines;
    // Stored before FillRows, which shows the Effectif texts through ShowOtherColumns.
    m_countsRead = countsRead;
    FillRows();
}

void CModaliteListCtrl::TrierParColonne(int column) {
    // Before Initialiser there are no lines to sort.
    if (m_lines == nullptr)
        return;
    switch (column) {
    case kLibelle:
        SortRows([this](int a, int b) {
            return QString::fromStdString(Line(a).GetShortCaption())
                       .compare(QString::fromStdString(Line(b).GetShortCaption()), Qt::CaseInsensitive) < 0;
        });
        break;
    case kEffectif:
        SortRows([this](int a, int b) { return Line(a).extraWord > Line(b).extraWord; });
        break;
    case kOrdre:
        // Line indices follow the build order, so this undoes any earlier sort.
        SortRows([](int a, int b) { return a < b; });
        break;
    default:
        break;
    }
}

int CModaliteListCtrl::LineCount() const {
    return m_lines != nullptr ? static_cast<int>(m_lines->size()) : 0;
}

bool CModaliteListCtrl::IsTicked(int line) const {
    return Line(line).selected;
}

void CModaliteListCtrl::SetTicked(int line, bool ticked) {
    Line(line).selected = ticked;
}

LineListWidget::Options CModaliteListCtrl::GetOptions(int line) const {
    return Line(line).displayOptions;
}

void CModaliteListCtrl::SetOptions(int line, const Options& options) {
    Line(line).displayOptions = options;
}

std::string CModaliteListCtrl::GetLabel(int line) const {
    return Line(line).GetShortCaption();
}

void CModaliteListCtrl::SetLabel(int line, const std::string& label) {
    Line(line).SetShortCaption(label);
}

void CModaliteListCtrl::ShowOtherColumns(QTreeWidgetItem& item, int line, int row) {
    // Ordre is row + 1, so row 0 shows 1; when the counts were not read, the Effectif cell stays
    // empty.
    item.setText(kEffectif, m_countsRead ? QString::number(Line(line).extraWord) : QString());
    item.setText(kOrdre, QString::number(row + 1));
}

CModaliteEtendue& CModaliteListCtrl::Line(int line) const {
    // at() throws std::out_of_range for an index outside the lines.
    return *m_lines->at(static_cast<std::size_t>(line));
}
