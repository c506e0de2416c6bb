#pragma once

#include "framework/TextWidths.h"

#include <QHash>
#include <QString>
#include <limits>
#include <map>
#include <vector>

class QTreeView;

// The width of the widest text of each column of a flat list, as the view measures a row's cell
// (what its sizeHintForColumn gives over every row), at the cost of a few rows: the view lays out
// the text of each cell it measures, which over a hundred thousand rows takes seconds. The texts
// are ranked by their estimated widths (TextWidths) as they are given, and the view measures only
// those that could be the widest, and once each text that cannot be estimated.
//
// For the top-level rows of a list without root decoration, alike but for their texts (one font,
// no image or check box on some rows only). The view outlives this.
class WidestTexts {
public:
    // Texts shown in the view's font.
    explicit WidestTexts(const QTreeView& view);

    // The text of a cell, given while the rows are made, when it is at hand.
    void Add(int column, int row, const QString& text);
    // The view's width of the widest text given for the column, 0 when none was; the rows given
    // must be in the list by then.
    int Widest(int column) const;

    // Of every row of a column, the texts read from the view's model.
    static int OfColumn(const QTreeView& view, int column);

private:
    struct Column {
        qreal highest = -std::numeric_limits<qreal>::infinity();
        // A row of each estimate that could be the widest.
        std::map<qreal, int> candidates;
        // A row of each text that cannot be estimated.
        QHash<QString, int> unestimated;
    };

    Column& ColumnAt(int column);

    const QTreeView& m_view;
    TextWidths m_widths;
    std::vector<Column> m_columns;
};
