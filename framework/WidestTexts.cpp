#include "framework/WidestTexts.h"

#include <QTreeView>
#include <algorithm>

namespace {

// The view's font once its style has given it one.
const QFont& PolishedFont(const QTreeView& view) {
    view.ensurePolished();
    return view.font();
}

} // namespace

WidestTexts::WidestTexts(const QTreeView& view) : m_view(view), m_widths(PolishedFont(view)) {}

WidestTexts::Column& WidestTexts::ColumnAt(int column) {
    if (column >= static_cast<int>(m_columns.size()))
        m_columns.resize(static_cast<std::size_t>(column) + 1);
    return m_columns[static_cast<std::size_t>(column)];
}

void WidestTexts::Add(int column, int row, const QString& text) {
    Column& texts = ColumnAt(column);
    const std::optional<qreal> estimate = m_widths.Estimate(text);
    if (!estimate) {
        texts.unestimated.insert(text, row);
        return;
    }
    // A text estimated less wide than another by more than the error of both cannot be the
    // widest. Texts of one estimate are as wide as each other, within that error: one is kept.
    const qreal margin = 2 * TextWidths::kError;
    if (*estimate < texts.highest - margin)
        return;
    texts.highest = std::max(texts.highest, *estimate);
    texts.candidates.try_emplace(*estimate, row);
    while (texts.candidates.begin()->first < texts.highest - margin)
        texts.candidates.erase(texts.candidates.begin());
}

int WidestTexts::Widest(int column) const {
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return 0;
    const Column& texts = m_columns[static_cast<std::size_t>(column)];
    const QAbstractItemModel& model = *m_view.model();
    int widest = 0;
    const auto measure = [&](int row) {
        widest = std::max(widest, m_view.sizeHintForIndex(model.index(row, column)).width());
    };
    for (const auto& [estimate, row] : texts.candidates)
        measure(row);
    for (const int row : texts.unestimated)
        measure(row);
    return widest;
}

int WidestTexts::OfColumn(const QTreeView& view, int column) {
    const QAbstractItemModel* model = view.model();
    if (model == nullptr)
        return 0;
    WidestTexts texts(view);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant value = model->index(row, column).data(Qt::DisplayRole);
        // Other values are shown as the delegate writes them (numbers in the locale's way).
        if (value.typeId() == QMetaType::QString)
            texts.Add(column, row, value.toString());
        else
            texts.ColumnAt(column).unestimated.insert(value.toString(), row);
    }
    return texts.Widest(column);
}
