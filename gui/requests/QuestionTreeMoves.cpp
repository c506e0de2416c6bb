/*
 * Keeps the question-only trees of profile dialogs in step. Each root item holds its question
 * index in Qt::UserRole, with kSeparator for a separator line. An item is never reparented: it is
 * deleted and re-created by NewItem in the target tree. Move decides where it goes: in
 * questionnaire order in the questionnaire tree, or in every tree when m_orderedEverywhere, else
 * at the end. MoveSelected and MoveAll run MoveQuestion over a snapshot of the source items, with
 * a visited list so that an item already taken along is not moved again. Build turns a tree back
 * into a CProfil.
 */
#include "gui/requests/QuestionTreeMoves.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "framework/MultiTree.h"
#include "tabulation/Profil.h"

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>

namespace {

constexpr int kSeparatorIcon = 20;

} // namespace

QuestionTreeMoves::QuestionTreeMoves(CContexteEtude& context, const QTreeWidget& questionnaire,
                                     bool orderedEverywhere, Movable movable)
    : m_context(context), m_questionnaire(questionnaire), m_orderedEverywhere(orderedEverywhere),
      m_movable(std::move(movable)) {}

int QuestionTreeMoves::DataOf(const QTreeWidgetItem& item) {
    return item.data(0, Qt::UserRole).toInt();
}

// Data with no question in the context still gets an item, with no text and no icon.
QTreeWidgetItem* QuestionTreeMoves::NewItem(QTreeWidget& tree, int position, int itemData) const {
    auto* item = new QTreeWidgetItem();
    item->setData(0, Qt::UserRole, itemData);
    if (itemData == kSeparator) {
        item->setText(0, QStringLiteral("-"));
        item->setIcon(0, m_icons.GetImage(kSeparatorIcon));
    } else if (const CQuestionEtendue* question = m_context.DonnerQuestion(itemData)) {
        item->setText(0, QString::fromStdString(question->GetCaption()));
        item->setIcon(0, m_icons.GetImage(CUtilArbre::GetImageQuestion(*question)));
    }
    // insertTopLevelItem accepts a position equal to the count. With 3 items, position 3 or 4 both
    // end up last, and so does -1.
    if (position < 0 || position > tree.topLevelItemCount())
        tree.addTopLevelItem(item);
    else
        tree.insertTopLevelItem(position, item);
    return item;
}

// Negative data, such as kSeparator, answers null without asking the context.
CQuestionEtendue* QuestionTreeMoves::QuestionOf(const QTreeWidgetItem& item) const {
    const int itemData = DataOf(item);
    return itemData >= 0 ? m_context.DonnerQuestion(itemData) : nullptr;
}

// Assumes the tree is already in ascending data order. For data 2, 5, 9, itemData 6 answers 2
// (before 9), itemData 5 answers 1 (before the equal one), and itemData 10 answers 3, the end.
int QuestionTreeMoves::OrderedPosition(const QTreeWidget& tree, int itemData) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (DataOf(*tree.topLevelItem(i)) >= itemData)
            return i;
    return tree.topLevelItemCount();
}

// Matches the item data against the index the context finds for the question. It answers null when
// the question is null or is not found.
QTreeWidgetItem* QuestionTreeMoves::ItemOf(const QTreeWidget& tree, const CQuestionEtendue* question) const {
    int index = -1;
    if (question == nullptr || !m_context.TrouverIndexQuestion(question, index))
        return nullptr;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (DataOf(*tree.topLevelItem(i)) == index)
            return tree.topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* QuestionTreeMoves::Move(QTreeWidgetItem* item, QTreeWidget& target, bool show) const {
    // The data is read before the delete, which frees the item.
    const int itemData = DataOf(*item);
    const bool ordered = m_orderedEverywhere || &target == &m_questionnaire;
    delete item;
    QTreeWidgetItem* created = NewItem(target, ordered ? OrderedPosition(target, itemData) : -1, itemData);
    if (show)
        target.setCurrentItem(created);
    return created;
}

void QuestionTreeMoves::MoveQuestion(QTreeWidgetItem* item, QTreeWidget& source, QTreeWidget& target,
                                     std::vector<QTreeWidgetItem*>& visited,
                                     std::vector<QTreeWidgetItem*>* created) const {
    // A separator is dropped from the source and never reaches the target.
    if (DataOf(*item) == kSeparator) {
        delete item;
        return;
    }
    const CQuestionEtendue* question = QuestionOf(*item);
    // An item whose data has no question stays in the source untouched.
    if (question == nullptr)
        return;
    if (m_movable && !m_movable(*question)) {
        // The matching lines are all gathered before any is moved, since each move deletes a root
        // and shifts the source's indexes. The question that cannot move is not itself added to
        // visited.
        std::vector<QTreeWidgetItem*> others;
        for (int i = 0; i < source.topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = source.topLevelItem(i);
            const CQuestionEtendue* other = QuestionOf(*root);
            if (other != nullptr && other != question && other->code == question->code &&
                other->recodeId == question->recodeId && m_movable(*other))
                others.push_back(root);
        }
        for (QTreeWidgetItem* other : others) {
            // Marked visited so that the caller's loop skips it if it was also in its own
            // snapshot.
            visited.push_back(other);
            MoveQuestion(other, source, target, visited, created);
        }
        return;
    }
    // Not made current here; MoveSelected highlights the created lines together afterwards.
    QTreeWidgetItem* made = Move(item, target, false);
    if (created != nullptr)
        created->push_back(made);
}

bool QuestionTreeMoves::MoveSelected(CMultiTree& source, CMultiTree& target) const {
    // The selection is copied first because moves delete source items and would break the
    // selected-item walk.
    std::vector<QTreeWidgetItem*> taken;
    for (QTreeWidgetItem* item = source.GetFirstSelectedItem(); item != nullptr; item = source.GetNextSelectedItem(item))
        taken.push_back(item);
    if (taken.empty())
        return false;
    // Both selections are cleared so that only the newly created lines end up highlighted.
    source.SelectAll(false);
    target.SelectAll(false);
    std::vector<QTreeWidgetItem*> visited;
    std::vector<QTreeWidgetItem*> created;
    for (QTreeWidgetItem* item : taken) {
        // An item that an earlier move took with it is gone: only compared, never read.
        if (std::find(visited.begin(), visited.end(), item) != visited.end() ||
            source.indexOfTopLevelItem(item) < 0)
            continue;
        MoveQuestion(item, source, target, visited, &created);
    }
    for (QTreeWidgetItem* item : created)
        target.SetItemState(item, CMultiTree::kSelected | CMultiTree::kFocused,
                            CMultiTree::kSelected | CMultiTree::kFocused);
    // Answers true once anything was selected, even when every taken line was a separator or a
    // question that could not move.
    return true;
}

// Unlike MoveSelected, it neither clears nor sets selection and answers nothing.
void QuestionTreeMoves::MoveAll(QTreeWidget& source, QTreeWidget& target) const {
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < source.topLevelItemCount(); ++i)
        items.push_back(source.topLevelItem(i));
    std::vector<QTreeWidgetItem*> visited;
    for (QTreeWidgetItem* item : items) {
        if (std::find(visited.begin(), visited.end(), item) != visited.end() ||
            source.indexOfTopLevelItem(item) < 0)
            continue;
        const CQuestionEtendue* question = QuestionOf(*item);
        // Going back to the questionnaire, a question that cannot move is re-created at the end,
        // not in order, and its source item is deleted.
        if (&target == &m_questionnaire && question != nullptr && m_movable && !m_movable(*question)) {
            NewItem(target, -1, DataOf(*item));
            delete item;
            continue;
        }
        // No created list is passed, so the new lines are not highlighted.
        MoveQuestion(item, source, target, visited);
    }
}

QTreeWidgetItem* QuestionTreeMoves::MoveLine(QTreeWidget& tree, bool up) const {
    QTreeWidgetItem* item = tree.currentItem();
    // A child item answers -1 from indexOfTopLevelItem and so beeps like no current item.
    const int index = item != nullptr ? tree.indexOfTopLevelItem(item) : -1;
    const int to = up ? index - 1 : index + 1;
    if (index < 0 || to < 0 || to >= tree.topLevelItemCount()) {
        QApplication::beep();
        return nullptr;
    }
    const int itemData = DataOf(*item);
    // The delete comes before the insert, so `to` counts in the shortened tree. With A, B, C and B
    // current, down gives to = 2 and A, C, B, and up gives to = 0 and B, A, C.
    delete item;
    QTreeWidgetItem* created = NewItem(tree, to, itemData);
    tree.setCurrentItem(created);
    return created;
}

// Appends to the profile without clearing it; callers such as BuildProfiles empty it first.
bool QuestionTreeMoves::Build(const QTreeWidget& tree, CProfil& profile, bool withSeparators) const {
    bool anyQuestion = false;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        CQuestionEtendue* question = QuestionOf(*tree.topLevelItem(i));
        if (question == nullptr) {
            // Any item with no question, a separator or an index the context does not know,
            // becomes a separator here or is dropped.
            if (withSeparators)
                profile.AddSeparator();
            continue;
        }
        profile.Add(question);
        anyQuestion = true;
    }
    return anyQuestion;
}
