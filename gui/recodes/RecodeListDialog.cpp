/*
 * Holds the part of the recode dialogs that edit a numeric list of entries. The constructor takes
 * the working recode, and Build, called by the kind's constructor, lays out the widgets and reads
 * the answers once. The kind then loads its entries through OpenEntries or SetEntries. Each entry
 * carries its value, its origin (its place among the entries opened) and a row number stored on
 * its list item, so sorting, editing and redrawing always find the same entry. Every change
 * rebuilds the preview from a clone filled by the kind's FillRecode and Preview; accept fills
 * another clone, checks it, stores it and keeps it.
 */
#include "gui/recodes/RecodeListDialog.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "app/StringTable.h"
#include "framework/OkCancelButtons.h"
#include "framework/WindowSize.h"
#include "recodes/CorrespondanceModalites.h"
#include "recodes/RecodeChecks.h"
#include "recodes/RecodeValues.h"
#include "recodes/SuiviSelections.h"
#include "variables/EnregistrerRecodageEtVariables.h"
#include "variables/QuestionUsers.h"
#include "gui/recodes/StoredLabel.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

constexpr int kLabelLength = 50;
// The entry's number rides on its item, so that an entry is found again whatever its value.
constexpr int kRowRole = Qt::UserRole;

// The list of entries, which tells whether an entry is being edited.
class EntryTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // An editor is open, or the key that ends it is on its way.
    bool Editing() const { return state() == EditingState; }
};

QString TableText(int id) {
    return QString::fromStdString(StringTable::Text(id));
}

} // namespace

// m_ok stays null until Build runs, so the kind's constructor must call Build before the buttons
// are used.
RecodeListDialog::RecodeListDialog(CContexteEtude& context, CQuestionEtendue& question, CQuestionEtendue* edited,
                                   std::unique_ptr<CRecodage> fresh, const QString& title, QWidget* parent)
    : QDialog(parent), m_context(context), m_question(question), m_edited(edited),
      m_label(new QLineEdit(this)), m_unit(new QLineEdit(this)), m_entries(new EntryTree(this)),
      m_preview(new QTreeWidget(this)) {
    setWindowTitle(title);
    // An existing recode is edited on a clone, so the stored one is untouched until accept stores
    // a new one.
    if (edited != nullptr && edited->GetRecodage() != nullptr) {
        m_recode = CRecodage::Cloner(edited->GetRecodage());
    } else {
        // A new recode takes over `fresh` and points it at the recoded question by its code and
        // recode id.
        m_recode = std::move(fresh);
        m_recode->sourceQuestionCode = question.code;
        m_recode->sourceRecodeCode = question.recodeId;
    }
    StoredLabel::Show(*m_label, m_recode->label, kLabelLength);
    m_unit->setText(QString::fromStdString(m_recode->GetUnite()));
}

RecodeListDialog::~RecodeListDialog() = default;

void RecodeListDialog::Build(QLayout* options) {
    m_entries->setHeaderLabels({TableText(StringTable::kBornes)});
    m_entries->setRootIsDecorated(false);
    m_entries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only F2 and double-click open an editor; Insert and Delete reach the event filter installed
    // next.
    m_entries->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    m_entries->installEventFilter(this);
    m_preview->setHeaderLabels({TableText(StringTable::kIntervalles), TableText(StringTable::kEffectif)});
    m_preview->setRootIsDecorated(false);
    m_preview->setSelectionMode(QAbstractItemView::NoSelection);
    // The interval captions take the spare width, and the counts column is only as wide as its
    // numbers.
    m_preview->header()->setStretchLastSection(false);
    m_preview->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_preview->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_preview->setMinimumWidth(320);
    m_entries->setMinimumWidth(160);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Libellé :"), this), 0, 0);
    top->addWidget(m_label, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Unité :"), this), 1, 0);
    top->addWidget(m_unit, 1, 1);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_entries, 1);
    lists->addWidget(m_preview, 2);

    auto* buttons = NewOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &RecodeListDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &RecodeListDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(new QLabel(QStringLiteral("Inser : ajouter, Suppr : supprimer, F2 : modifier"), this));
    layout->addLayout(lists, 1);
    layout->addWidget(buttons);

    connect(m_entries, &QTreeWidget::itemChanged, this, &RecodeListDialog::OnEntryEdited);
    // textEdited fires on typing only, not on setText, so the flag marks a change made by the
    // user; editingFinished (Return or focus leaving) then refreshes the preview once per change
    // instead of on every key.
    connect(m_unit, &QLineEdit::textEdited, this, [this] { m_unitChanged = true; });
    connect(m_unit, &QLineEdit::editingFinished, this, [this] {
        if (!m_unitChanged)
            return;
        m_unitChanged = false;
        RefreshPreview();
    });

    // The answers are read once the widgets exist, because a failed read shows a warning over the
    // dialog.
    ReadAnswers();
    resize(640, 440);
    WindowSize::FitContentsToScreen(*this);
}

// A failed read is reported but does not stop the dialog: Prepare runs on whatever was read,
// possibly nothing, and m_answers starts as a copy that the kind may replace through
// SetSortedAnswers while m_prepared stays as read.
void RecodeListDialog::ReadAnswers() {
    std::vector<double> answers;
    std::string error;
    if (!RecodeValues::Read(m_context, m_question, answers, error))
        m_context.GetUserInterface().ShowMessage(Message::Text(error), UserInterface::Icon::Warning);
    m_prepared = RecodeValues::Prepare(answers);
    m_answers = m_prepared;
}

std::vector<double> RecodeListDialog::Entries() const {
    std::vector<double> values;
    for (const Entry& entry : m_values)
        values.push_back(entry.value);
    return values;
}

// Appends without sorting, so the caller sorts. Rows come from m_nextRow and are not handed out
// again, so a row names one entry even after deletions and inserts; the new row is returned.
int RecodeListDialog::AddEntry(double value, int origin) {
    m_values.push_back(Entry{value, origin, m_nextRow});
    return m_nextRow++;
}

// Equal entries keep their order: each stays the entry it was.
void RecodeListDialog::SortEntries() {
    // Example: 5 (row 0), 3 (row 1), 5 (row 2) become 3 (row 1), 5 (row 0), 5 (row 2).
    std::stable_sort(m_values.begin(), m_values.end(),
                     [](const Entry& left, const Entry& right) { return left.value < right.value; });
}

// Each origin is the index in the stored order before sorting: opened {10, 5} gives 5 (origin 1)
// then 10 (origin 0). m_opened is kept so SetEntries can match against it.
void RecodeListDialog::OpenEntries(const std::vector<double>& values) {
    m_opened = values;
    m_values.clear();
    for (std::size_t i = 0; i < values.size(); ++i)
        AddEntry(values[i], static_cast<int>(i));
    SortEntries();
    RefreshEntries();
}

// Each value takes the first opened entry equal to it that is not yet taken. Example: opened {5,
// 10, 10}, values {10, 2, 10, 10} sort to {2, 10, 10, 10} with origins -1, 1, 2, -1; the 5 is
// gone.
void RecodeListDialog::SetEntries(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<bool> taken(m_opened.size(), false);
    m_values.clear();
    for (const double value : values) {
        int origin = -1;
        for (std::size_t i = 0; i < m_opened.size() && origin < 0; ++i)
            if (!taken[i] && m_opened[i] == value) {
                taken[i] = true;
                origin = static_cast<int>(i);
            }
        AddEntry(value, origin);
    }
    RefreshEntries();
}

void RecodeListDialog::RefreshEntries() {
    ShowEntries();
    RefreshPreview();
}

void RecodeListDialog::ShowEntries() {
    // Clearing and adding items would emit itemChanged, which OnEntryEdited would take for a user
    // edit.
    const QSignalBlocker quiet(m_entries);
    m_entries->clear();
    for (const Entry& entry : m_values) {
        auto* item = new QTreeWidgetItem(m_entries, {EntryText(entry.value)});
        item->setData(0, kRowRole, entry.row);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
}

// Searches by row, not by position, because between an edit and the redraw the list order can
// differ from m_values. Null for a null item or a row no longer among the entries.
RecodeListDialog::Entry* RecodeListDialog::EntryOfRow(const QTreeWidgetItem* item) {
    if (item == nullptr)
        return nullptr;
    const int row = item->data(0, kRowRole).toInt();
    for (Entry& entry : m_values)
        if (entry.row == row)
            return &entry;
    return nullptr;
}

void RecodeListDialog::RefreshPreview() {
    // The preview is built on a clone carrying the typed unit, so the working recode changes only
    // on OK.
    std::unique_ptr<CRecodage> probe = CRecodage::Cloner(m_recode.get());
    probe->SetUnite(m_unit->text().toStdString());
    FillRecode(*probe);
    std::vector<std::string> captions;
    std::vector<long> counts;
    Preview(*probe, captions, counts);
    m_preview->clear();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        // A count list shorter than the captions shows 0 for the missing counts.
        const long count = i < counts.size() ? counts[i] : 0;
        auto* item = new QTreeWidgetItem(m_preview, {QString::fromStdString(captions[i]), QString::number(count)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// `value` starts as the old value, and a refused text leaves the entry as it was. The row is kept
// because SortEntries moves elements, so `entry` may then point at another entry.
void RecodeListDialog::OnEntryEdited(QTreeWidgetItem* item) {
    Entry* entry = EntryOfRow(item);
    if (entry == nullptr)
        return;
    const int row = entry->row;
    double value = entry->value;
    if (ReadEntry(item->text(0).trimmed(), value)) {
        entry->value = value;
        SortEntries();
        RefreshPreview();
    }
    // The editor still holds the item: the list takes its new order (and a refused text its
    // entry back) once the edit has ended.
    QMetaObject::invokeMethod(this, [this, row] { ShowEntriesAfterEdit(row); }, Qt::QueuedConnection);
}

// The edited entry is found again by its row and made current after the redraw.
void RecodeListDialog::ShowEntriesAfterEdit(int selectedRow) {
    // Tab ends one edit by opening the next: the list waits for that one too.
    if (static_cast<const EntryTree&>(*m_entries).Editing()) {
        // Single-shot and queued, so this runs once, after the next editor has fully closed, and
        // again for each further Tab.
        connect(m_entries->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this, selectedRow] { ShowEntriesAfterEdit(selectedRow); },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    ShowEntries();
    SelectRow(selectedRow);
}

// If no item has the row, for example after its entry was deleted, the current item stays as it
// was.
void RecodeListDialog::SelectRow(int row) {
    for (int i = 0; i < m_entries->topLevelItemCount(); ++i)
        if (m_entries->topLevelItem(i)->data(0, kRowRole).toInt() == row) {
            m_entries->setCurrentItem(m_entries->topLevelItem(i));
            return;
        }
}

// The new entry is worth 0 and has no origin. It is sorted into place, the list is redrawn, and it
// is then found by its row and opened for editing.
void RecodeListDialog::InsertEntry() {
    const int row = AddEntry(0.0, -1);
    SortEntries();
    RefreshEntries();
    SelectRow(row);
    if (QTreeWidgetItem* item = m_entries->currentItem())
        m_entries->editItem(item, 0);
}

// Survivors are taken in list order, each with its origin, so Correspondance still maps them; an
// item with no entry is dropped.
void RecodeListDialog::DeleteSelectedEntries() {
    std::vector<Entry> kept;
    for (int i = 0; i < m_entries->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_entries->topLevelItem(i);
        const Entry* entry = EntryOfRow(item);
        if (entry != nullptr && !item->isSelected())
            kept.push_back(*entry);
    }
    m_values = std::move(kept);
    RefreshEntries();
}

bool RecodeListDialog::eventFilter(QObject* watched, QEvent* event) {
    // While an entry is edited the keys go to its editor, not to the list.
    if (watched == m_entries && event->type() == QEvent::KeyPress) {
        // Other keys, such as F2 and the arrows, go on to the tree's own handling.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            InsertEntry();
            return true;
        }
        if (key == Qt::Key_Delete) {
            DeleteSelectedEntries();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecodeListDialog::Warn(const Message& message) const {
    m_context.GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

// The order is: entries, checked against the number of modalities the preview makes; then the
// label; then the confirmation of the question's users; then the store. Any refusal returns with
// the dialog open and m_recode unchanged.
void RecodeListDialog::accept() {
    UserInterface& ui = m_context.GetUserInterface();
    std::unique_ptr<CRecodage> filled = CRecodage::Cloner(m_recode.get());
    filled->SetUnite(m_unit->text().toStdString());
    FillRecode(*filled);
    std::vector<std::string> captions;
    std::vector<long> counts;
    Preview(*filled, captions, counts);
    if (const auto fault = RecodeChecks::CheckEntries(Entries(), static_cast<int>(captions.size()))) {
        ui.ShowMessage(fault->message, UserInterface::Icon::Warning);
        // A fault index outside the list selects nothing, but focus still goes to the list.
        if (fault->index >= 0 && fault->index < m_entries->topLevelItemCount())
            m_entries->setCurrentItem(m_entries->topLevelItem(fault->index));
        m_entries->setFocus();
        return;
    }
    const std::string label = m_label->text().trimmed().toStdString();
    if (const auto refused = RecodeChecks::CheckLabel(m_context, label, *filled)) {
        ui.ShowMessage(*refused, UserInterface::Icon::Warning);
        m_label->setFocus();
        return;
    }
    filled->label = label;
    if (!QuestionUsers::ConfirmerRecodage(m_context, label, *filled, m_edited))
        return;
    std::string error;
    // A source question and a correspondence are passed only when a recode is edited, and the
    // correspondence only when the edited question has a recode, telling the store where the old
    // modalities went.
    CQuestionEtendue* source = m_edited != nullptr ? &m_question : nullptr;
    std::optional<CorrespondanceModalites> correspondance;
    if (m_edited != nullptr && m_edited->GetRecodage() != nullptr)
        correspondance = Correspondance(*filled);
    SelectionsSuivies followed;
    if (!EnregistrerRecodageEtVariables(*filled, m_context, source, error,
                                        correspondance ? &*correspondance : nullptr, &followed)) {
        ui.ShowMessage(Message::Text(error), UserInterface::Icon::Error);
        return;
    }
    // The analyst is told which followed selections were carried along, only when there are some.
    if (!followed.Vide())
        ui.ShowMessage(MessageSelectionsSuivies(filled->label, followed), UserInterface::Icon::Information);
    // The stored clone replaces the working recode, so Recode() after OK gives what was stored,
    // with its key.
    m_recode = std::move(filled);
    QDialog::accept();
}

// Origins are listed in ascending entry order, with -1 for an entry added here. Requires m_edited
// to have a recode, which accept checks before calling.
CorrespondanceModalites RecodeListDialog::Correspondance(const CRecodage& filled) const {
    std::vector<int> origins;
    for (const Entry& entry : m_values)
        origins.push_back(entry.origin);
    return CorrespondanceModalites::EntreEntrees(*m_edited->GetRecodage(), filled, origins,
                                                 m_edited->hasNoAnswer != 0);
}
