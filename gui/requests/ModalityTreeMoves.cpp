/*
 * Keeps closed questions and copies of their modalities as items of Qt trees, and moves them
 * between the questionnaire tree and profile trees. Each item's data records which question or
 * modality copy it stands for. FillQuestionnaire lists the questions and loads their modalities
 * lazily, appending copies to m_modalities so that an item's data (minus the copy's index) stays
 * valid for the object's life. Every move deletes the source items and re-creates them in the
 * target through TargetQuestion and PlaceModality, so callers find items again by data rather than
 * by pointer. Build turns a tree into a profile, and Show does the reverse by moving a profile's
 * modalities out of the questionnaire.
 */
#include "gui/requests/ModalityTreeMoves.h"

#include "app/ContexteEtude.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "framework/MultiTree.h"
#include "tabulation/Profil.h"

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Role flagging a question item whose modalities were already loaded; LoadModalities reads it so
// that a line is filled at most once.
constexpr int kLoadedRole = Qt::UserRole + 1;
// Image indexes handed to m_icons.GetImage for modality and separator items.
constexpr int kModalityIcon = 10;
constexpr int kSeparatorIcon = 20;

} // namespace

ModalityTreeMoves::ModalityTreeMoves(CContexteEtude& context, const QTreeWidget& questionnaire, bool questionCaptions,
                                     int blankModalities, std::function<bool(const CQuestionEtendue&)> movable)
    : m_context(context), m_questionnaire(questionnaire), m_questionCaptions(questionCaptions),
      m_blankModalities(blankModalities), m_movable(std::move(movable)) {
    // The first m_blankModalities slots hold blank copies that ModalityOf refuses, so loaded
    // copies start at that index. With one blank, the first copy is index 1 with item data -1, and
    // no modality item gets data 0, the value MoveSelected uses for a whole line.
    for (int i = 0; i < m_blankModalities; ++i)
        m_modalities.push_back(std::make_unique<CModaliteEtendue>(&m_context));
}

ModalityTreeMoves::~ModalityTreeMoves() = default;

int ModalityTreeMoves::DataOf(const QTreeWidgetItem& item) {
    // Question items hold the survey index (kSeparator for a separator line); modality items hold
    // minus their copy index.
    return item.data(0, Qt::UserRole).toInt();
}

bool ModalityTreeMoves::IsModalityItem(const QTreeWidgetItem& item) {
    // The trees are two levels deep, so any item with a parent is a modality.
    return item.parent() != nullptr;
}

QTreeWidgetItem* ModalityTreeMoves::RootWithData(const QTreeWidget& tree, int itemData) {
    // Linear scan of the top level; the first match wins, and null means no line carries that
    // data.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (DataOf(*tree.topLevelItem(i)) == itemData)
            return tree.topLevelItem(i);
    return nullptr;
}

// ---- Items ------------------------------------------------------------------------------------

void ModalityTreeMoves::FillQuestionnaire(QTreeWidget& questionnaire,
                                          const std::function<bool(const CQuestionEtendue&)>& offered) {
    for (int i = 0; i < m_context.DonnerNbreQuestions(); ++i) {
        const CQuestionEtendue* question = m_context.DonnerQuestion(i);
        // Only closed questions that pass `offered` get a line; a null question is skipped too.
        if (question == nullptr || !question->EstFermee() || !offered(*question))
            continue;
        QTreeWidgetItem* item = NewQuestionItem(*questionnaire.invisibleRootItem(), -1, i);
        // Overrides the loaded flag that NewQuestionItem sets. ShowIndicator draws the expand
        // arrow before any child exists, so the user can open the line.
        item->setData(0, kLoadedRole, false);
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // Modalities load on the first expansion of a root line. The connection's context is the tree,
    // so it ends with the tree, while the lambda uses this object.
    QObject::connect(&questionnaire, &QTreeWidget::itemExpanded, &questionnaire, [this](QTreeWidgetItem* item) {
        if (item->parent() == nullptr)
            LoadModalities(*item);
    });
}

QTreeWidgetItem* ModalityTreeMoves::NewQuestionItem(QTreeWidgetItem& holder, int position, int questionIndex) const {
    auto* item = new QTreeWidgetItem();
    item->setData(0, Qt::UserRole, questionIndex);
    // New lines start as loaded because outside FillQuestionnaire their modalities are placed
    // explicitly, and a line re-created in the questionnaire must not fetch a second set of copies
    // when expanded.
    item->setData(0, kLoadedRole, true);
    if (const CQuestionEtendue* question = m_context.DonnerQuestion(questionIndex)) {
        // With a null question the item is still inserted, carrying only its data.
        item->setText(0, QString::fromStdString(m_questionCaptions ? question->GetCaption() : question->name));
        item->setToolTip(0, QString::fromStdString(question->GetCaption()));
        item->setIcon(0, m_icons.GetImage(CUtilArbre::GetImageQuestion(*question)));
    }
    // A negative or too large position appends; insertChild takes positions 0..childCount.
    if (position < 0 || position > holder.childCount())
        holder.addChild(item);
    else
        holder.insertChild(position, item);
    return item;
}

QTreeWidgetItem* ModalityTreeMoves::NewModalityItem(QTreeWidgetItem& holder, int position, int modalityIndex) const {
    auto* item = new QTreeWidgetItem();
    // Negated so that modality data stays apart from question data; copy index 3 is stored as -3.
    item->setData(0, Qt::UserRole, -modalityIndex);
    item->setIcon(0, m_icons.GetImage(kModalityIcon));
    if (position < 0 || position > holder.childCount())
        holder.addChild(item);
    else
        holder.insertChild(position, item);
    // Styled after insertion because StyleModalityItem takes its font from item.treeWidget(),
    // which is set only once the item hangs in a tree.
    StyleModalityItem(*item);
    return item;
}

void ModalityTreeMoves::StyleModalityItem(QTreeWidgetItem& item) const {
    const CModaliteEtendue* modality = ModalityOf(item);
    // Blank-slot or out-of-range data leaves the item unstyled and without text.
    if (modality == nullptr)
        return;
    item.setText(0, QString::fromStdString(modality->GetShortCaption()));
    // Starts from the tree's font so that only the option flags differ from neighbouring lines.
    QFont font = item.treeWidget() != nullptr ? item.treeWidget()->font() : QFont();
    font.setBold(modality->displayOptions[0]);
    font.setItalic(modality->displayOptions[1]);
    font.setUnderline(modality->displayOptions[2]);
    item.setFont(0, font);
    item.setBackground(0, modality->displayOptions[3] ? QBrush(QColor(192, 192, 192)) : QBrush());
}

CQuestionEtendue* ModalityTreeMoves::QuestionOf(const QTreeWidgetItem& item) const {
    // A modality item answers its parent line's question.
    const QTreeWidgetItem& line = item.parent() != nullptr ? *item.parent() : item;
    const int itemData = DataOf(line);
    // Negative data, as on a separator, gives null.
    return itemData >= 0 ? m_context.DonnerQuestion(itemData) : nullptr;
}

CModaliteEtendue* ModalityTreeMoves::ModalityOf(const QTreeWidgetItem& item) const {
    if (!IsModalityItem(item))
        return nullptr;
    const int index = -DataOf(item);
    // Only indexes of loaded copies count. With 1 blank and 5 entries, data -3 gives copy 3, while
    // data 0 or -5 gives null.
    return index >= m_blankModalities && index < static_cast<int>(m_modalities.size())
               ? m_modalities[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void ModalityTreeMoves::LoadModalities(QTreeWidgetItem& questionItem) {
    if (questionItem.data(0, kLoadedRole).toBool())
        return;
    // Marked before the question is checked, so a line without a question is not retried on every
    // expansion.
    questionItem.setData(0, kLoadedRole, true);
    // Now that children exist, a question without modalities loses its arrow.
    questionItem.setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    CQuestionEtendue* question = QuestionOf(questionItem);
    if (question == nullptr)
        return;
    std::vector<std::unique_ptr<CModaliteEtendue>> copies;
    question->DonnerModalites(copies, false);
    for (auto& copy : copies) {
        // Copies are appended and never reused, so indexes only grow and earlier item data stays
        // valid.
        const int index = static_cast<int>(m_modalities.size());
        m_modalities.push_back(std::move(copy));
        NewModalityItem(questionItem, -1, index);
    }
}

// ---- Moves ------------------------------------------------------------------------------------

QTreeWidgetItem& ModalityTreeMoves::TargetQuestion(QTreeWidget& target, int questionData) {
    // Reusing an existing line merges modalities of one question that arrive in several moves.
    if (QTreeWidgetItem* existing = RootWithData(target, questionData))
        return *existing;
    int position = -1;
    if (&target == &m_questionnaire) {
        // Back in its questionnaire place.
        position = 0;
        for (int i = 0; i < target.topLevelItemCount(); ++i)
            if (DataOf(*target.topLevelItem(i)) < questionData)
                position = i + 1;
    }
    QTreeWidgetItem* item = NewQuestionItem(*target.invisibleRootItem(), position, questionData);
    // Elsewhere the line is appended and opened so that its modalities show.
    if (&target != &m_questionnaire)
        item->setExpanded(true);
    return *item;
}

QTreeWidgetItem* ModalityTreeMoves::PlaceModality(QTreeWidgetItem& targetQuestion, int modalityIndex, bool back) {
    int position = -1;
    if (back) {
        // Back in the question's order.
        position = 0;
        // Copies of a question were appended in its order, so the modality goes after the last
        // child whose index is at most its own. Children 3, 4, 7 and index 5 give position 2.
        for (int i = 0; i < targetQuestion.childCount(); ++i)
            if (-DataOf(*targetQuestion.child(i)) <= modalityIndex)
                position = i + 1;
    }
    QTreeWidgetItem* item = NewModalityItem(targetQuestion, position, modalityIndex);
    // Lines outside the questionnaire are opened to show the modality just added.
    if (!back)
        targetQuestion.setExpanded(true);
    return item;
}

QTreeWidgetItem* ModalityTreeMoves::MoveQuestion(QTreeWidgetItem* item, QTreeWidget& source, QTreeWidget& target,
                                                 std::vector<int>& moved) {
    const int itemData = DataOf(*item);
    // Separators are not rebuilt in the target; the item is just deleted.
    if (itemData == kSeparator) {
        delete item;
        return nullptr;
    }
    const CQuestionEtendue* question = QuestionOf(*item);
    if (question == nullptr)
        return nullptr;
    // The others are first gathered by data, and each is found again just before its move, since
    // every move deletes a source line. Ones already in `moved` are skipped, and the last target
    // line moved is answered, or null when none moved.
    if (!m_movable(*question)) {
        // The questions that can move, of the same code and recode, move in its place.
        std::vector<int> others;
        for (int i = 0; i < source.topLevelItemCount(); ++i) {
            const QTreeWidgetItem& root = *source.topLevelItem(i);
            const CQuestionEtendue* other = QuestionOf(root);
            if (other != nullptr && other->code == question->code && other->recodeId == question->recodeId &&
                m_movable(*other))
                others.push_back(DataOf(root));
        }
        QTreeWidgetItem* last = nullptr;
        for (int other : others)
            if (std::find(moved.begin(), moved.end(), other) == moved.end())
                if (QTreeWidgetItem* root = RootWithData(source, other))
                    last = MoveQuestion(root, source, target, moved);
        return last;
    }
    // From the questionnaire, all the question's modalities are loaded first so the whole question
    // moves, even if its line was never opened.
    if (&source == &m_questionnaire)
        LoadModalities(*item);
    const bool back = &target == &m_questionnaire;
    QTreeWidgetItem& targetQuestion = TargetQuestion(target, itemData);
    // Child data is negated back into copy indexes for PlaceModality.
    for (int i = 0; i < item->childCount(); ++i)
        PlaceModality(targetQuestion, -DataOf(*item->child(i)), back);
    moved.push_back(itemData);
    // Deleting the source line also deletes its old modality items; the copies stay in
    // m_modalities.
    delete item;
    return &targetQuestion;
}

QTreeWidgetItem* ModalityTreeMoves::MoveModality(QTreeWidgetItem* item, QTreeWidget& target) {
    QTreeWidgetItem* line = item->parent();
    const CQuestionEtendue* question = QuestionOf(*item);
    // A root item has no parent, so only modalities of movable questions move; otherwise the
    // answer is null and nothing changes.
    if (line == nullptr || question == nullptr || !m_movable(*question))
        return nullptr;
    const bool back = &target == &m_questionnaire;
    // The target line is found or made from the source line's question index.
    QTreeWidgetItem& targetQuestion = TargetQuestion(target, DataOf(*line));
    QTreeWidgetItem* placed = PlaceModality(targetQuestion, -DataOf(*item), back);
    delete item;
    // A line left without modalities is deleted, in the questionnaire too; TargetQuestion makes it
    // again when a modality comes back.
    if (line->childCount() == 0)
        delete line;
    return placed;
}

QTreeWidgetItem* ModalityTreeMoves::MoveItem(QTreeWidgetItem* item, QTreeWidget& source, QTreeWidget& target) {
    if (IsModalityItem(*item))
        return MoveModality(item, target);
    // Each call starts its own record of lines moved.
    std::vector<int> moved;
    return MoveQuestion(item, source, target, moved);
}

void ModalityTreeMoves::ShowMoved(CMultiTree& tree, QTreeWidgetItem& item) {
    tree.SetItemState(&item, CMultiTree::kSelected, CMultiTree::kSelected);
    tree.scrollToItem(&item);
}

bool ModalityTreeMoves::MoveSelected(CMultiTree& source, CMultiTree& target) {
    // An item taken for the transfer: its line's data, and its modality's (0 for the line itself).
    struct Taken {
        int line;
        int modality;
    };
    std::vector<Taken> taken;
    // Separators are not found by their data, but no move rebuilds them: they go as they are.
    std::vector<QTreeWidgetItem*> separators;
    // Items are recorded by data, not by pointer, because moves delete source items and even other
    // lines moved in place of a question. A modality whose line was already recorded whole is not
    // recorded again.
    for (QTreeWidgetItem* item = source.GetFirstSelectedItem(); item != nullptr; item = source.GetNextSelectedItem(item)) {
        if (!IsModalityItem(*item)) {
            if (DataOf(*item) == kSeparator)
                separators.push_back(item);
            else
                taken.push_back({DataOf(*item), 0});
            continue;
        }
        const int line = DataOf(*item->parent());
        const bool lineTaken =
            std::any_of(taken.begin(), taken.end(), [line](const Taken& t) { return t.line == line && t.modality == 0; });
        if (!lineTaken)
            taken.push_back({line, DataOf(*item)});
    }
    // Answers false when nothing was highlighted, and the selections are left untouched then.
    if (taken.empty() && separators.empty())
        return false;
    // Both trees are cleared first so that only the items moved by this call end up highlighted.
    source.SelectAll(false);
    target.SelectAll(false);
    for (QTreeWidgetItem* separator : separators)
        delete separator;
    std::vector<int> moved;
    for (const Taken& t : taken) {
        QTreeWidgetItem* line = RootWithData(source, t.line);
        if (line == nullptr)
            continue;
        if (t.modality == 0) {
            // Skipped when an earlier move already took this line in place of another.
            if (std::find(moved.begin(), moved.end(), t.line) != moved.end())
                continue;
            // Every line moved: the one asked for, or the lines that move in its place.
            const std::size_t before = moved.size();
            MoveQuestion(line, source, target, moved);
            // Every line appended to `moved` by this move is highlighted, including lines moved in
            // place of a non-movable one.
            for (std::size_t i = before; i < moved.size(); ++i)
                if (QTreeWidgetItem* placed = RootWithData(target, moved[i]))
                    ShowMoved(target, *placed);
            continue;
        }
        // t.modality is the item's own data, so the child is matched by it in the line as it
        // stands now; a line already emptied is gone and was skipped above.
        for (int i = 0; i < line->childCount(); ++i)
            if (DataOf(*line->child(i)) == t.modality) {
                if (QTreeWidgetItem* placed = MoveModality(line->child(i), target))
                    ShowMoved(target, *placed);
                break;
            }
    }
    return true;
}

void ModalityTreeMoves::MoveEverything(QTreeWidget& source, QTreeWidget& target) {
    std::vector<int> moved;
    // Into the questionnaire, the first top-level line is taken until the source is empty; every
    // branch deletes that line, so the loop ends.
    if (&target == &m_questionnaire) {
        while (source.topLevelItemCount() > 0) {
            QTreeWidgetItem* line = source.topLevelItem(0);
            const CQuestionEtendue* question = QuestionOf(*line);
            if (DataOf(*line) == kSeparator || question == nullptr || !m_movable(*question)) {
                // A line that can no longer move goes back as it is.
                if (DataOf(*line) != kSeparator) {
                    QTreeWidgetItem& back = TargetQuestion(target, DataOf(*line));
                    for (int i = 0; i < line->childCount(); ++i)
                        PlaceModality(back, -DataOf(*line->child(i)), true);
                }
                delete line;
                continue;
            }
            MoveQuestion(line, source, target, moved);
        }
        return;
    }
    // Out of the questionnaire, the lines' data is taken first and each line is found again, since
    // moves delete lines; non-movable lines and separators stay in the source.
    std::vector<int> lines;
    for (int i = 0; i < source.topLevelItemCount(); ++i)
        lines.push_back(DataOf(*source.topLevelItem(i)));
    for (int itemData : lines) {
        QTreeWidgetItem* line = RootWithData(source, itemData);
        const CQuestionEtendue* question = line != nullptr ? QuestionOf(*line) : nullptr;
        if (question != nullptr && m_movable(*question))
            MoveQuestion(line, source, target, moved);
    }
}

QTreeWidgetItem* ModalityTreeMoves::MoveLine(QTreeWidget& tree, bool up) {
    QTreeWidgetItem* item = tree.currentItem();
    // Beeps and answers null when nothing is current.
    if (item == nullptr) {
        QApplication::beep();
        return nullptr;
    }
    QTreeWidgetItem& holder = item->parent() != nullptr ? *item->parent() : *tree.invisibleRootItem();
    const int index = holder.indexOfChild(item);
    const int to = up ? index - 1 : index + 1;
    // The neighbour must exist among the same holder's children, so an item never leaves its line
    // or its tree level.
    if (to < 0 || to >= holder.childCount()) {
        QApplication::beep();
        return nullptr;
    }
    if (IsModalityItem(*item)) {
        const int itemData = DataOf(*item);
        // Deleting, then inserting at `to`, gives the swap: children A, B, C with B moving down
        // (to 2) become A, C and then A, C, B.
        delete item;
        return NewModalityItem(holder, to, -itemData);
    }
    std::vector<int> itemData;
    std::vector<int> depths;
    // A line is saved as the data and depths of its subtree, deleted, and rebuilt after the item
    // now at to-1. Lines A, B, C with B moving down give `after` C; moving up to 0 gives a null
    // `after`.
    CUtilArbre::CollecterSousArbreSansTexte(*item, itemData, depths);
    delete item;
    QTreeWidgetItem* after = to > 0 ? holder.child(to - 1) : nullptr;
    return CUtilArbre::InsererSousArbreSansTexte(tree, nullptr, after, itemData, depths, 1,
                                                 [this](QTreeWidgetItem& created) {
                                                     if (created.parent() == nullptr && DataOf(created) == kSeparator) {
                                                         created.setText(0, QStringLiteral("-"));
                                                         created.setIcon(0, m_icons.GetImage(kSeparatorIcon));
                                                     } else if (created.parent() == nullptr) {
                                                         if (const CQuestionEtendue* q = QuestionOf(created)) {
                                                             created.setText(0, QString::fromStdString(
                                                                                    m_questionCaptions ? q->GetCaption() : q->name));
                                                             created.setIcon(0, m_icons.GetImage(CUtilArbre::GetImageQuestion(*q)));
                                                         }
                                                     } else {
                                                         created.setIcon(0, m_icons.GetImage(kModalityIcon));
                                                         StyleModalityItem(created);
                                                     }
                                                 });
}

// ---- The profile and the trees ------------------------------------------------------------

bool ModalityTreeMoves::Build(const QTreeWidget& tree, CProfil& profile, bool withSeparators) const {
    bool anyQuestion = false;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem& line = *tree.topLevelItem(i);
        CQuestionEtendue* question = QuestionOf(line);
        // A line without a question counts as a separator.
        if (DataOf(line) == kSeparator || question == nullptr) {
            if (withSeparators)
                profile.AddSeparator();
            continue;
        }
        std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
        // Each modality goes as a fresh copy, and children on blank slots are left out; a line
        // with no modality is still added.
        for (int m = 0; m < line.childCount(); ++m)
            if (const CModaliteEtendue* modality = ModalityOf(*line.child(m)))
                modalities.push_back(std::make_unique<CModaliteEtendue>(*modality));
        profile.Add(question, modalities);
        anyQuestion = true;
    }
    return anyQuestion;
}

void ModalityTreeMoves::Show(const CProfil& profile, QTreeWidget& tree, bool assign,
                             const std::function<void()>& separator) {
    for (int i = 0; i < profile.GetCount(); ++i) {
        const CSousProfil* line = profile.GetSousProfil(i);
        // A null sub-profile is handled as a separator.
        if (line == nullptr || line->IsSeparator()) {
            if (separator)
                separator();
            continue;
        }
        int index = -1;
        // Questions the context cannot find, or that cannot move, are skipped.
        if (!m_context.TrouverIndexQuestion(line->GetQuestion(), index) || !m_movable(*line->GetQuestion()))
            continue;
        // Skipped when the questionnaire has no line for the question, as for a question not
        // offered or one whose modalities have all left.
        QTreeWidgetItem* questionItem = RootWithData(m_questionnaire, index);
        if (questionItem == nullptr)
            continue;
        // Loaded here because the modalities to move may never have been shown.
        LoadModalities(*questionItem);
        for (const auto& wanted : line->Modalites()) {
            for (int m = 0; m < questionItem->childCount(); ++m) {
                CModaliteEtendue* modality = ModalityOf(*questionItem->child(m));
                // Matched by code, from the first child on. The copy takes the profile's values
                // before the move, so the new item is styled from them.
                if (modality != nullptr && modality->code == wanted->code) {
                    if (assign)
                        *modality = *wanted;
                    else
                        modality->CopierExtension(*wanted);
                    // MoveModality deletes a line it empties, so the pointer is dropped and the
                    // rest of this sub-profile is skipped.
                    const bool last = questionItem->childCount() == 1;
                    MoveModality(questionItem->child(m), tree);
                    if (last)
                        questionItem = nullptr;
                    // The search restarts from the first child for the next wanted modality, since
                    // the children have shifted.
                    break;
                }
            }
            if (questionItem == nullptr)
                break;
        }
    }
}
