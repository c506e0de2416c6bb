/*
 * Edits the library's stop words in a dialog. The constructor reads the words into m_words, sorts
 * them in dictionary order and lists each one with its index in m_words as item data. OnAjouter
 * and OnEnlever, reached by the buttons or by the Insert and Delete keys, change only the list and
 * two pending vectors, m_added and m_removed. accept writes those pending changes, and exec
 * refuses to open when the read failed.
 */
#include "gui/openanswers/BibliothequeMotsOutilsDlg.h"

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/UserInterface.h"
#include "framework/WindowSize.h"
#include "openanswers/DictionaryOrder.h"
#include "openanswers/Tokenizer.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {
// Item role holding the word's index in m_words. The index stays valid because m_words only grows:
// removing an item leaves its word in place.
constexpr int kWordRole = Qt::UserRole;
// Typed words are cut to this many QString characters before folding.
constexpr int kMaximumLength = 50;

// Shows a warning only when a study context exists; without one the message is dropped.
void Tell(const Message& message) {
    if (CContexteEtude* context = GetContexte())
        context->GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}
} // namespace

CBibliothequeMotsOutilsDlg::CBibliothequeMotsOutilsDlg(SaisieMot askWord, Confirmation confirm, QWidget* parent)
    : QDialog(parent), m_askWord(std::move(askWord)), m_confirm(std::move(confirm)), m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("Bibliothèque des mots outils"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* add = new QPushButton(this);
    add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    add->setToolTip(QStringLiteral("Ajouter"));
    auto* remove = new QPushButton(this);
    remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    remove->setToolTip(QStringLiteral("Enlever"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Annuler"), QDialogButtonBox::RejectRole);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 3, 1);
    layout->addWidget(add, 0, 1);
    layout->addWidget(remove, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(add, &QPushButton::clicked, this, [this] { OnAjouter(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnEnlever(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CBibliothequeMotsOutilsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CBibliothequeMotsOutilsDlg::reject);

    // A read failure is kept in m_readError rather than shown here, so that exec can report it and
    // refuse to open.
    CDBQuestionnaire::LireMotsVides(m_words, &m_readError);
    // Stable, so words the dictionary order finds equal keep their read order.
    std::stable_sort(m_words.begin(), m_words.end(), DictionaryOrder::Avant);
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_words[i]), m_list);
        // Stores the index into m_words, not the row, because rows shift as words are inserted and
        // deleted.
        item->setData(kWordRole, static_cast<int>(i));
    }
    WindowSize::FitContentsToScreen(*this);
}

CBibliothequeMotsOutilsDlg::~CBibliothequeMotsOutilsDlg() = default;

void CBibliothequeMotsOutilsDlg::OnAjouter() {
    std::string typed;
    // Nothing is added when there is no callback or the prompt is cancelled.
    if (!m_askWord || !m_askWord(typed))
        return;
    // The word is cut to 50 characters, then folded by Tokenizer::ReplierTexte; a word that folds
    // to nothing is ignored.
    const std::string word = Tokenizer::ReplierTexte(QString::fromStdString(typed).left(kMaximumLength).toStdString());
    if (word.empty())
        return;
    // The first item not before the word: the word itself, or the place of a new one.
    int place = 0;
    // Linear scan that relies on the list staying sorted by DictionaryOrder::Avant. For example,
    // with the list [a, c] and the word b, place stops at 1.
    while (place < m_list->count() && DictionaryOrder::Avant(m_list->item(place)->text().toStdString(), word))
        ++place;
    QListWidgetItem* found = nullptr;
    // A word that Comparer finds equal to the item at place is already listed. It is only selected
    // and is not recorded again in m_added.
    if (place < m_list->count() && DictionaryOrder::Comparer(m_list->item(place)->text().toStdString(), word) == 0)
        found = m_list->item(place);
    if (found == nullptr) {
        // A new word goes to m_added and to the end of m_words, so its index is the last one.
        m_added.push_back(word);
        m_words.push_back(word);
        found = new QListWidgetItem(QString::fromStdString(word));
        found->setData(kWordRole, static_cast<int>(m_words.size() - 1));
        m_list->insertItem(place, found);
    }
    // Only the added or found word stays selected; it is made current without touching the
    // selection and is scrolled into view.
    m_list->clearSelection();
    found->setSelected(true);
    m_list->setCurrentItem(found, QItemSelectionModel::NoUpdate);
    m_list->scrollToItem(found);
}

void CBibliothequeMotsOutilsDlg::OnEnlever() {
    // Nothing happens without a selection, or when the confirmation callback is missing or
    // declines.
    if (m_list->selectedItems().isEmpty() || !m_confirm || !m_confirm())
        return;
    // Walks from the last row down, so deleting an item does not shift the rows still to visit.
    for (int i = m_list->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = m_list->item(i);
        if (!item->isSelected())
            continue;
        const std::string& word = m_words[static_cast<std::size_t>(item->data(kWordRole).toInt())];
        // A word added during this session is simply withdrawn from m_added; any other word is
        // recorded in m_removed.
        const auto added = std::find(m_added.begin(), m_added.end(), word);
        if (added != m_added.end())
            m_added.erase(added);
        else
            m_removed.push_back(word);
        // Deleting the item removes it from the list widget.
        delete item;
    }
}

// A library that cannot be written keeps the dialog open, the changes still to be written.
void CBibliothequeMotsOutilsDlg::accept() {
    Message error;
    // Passes only the pending additions and removals, not the whole list.
    if (!CDBQuestionnaire::SauverMotsVides(m_added, m_removed, &error)) {
        Tell(error);
        return;
    }
    QDialog::accept();
}

int CBibliothequeMotsOutilsDlg::exec() {
    // id 0 means the read succeeded. Otherwise the error is shown and Rejected is returned without
    // the dialog ever appearing.
    if (m_readError.id != 0) {
        Tell(m_readError);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CBibliothequeMotsOutilsDlg::keyPressEvent(QKeyEvent* event) {
    // Insert and Delete act like the add and remove buttons; other keys keep QDialog's handling,
    // such as Escape.
    if (event->key() == Qt::Key_Insert) {
        OnAjouter();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        OnEnlever();
        return;
    }
    QDialog::keyPressEvent(event);
}
