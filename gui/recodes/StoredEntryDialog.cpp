#include "gui/recodes/StoredEntryDialog.h"

#include "app/ContexteEtude.h"
#include "app/Message.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The combo's line edit. When an edit ends (Return, the focus leaving) the combo makes current an
// entry whose text equals the name typed; that name is the one typed for the entry shown, not a
// choice of another: while an edit ends, a change of entry is no choice.
class TypedNameEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    bool Ending() const { return m_ending; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const EndingScope ending(m_ending);
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        const EndingScope ending(m_ending);
        QLineEdit::focusOutEvent(event);
    }

private:
    struct EndingScope {
        explicit EndingScope(bool& flag) : m_flag(flag) { m_flag = true; }
        ~EndingScope() { m_flag = false; }
        EndingScope(const EndingScope&) = delete;
        EndingScope& operator=(const EndingScope&) = delete;
        bool& m_flag;
    };
    bool m_ending = false;
};

} // namespace

StoredEntryDialog::StoredEntryDialog(CContexteEtude& context, std::int32_t idWithoutEntry, QWidget* parent)
    : QDialog(parent), m_context(context), m_names(new QComboBox(this)), m_idWithoutEntry(idWithoutEntry) {
    m_names->setEditable(true);
    m_names->setLineEdit(new TypedNameEdit(m_names));
}

std::int32_t StoredEntryDialog::IdAt(int index) const {
    return index >= 0 && index < m_names->count() ? m_names->itemData(index).toInt() : m_idWithoutEntry;
}

void StoredEntryDialog::SelectQuietly(int index) {
    const QSignalBlocker quiet(m_names);
    m_names->setCurrentIndex(index);
    m_current = index;
}

bool StoredEntryDialog::SettleChanges() {
    if (!m_modified)
        return true;
    switch (m_context.GetUserInterface().AskYesNoCancel(Message(StringTable::kSauvegarderModifications))) {
    case UserInterface::Reply::Cancel:
        return false;
    case UserInterface::Reply::Yes:
        return Enregistrer();
    case UserInterface::Reply::No:
        DropNewEntry();
        m_modified = false;
        return true;
    }
    return false;
}

void StoredEntryDialog::DropNewEntry() {
    if (m_current < 0 || IdAt(m_current) != kNotStored)
        return;
    const QSignalBlocker quiet(m_names);
    m_names->removeItem(m_current);
    m_current = -1;
}

void StoredEntryDialog::OnSelection(int index) {
    if (index == m_current)
        return;
    // The list shows the entry left until the changes are settled.
    SelectQuietly(m_current);
    m_names->lineEdit()->setText(QString::fromStdString(NomAffiche()));
    if (const auto* edit = dynamic_cast<const TypedNameEdit*>(m_names->lineEdit()); edit != nullptr && edit->Ending())
        return;
    const std::int32_t wanted = IdAt(index);
    if (!SettleChanges())
        return;
    // A new entry dropped was the last one: the entry wanted keeps its place.
    SelectQuietly(m_names->findData(wanted));
    Charger();
}

void StoredEntryDialog::OnSupprimer() {
    const std::int32_t id = IdAt(m_current);
    if (m_current < 0 || id == m_idWithoutEntry) {
        QApplication::beep();
        return;
    }
    if (!m_context.GetUserInterface().AskYesNo(Message(StringTable::kSupprimerEnregistrement)))
        return;
    std::string error;
    if (!Effacer(id, error)) {
        m_context.GetUserInterface().ShowMessage(Message::Text(error), UserInterface::Icon::Warning);
        return;
    }
    {
        const QSignalBlocker quiet(m_names);
        m_names->removeItem(m_current);
    }
    SelectQuietly(m_names->count() > 0 ? 0 : -1);
    Charger();
}
