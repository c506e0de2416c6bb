/*
 * Items carry their entry index in column 0 under kEntryRole, and their text and frequency are
 * copied from the corpus when they are added. Trier reorders the items through ListReorder by
 * comparing the corpus forms behind two indexes. Entrees reads the indexes back in order, and
 * Deplacer takes items out of this list into another and sorts the target again. SetCorpus must
 * come before Ajouter or Trier, both of which dereference the corpus.
 */
#include "gui/openanswers/EntryList.h"

#include "framework/ListReorder.h"
#include "openanswers/Forme.h"
#include "openanswers/OuvCorpus.h"

#include <QHeaderView>

namespace {
constexpr int kEntryRole = Qt::UserRole;
constexpr int kFrequencyWidth = 50;

int EntryOf(const QTreeWidgetItem* item) {
    return item->data(0, kEntryRole).toInt();
}
} // namespace

EntryList::EntryList(int id, const QString& heading, int textWidth, QWidget* parent, bool images)
    : QTreeWidget(parent) {
    // Without images, no EntryImages is built and items carry no icon.
    if (images)
        m_images.emplace();
    setObjectName(QString::number(id));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderLabels({heading, QStringLiteral("Effectif")});
    headerItem()->setTextAlignment(kColonneEffectif, Qt::AlignRight | Qt::AlignVCenter);
    setColumnWidth(kColonneTexte, textWidth);
    setColumnWidth(kColonneEffectif, kFrequencyWidth);
}

void EntryList::Ajouter(int entry) {
    const CForme* form = m_corpus->DonnerForme(entry);
    auto* item = new QTreeWidgetItem(this, {QString::fromStdString(form->text), QString::number(form->frequency)});
    // Only the index is stored; Trier returns to the corpus for every comparison.
    item->setData(0, kEntryRole, entry);
    if (m_images)
        item->setIcon(kColonneTexte, m_images->Of(*form));
    item->setTextAlignment(kColonneEffectif, Qt::AlignRight | Qt::AlignVCenter);
}

void EntryList::Trier(int column) {
    m_sortColumn = column;
    // Copied to a local so that the comparator captures the pointer rather than this.
    const COuvCorpus* corpus = m_corpus;
    // Any column other than the frequency column sorts by text.
    const int key = column == kColonneEffectif ? COuvCorpus::kTriFrequence : COuvCorpus::kTriTexte;
    ListReorder::Sort(*this, kEntryRole, [corpus, key](int a, int b) {
        return COuvCorpus::Avant(*corpus->DonnerForme(a), *corpus->DonnerForme(b), key);
    });
}

std::vector<int> EntryList::Entrees() const {
    std::vector<int> entries;
    entries.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i)
        entries.push_back(EntryOf(topLevelItem(i)));
    return entries;
}

void EntryList::Deplacer(EntryList& target, bool all) {
    const QList<QTreeWidgetItem*> moved =
        ListReorder::TakeIf(*this, [all](const QTreeWidgetItem& item) { return all || item.isSelected(); });
    target.addTopLevelItems(moved);
    // The target keeps its own sort column, kColonneEffectif until it is first sorted, so the
    // moved items land in its order.
    target.Trier(target.m_sortColumn);
}
