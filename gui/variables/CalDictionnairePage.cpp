/*
 * Edits a dictionary-kind variable: an open question chosen in a picker, and an ordered list of
 * named items, each with the words typed in the lower editor. Each tree item holds in Qt::UserRole
 * an index into m_lists, the vector of word texts. Moving a row does not touch m_lists, and
 * deleting one leaves its entry in place, so the indexes held by the other items stay valid.
 * Charger splits the stored captions and lists on "|" and rebuilds both, Verifier checks them, and
 * DonnerParties writes them back in row order. Signal blockers stop the page's own changes to the
 * tree and editor from reaching OnRenamed and OnWordsEdited.
 */
#include "gui/variables/CalDictionnairePage.h"

#include "app/ContexteEtude.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "gui/requests/SelQuestionDlg.h"
#include "platform/questionnaire/StaticTools.h"
#include "variables/ConstructionVariable.h"
#include "variables/VariableCalculee.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

// Kept beside Qt::UserRole, which holds the index in m_lists. OnRenamed puts this label back when
// a new one is refused.
constexpr int kNameRole = Qt::UserRole + 1; // the last accepted label of an item

// Cuts text at each '|' through CStaticTools::LireChaineSeparateurString. Charger cuts both the
// captions and the lists with it, so the i-th caption pairs with the i-th list.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, '|', items);
    return items;
}

// A null pointer counts as not open, so callers can pass a dialog's or a definition's pointer
// straight in.
bool IsOpen(const CQuestionEtendue* question) {
    return question != nullptr && question->EstOuverte();
}

} // namespace

CCalDictionnairePage::CCalDictionnairePage(CContexteEtude& context, QWidget* parent)
    : CPanneauVariable(parent), m_context(context), m_caption(new QLabel(this)),
      m_pick(new QPushButton(QStringLiteral("..."), this)), m_tree(new QTreeWidget(this)),
      m_add(new QPushButton(QStringLiteral("A&jouter"), this)),
      m_remove(new QPushButton(QStringLiteral("&Supprimer"), this)),
      m_down(new QPushButton(QStringLiteral("&Descendre"), this)), m_up(new QPushButton(QStringLiteral("&Monter"), this)),
      m_words(new QPlainTextEdit(this)) {
    // Builds three parts: the question row, the item tree with its side buttons, and the word
    // editor. The editor starts disabled and OnSelection enables it once an item is current.
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setMinimumWidth(200);
    auto* question = new QHBoxLayout();
    question->addWidget(new QLabel(QStringLiteral("Question :"), this));
    question->addWidget(m_caption, 1);
    question->addWidget(m_pick);

    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    // Items are renamed in place, with the platform edit key or a click on the selected item. Each
    // commit comes back through itemChanged into OnRenamed.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Lets eventFilter turn Insert, Delete and Alt+Up/Down on the tree into add, remove and move.
    m_tree->installEventFilter(this);
    auto* side = new QVBoxLayout();
    for (QPushButton* button : {m_add, m_remove, m_up, m_down})
        side->addWidget(button);
    side->addStretch(1);
    auto* middle = new QHBoxLayout();
    middle->addWidget(m_tree, 1);
    middle->addLayout(side);

    auto* wordsCaption =
        new QLabel(QStringLiteral("Liste des mots (séparés par des espaces) et des segments entre guillemets :"), this);
    wordsCaption->setWordWrap(true);
    wordsCaption->setBuddy(m_words);
    m_words->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(question);
    layout->addLayout(middle, 2);
    layout->addWidget(wordsCaption);
    layout->addWidget(m_words, 1);

    connect(m_pick, &QPushButton::clicked, this, &CCalDictionnairePage::OnChoisir);
    connect(m_add, &QPushButton::clicked, this, &CCalDictionnairePage::Ajouter);
    connect(m_remove, &QPushButton::clicked, this, &CCalDictionnairePage::Supprimer);
    // Up moves the current row one place towards the top (-1), down one place towards the bottom
    // (+1).
    connect(m_up, &QPushButton::clicked, this, [this] { Deplacer(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Deplacer(1); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CCalDictionnairePage::OnSelection);
    connect(m_tree, &QTreeWidget::itemChanged, this, &CCalDictionnairePage::OnRenamed);
    connect(m_words, &QPlainTextEdit::textChanged, this, &CCalDictionnairePage::OnWordsEdited);
}

void CCalDictionnairePage::OnChoisir() {
    // The picker lists open questions and starts on the current one.
    CSelQuestionDlg picker(CSelQuestionDlg::kOuvertes, m_question, this);
    if (picker.exec() == QDialog::Accepted)
        ChoisirQuestion(picker.GetQuestion());
}

void CCalDictionnairePage::ChoisirQuestion(CQuestionEtendue* question) {
    // A null or not-open question keeps the current choice and caption unchanged.
    if (!IsOpen(question))
        return;
    m_question = question;
    m_caption->setText(QString::fromStdString(question->GetCaption()));
}

QTreeWidgetItem* CCalDictionnairePage::AddItem(const QString& caption, int list) {
    // setData on an item emits itemChanged. The blocker keeps these calls from reaching OnRenamed,
    // which would check the label before kNameRole is set.
    const QSignalBlocker quiet(m_tree);
    auto* item = new QTreeWidgetItem(m_tree, {caption});
    item->setData(0, Qt::UserRole, list);
    item->setData(0, kNameRole, caption);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

QString& CCalDictionnairePage::ListOf(const QTreeWidgetItem& item) {
    // Returns a reference into m_lists, so assigning through it, as OnWordsEdited does, changes
    // the stored words.
    return m_lists[item.data(0, Qt::UserRole).toInt()];
}

void CCalDictionnairePage::Ajouter() {
    // m_created only grows. After three additions and a deletion, the next caption still carries
    // 4. The new item gets a fresh index at the end of m_lists.
    ++m_created;
    m_lists.append(QString());
    const QString caption = QString::fromStdString(StringTable::Format(Message(StringTable::kSousTotal, {std::to_string(m_created)})));
    // Making the new item current fires currentItemChanged, so OnSelection shows its empty list.
    m_tree->setCurrentItem(AddItem(caption, static_cast<int>(m_lists.size()) - 1));
}

void CCalDictionnairePage::Supprimer() {
    // With no current item this only beeps. The m_lists entry of the deleted item stays, which
    // keeps other items' indexes valid.
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr) {
        QApplication::beep();
        return;
    }
    delete item;
    // Called directly so that the editor follows the item that is now current, or is emptied and
    // disabled when none is left.
    OnSelection();
}

void CCalDictionnairePage::Deplacer(int step) {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr)
        return;
    const int index = m_tree->indexOfTopLevelItem(item);
    const int target = index + step;
    // A move past either end does nothing. For example, Up on row 0 gives target -1.
    if (target < 0 || target >= m_tree->topLevelItemCount())
        return;
    // Blocks currentItemChanged while the item is taken out and put back, so OnSelection never
    // sees an intermediate current item. The item's words need no move, since its index travels
    // with it.
    const QSignalBlocker quiet(m_tree);
    m_tree->takeTopLevelItem(index);
    m_tree->insertTopLevelItem(target, item);
    m_tree->setCurrentItem(item);
}

void CCalDictionnairePage::OnSelection() {
    const QTreeWidgetItem* item = m_tree->currentItem();
    // Keeps the text loaded here from firing textChanged into OnWordsEdited.
    const QSignalBlocker quiet(m_words);
    m_words->setEnabled(item != nullptr);
    m_words->setPlainText(item != nullptr ? ListOf(*item) : QString());
}

void CCalDictionnairePage::OnWordsEdited() {
    // Each keystroke stores the whole editor text in the current item's list. With no current item
    // the edit is dropped.
    if (const QTreeWidgetItem* item = m_tree->currentItem())
        ListOf(*item) = m_words->toPlainText();
}

// An empty label, or one holding the separator of the stored captions, is refused: the item
// keeps its label.
void CCalDictionnairePage::OnRenamed(QTreeWidgetItem* item, int /*column*/) {
    // The label is trimmed, so " Total " is stored as "Total". The blocker is needed because the
    // setText and setData below emit itemChanged again, which would re-enter this handler.
    const QString name = item->text(0).trimmed();
    const QSignalBlocker quiet(m_tree);
    const Message refused = name.isEmpty() ? Message()
                                           : CVariableCalculee::VerifierLibelle(CVariableCalculee::kDictionnaire,
                                                                                name.toStdString());
    // A non-zero message id means VerifierLibelle refused the label for the dictionary kind. In
    // either refusal the text from kNameRole is restored.
    if (name.isEmpty() || refused.id != 0) {
        item->setText(0, item->data(0, kNameRole).toString());
        if (refused.id != 0)
            m_context.GetUserInterface().ShowMessage(refused, UserInterface::Icon::Warning);
        else
            QApplication::beep();
        return;
    }
    // The trimmed text replaces what was typed and becomes the label to restore after the next
    // refusal.
    item->setText(0, name);
    item->setData(0, kNameRole, name);
}

void CCalDictionnairePage::Charger(const CQuestionCalculee& definition) {
    // Cleared first because ChoisirQuestion keeps the current question when given a null or
    // non-open one. Without this, such a definition would show the previous question.
    m_question = nullptr;
    m_caption->clear();
    ChoisirQuestion(definition.source1);
    m_tree->clear();
    m_lists.clear();
    const std::vector<std::string> captions = Split(definition.themes);
    const std::vector<std::string> lists = Split(definition.definition);
    // The captions set the count. With three captions and two lists, the third item gets an empty
    // list, and lists past the last caption are dropped. Item i holds index i.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        m_lists.append(i < lists.size() ? QString::fromStdString(lists[i]) : QString());
        AddItem(QString::fromStdString(captions[i]), static_cast<int>(i));
    }
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Called even when setCurrentItem fired it, so the editor is emptied and disabled when there
    // are no items.
    OnSelection();
}

bool CCalDictionnairePage::Verifier() {
    UserInterface& ui = m_context.GetUserInterface();
    // Checks run in order: an open question, then at least one item, then each item's words. The
    // first fault stops the check.
    if (!IsOpen(m_question)) {
        ui.ShowMessage(Message(StringTable::kSelectionnerQuestionAutorisee), UserInterface::Icon::Warning);
        return false;
    }
    if (m_tree->topLevelItemCount() == 0) {
        ui.ShowMessage(Message(StringTable::kCreerAuMoinsUnItem), UserInterface::Icon::Warning);
        return false;
    }
    // The lists are stored one after the other, each ended by "|": one holding it would be cut.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        const QString& words = ListOf(*item);
        const bool empty = words.trimmed().isEmpty();
        // Words that are only spaces count as empty. The faulty item becomes current, which loads
        // its words, and the focus moves to them.
        if (empty || words.contains(QLatin1Char('|'))) {
            m_tree->setCurrentItem(item);
            ui.ShowMessage(Message(empty ? StringTable::kEntrerListeMots : StringTable::kLibelleSansBarre),
                           UserInterface::Icon::Warning);
            m_words->setFocus();
            return false;
        }
    }
    return true;
}

void CCalDictionnairePage::DonnerParties(PartiesVariable& parts) const {
    parts.source1 = m_question;
    parts.themes.clear();
    parts.definition.clear();
    // Writes in row order, not m_lists order, so after a move the pieces follow the rows shown,
    // and entries left by deleted items are skipped. Items "A" with "x y" and "B" with "z" give
    // themes "A|B|" and definition "x y|z|".
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_tree->topLevelItem(i);
        parts.themes += item->text(0).toStdString() + "|";
        parts.definition += m_lists[item->data(0, Qt::UserRole).toInt()].toStdString() + "|";
    }
}

bool CCalDictionnairePage::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the tree are taken. A handled key returns true so the tree does not act
    // on it too. Up and Down without Alt still move the current row as usual.
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = (key->modifiers() & Qt::AltModifier) != 0;
        if (key->key() == Qt::Key_Insert) {
            Ajouter();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            Supprimer();
            return true;
        }
        if (alt && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Deplacer(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return CPanneauVariable::eventFilter(watched, event);
}
