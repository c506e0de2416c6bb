#include "gui/openanswers/EntryList.h"

#include "openanswers/DictionaryOrder.h"
#include "openanswers/Forme.h"
#include "openanswers/FormeLemmatisee.h"
#include "openanswers/OuvCorpus.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kEntryRole = Qt::UserRole;
constexpr int kFrequencyWidth = 50;

int EntryOf(const QTreeWidgetItem* item) {
    return item->data(0, kEntryRole).toInt();
}
} // namespace

EntryList::EntryList(int id, const QString& heading, int textWidth, QWidget* parent, bool images)
    : QTreeWidget(parent), m_images(images) {
    setObjectName(QString::number(id));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderLabels({heading, QStringLiteral("Effectif")});
    headerItem()->setTextAlignment(kColonneEffectif, Qt::AlignRight | Qt::AlignVCenter);
    setColumnWidth(kColonneTexte, textWidth);
    setColumnWidth(kColonneEffectif, kFrequencyWidth);
}

QIcon EntryList::Image(const CForme& entry) {
    const bool lemma = dynamic_cast<const CFormeLemmatisee*>(&entry) != nullptr;
    return QApplication::style()->standardIcon(lemma ? QStyle::SP_DirClosedIcon : QStyle::SP_FileIcon);
}

void EntryList::Ajouter(int entry) {
    const CForme* form = m_corpus->DonnerForme(entry);
    auto* item = new QTreeWidgetItem(this, {QString::fromStdString(form->text), QString::number(form->frequency)});
    item->setData(0, kEntryRole, entry);
    if (m_images)
        item->setIcon(kColonneTexte, Image(*form));
    item->setTextAlignment(kColonneEffectif, Qt::AlignRight | Qt::AlignVCenter);
}

// The items leave the list at once and come back in their new order at once: taking them one
// by one would cost the square of their number, and a large survey's dictionary lists tens of
// thousands of entries.
void EntryList::Trier(int column) {
    m_sortColumn = column;
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    const COuvCorpus* corpus = m_corpus;
    const auto form = [corpus](const QTreeWidgetItem* item) { return corpus->DonnerForme(EntryOf(item)); };
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const CForme* first = form(a);
        const CForme* second = form(b);
        if (column == kColonneEffectif && first->frequency != second->frequency)
            return first->frequency > second->frequency;
        return DictionaryOrder::Avant(first->text, second->text);
    });
    addTopLevelItems(items);
}

std::vector<int> EntryList::Entrees() const {
    std::vector<int> entries;
    entries.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i)
        entries.push_back(EntryOf(topLevelItem(i)));
    return entries;
}

void EntryList::Deplacer(EntryList& target, bool all) {
    std::vector<bool> moving(static_cast<std::size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i)
        moving[static_cast<std::size_t>(i)] = all || topLevelItem(i)->isSelected();
    clearSelection();
    const QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> kept;
    QList<QTreeWidgetItem*> moved;
    for (qsizetype i = 0; i < items.size(); ++i)
        (moving[static_cast<std::size_t>(i)] ? moved : kept).append(items[i]);
    addTopLevelItems(kept);
    target.addTopLevelItems(moved);
    target.Trier(target.m_sortColumn);
}
