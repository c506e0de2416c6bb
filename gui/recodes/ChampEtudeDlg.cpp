/*
 * Implements the study field dialog: a list of the survey's stored fields, the name, description
 * and formula of the one shown, four condition slots joined by three ET/OU pairs, and buttons to
 * add, delete and copy. The entry shown is held as a working copy (m_name, m_complexText,
 * m_connectors, m_conditions); Charger fills it from the survey and ShowWorkingCopy puts it on
 * screen. User edits set m_modified, and Enregistrer checks the name, stores WorkingField and
 * updates the list entry. Programmatic changes are kept from handlers by QSignalBlocker and by
 * listening only to signals that fire on user action (textEdited, idClicked).
 */
#include "gui/recodes/ChampEtudeDlg.h"

#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/OkCancelButtons.h"
#include "framework/WindowSize.h"
#include "recodes/DefinitionNames.h"
#include "recodes/StockageChampsEtude.h"
#include "gui/recodes/EmplacementConditionDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>
#include <array>

namespace {

// The id of the "Toutes les interviews" entry, which Charger never treats as editable.
constexpr std::int32_t kAllInterviews = -1;
// The longest name and description that their edit boxes accept.
constexpr int kNameLength = 50;
constexpr int kDescriptionLength = 255;
// The ET radio stands for a connector of 1, the OU radio for 0.
constexpr int kEt = 1;
constexpr int kOu = 0;
// The three ET/OU pairs stand in one column, under the conditions' descriptions.
constexpr int kPairIndent = 48;
// The lines a formula of 255 characters takes at the dialog's width.
constexpr int kFormulaLines = 5;
// The four slots' "Définir...", each reached by a letter of its own.
constexpr std::array<const char*, 4> kDefinirSlots{"&Définir...", "Dé&finir...", "Déf&inir...",
                                                   "Défini&r..."};

std::string TextOf(const QLineEdit& edit) {
    return edit.text().toStdString();
}

// The formula as it is shown: its lines break at its blanks only, so that no question name,
// number or operator is cut (unless one is longer than a line). The text kept is the formula's.
QString FormulaShown(const std::string& formula) {
    const QString text = QString::fromStdString(formula);
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A joiner goes between two neighbouring characters that are both not blanks. In "A=1 ET
        // B", each run gets joiners inside it, which leaves breaks only at the two blanks.
        if (i > 0 && !text.at(i).isSpace() && !text.at(i - 1).isSpace())
            shown += QChar(0x2060); // word joiner: no break here
        shown += text.at(i);
    }
    return shown;
}

// Every refusal and error in the dialog reaches the user as a warning through the context's
// interface.
void Warn(CContexteEtude& context, const Message& message) {
    context.GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

} // namespace

CChampEtudeDlg::CChampEtudeDlg(CContexteEtude& context, std::int32_t initialId, QWidget* parent)
    : StoredEntryDialog(context, kAllInterviews, parent), m_description(new QLineEdit(this)),
      m_formulaLabel(new QLabel(QStringLiteral("Formule :"), this)), m_formula(new QPlainTextEdit(this)),
      m_formulaDecides(new QLabel(QStringLiteral("La formule décide de ce champ d'étude : les conditions ci-dessous "
                                                 "ne sont pas appliquées."),
                                  this)),
      m_default(new QCheckBox(QStringLiteral("Définir &par défaut"), this)),
      m_new(new QPushButton(QStringLiteral("No&uveau"), this)),
      m_delete(new QPushButton(QStringLiteral("&Supprimer"), this)),
      m_copyLoop(new QPushButton(QStringLiteral("&Copier boucle"), this)) {
    setWindowTitle(QStringLiteral("Champ d'étude"));
    // Typed text never becomes a list entry; the name stays in m_name until it is saved.
    m_names->setInsertPolicy(QComboBox::NoInsert);
    // A name is typed whole: no completion from the names of the other fields.
    m_names->setCompleter(nullptr);
    m_names->lineEdit()->setMaxLength(kNameLength);
    m_names->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_description->setMaxLength(kDescriptionLength);
    // A formula (up to 255 characters) shows whole on its lines, broken between words.
    m_formula->setReadOnly(true);
    m_formula->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_formula->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_formula->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Five lines plus the frame and document margin on each side. With a line spacing of 16, a
    // frame of 1 and a margin of 4, the height is 16×5 + 2×(1+4) = 90 pixels.
    m_formula->setFixedHeight(
        m_formula->fontMetrics().lineSpacing() * kFormulaLines +
        2 * (m_formula->frameWidth() + static_cast<int>(m_formula->document()->documentMargin())));

    auto* nameLabel = new QLabel(QStringLiteral("&Nom :"), this);
    nameLabel->setBuddy(m_names);
    auto* descriptionLabel = new QLabel(QStringLiteral("D&escription :"), this);
    descriptionLabel->setBuddy(m_description);
    auto* top = new QGridLayout();
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_names, 0, 1);
    top->addWidget(m_new, 0, 2);
    top->addWidget(descriptionLabel, 1, 0);
    top->addWidget(m_description, 1, 1);
    top->addWidget(m_delete, 1, 2);
    top->addWidget(m_copyLoop, 2, 2);
    top->addWidget(m_formulaLabel, 3, 0, Qt::AlignTop);
    top->addWidget(m_formula, 3, 1, 1, 2);
    top->setColumnStretch(1, 1);

    auto* conditions = new QGroupBox(QStringLiteral("Conditions"), this);
    auto* grid = new QVBoxLayout(conditions);
    m_formulaDecides->setWordWrap(true);
    grid->addWidget(m_formulaDecides);
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        // Each slot edits m_conditions[slot] in place, so WorkingField sees the slots' changes
        // without reading the slots.
        m_slots[slot] = new CEmplacementConditionDlg(m_context, m_conditions[slot], conditions);
        m_slots[slot]->DefinirButton().setText(QString::fromUtf8(kDefinirSlots[slot]));
        connect(m_slots[slot], &CEmplacementConditionDlg::Modifie, this, &CChampEtudeDlg::OnModifie);
        grid->addWidget(m_slots[slot]);
        // Four slots and three pairs: pair n sits between slots n and n+1, and no pair follows the
        // last slot.
        if (slot + 1 == m_slots.size())
            break;
        const std::size_t pair = slot;
        auto* group = new QButtonGroup(this);
        auto* et = new QRadioButton(QStringLiteral("ET"), conditions);
        auto* ou = new QRadioButton(QStringLiteral("OU"), conditions);
        group->addButton(et, kEt);
        group->addButton(ou, kOu);
        // idClicked fires only on a click, not on setChecked, so showing a field does not mark it
        // modified.
        connect(group, &QButtonGroup::idClicked, this, &CChampEtudeDlg::OnModifie);
        m_pairs[pair] = group;
        auto* row = new QHBoxLayout();
        row->addSpacing(kPairIndent);
        row->addWidget(et);
        row->addWidget(ou);
        row->addStretch(1);
        grid->addLayout(row);
    }

    auto* buttons = NewOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChampEtudeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChampEtudeDlg::reject);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(m_default);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(conditions, 1);
    layout->addLayout(bottom);

    connect(m_names, &QComboBox::currentIndexChanged, this, &CChampEtudeDlg::OnSelection);
    // textEdited, unlike textChanged, ignores setText, so only typing updates m_name and marks the
    // field modified.
    connect(m_names->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_name = text.toStdString();
        OnModifie();
    });
    connect(m_description, &QLineEdit::textEdited, this, &CChampEtudeDlg::OnModifie);
    connect(m_new, &QPushButton::clicked, this, &CChampEtudeDlg::OnNouveau);
    connect(m_delete, &QPushButton::clicked, this, &CChampEtudeDlg::OnSupprimer);
    connect(m_copyLoop, &QPushButton::clicked, this, &CChampEtudeDlg::OnCopierBoucle);

    Remplir(initialId);
    WindowSize::FitContentsToScreen(*this);
}

CChampEtudeDlg::~CChampEtudeDlg() = default;

QRadioButton& CChampEtudeDlg::ConnecteurButton(int pair, bool et) const {
    return *qobject_cast<QRadioButton*>(m_pairs.at(static_cast<std::size_t>(pair))->button(et ? kEt : kOu));
}

// ---- The list and the field shown ----------------------------------------------------------------

void CChampEtudeDlg::Remplir(std::int32_t initialId) {
    std::vector<std::unique_ptr<CIdName>> fields;
    // A failed read is reported, and the dialog goes on with whatever list it got.
    if (!m_context.DonnerListeChampsEtude(fields))
        Warn(m_context, Message::Text(m_context.GetLastError()));
    // Blocked so that filling and selecting do not run OnSelection; Charger is called directly
    // instead.
    const QSignalBlocker quiet(m_names);
    // With no field of that id the first entry is shown; with an empty list, none (-1).
    int initial = 0;
    for (const auto& field : fields) {
        if (field->id == initialId)
            initial = m_names->count();
        m_names->addItem(QString::fromStdString(field->name), field->id);
    }
    m_current = m_names->count() > 0 ? initial : -1;
    m_names->setCurrentIndex(m_current);
    Charger();
}

// Loads the entry shown from the survey; "Toutes les interviews" (or no entry) cannot be edited.
void CChampEtudeDlg::Charger() {
    const std::int32_t id = IdAt(m_current);
    CChampEtude field;
    // Not editable with no entry, on the all-interviews entry, or when the field cannot be read;
    // in those cases ET joins all the conditions.
    const bool editable = m_current >= 0 && id != kAllInterviews && m_context.DonnerChampEtude(id, field);
    if (!editable)
        field.connectors = {kEt, kEt, kEt};
    // The list's text is the fallback name, and a stored field's own name replaces it.
    m_name = m_current >= 0 ? m_names->itemText(m_current).toStdString() : std::string();
    if (editable)
        m_name = field.name;
    m_description->setText(QString::fromStdString(field.description));
    m_complexText = field.complexCondition ? field.complexConditionText : std::string();
    m_connectors = field.connectors;
    m_conditions = field.conditions;
    // EnableEditing follows the setting of m_complexText because it reads that text. m_modified is
    // cleared last, since nothing above is a user change.
    ShowWorkingCopy();
    EnableEditing(editable);
    m_modified = false;
}

void CChampEtudeDlg::ShowWorkingCopy() {
    m_names->lineEdit()->setText(QString::fromStdString(m_name));
    m_formula->setPlainText(FormulaShown(m_complexText));
    m_formulaLabel->setVisible(!m_complexText.empty());
    m_formula->setVisible(!m_complexText.empty());
    m_formulaDecides->setVisible(!m_complexText.empty());
    for (std::size_t pair = 0; pair < m_pairs.size(); ++pair) {
        // kConnecteurDePaire gives the index in m_connectors of each pair's connector; any
        // non-zero value shows ET.
        const std::int16_t connector = m_connectors[static_cast<std::size_t>(kConnecteurDePaire[pair])];
        m_pairs[pair]->button(connector != 0 ? kEt : kOu)->setChecked(true);
    }
    for (CEmplacementConditionDlg* slot : m_slots)
        slot->Rafraichir();
}

// A field given by a formula is its formula: its conditions (an older file may hold some) and
// their connectors are shown as stored, disabled, and kept as they are.
void CChampEtudeDlg::EnableEditing(bool editable) {
    // Read-only rather than disabled, so the combo's list can still be opened to choose another
    // field.
    m_names->lineEdit()->setReadOnly(!editable);
    m_description->setEnabled(editable);
    // Conditions and connectors are editable only on an editable field without a formula.
    const bool conditionsCount = editable && m_complexText.empty();
    for (CEmplacementConditionDlg* slot : m_slots)
        slot->setEnabled(conditionsCount);
    for (QButtonGroup* pair : m_pairs)
        for (QAbstractButton* button : pair->buttons())
            button->setEnabled(conditionsCount);
}

// ---- Saving -------------------------------------------------------------------------------------

// The field as the dialog shows it, not yet stored (id 0). The formula is kept as it was read.
CChampEtude CChampEtudeDlg::WorkingField() const {
    CChampEtude field;
    field.name = m_name;
    field.description = TextOf(*m_description);
    field.complexConditionText = m_complexText;
    field.complexCondition = !m_complexText.empty();
    // A checked ET gives 1; OU, or no checked button, gives 0.
    for (std::size_t pair = 0; pair < m_pairs.size(); ++pair)
        field.connectors[static_cast<std::size_t>(kConnecteurDePaire[pair])] =
            static_cast<std::int16_t>(m_pairs[pair]->checkedId() == kEt ? 1 : 0);
    field.conditions = m_conditions;
    return field;
}

bool CChampEtudeDlg::Enregistrer() {
    // With no entry shown, there is nothing to save.
    if (m_current < 0)
        return false;
    // Blanks at the ends of a name do not show in a list: the name is kept without them.
    m_name = DefinitionNames::Trimmed(m_name);
    const QString name = QString::fromStdString(m_name);
    CChampEtude field = WorkingField();
    field.id = IdAt(m_current);
    // RefuseName returns a message when the name may not be used for a study field with this id;
    // the field is then not stored.
    if (const auto refused =
            DefinitionNames::RefuseName(m_context, DefinitionNames::Kind::StudyField, field.name, field.id)) {
        Warn(m_context, *refused);
        return false;
    }
    std::string error;
    if (!EnregistrerChampEtude(field, m_context, error)) {
        Warn(m_context, Message::Text(error));
        return false;
    }
    {
        // The item's text and data change without running OnSelection; field.id, as the save
        // leaves it, becomes the item's data.
        const QSignalBlocker quiet(m_names);
        m_names->setItemText(m_current, name);
        m_names->setItemData(m_current, field.id);
    }
    // The edit text is set after the item's text, so the box shows the trimmed name.
    m_names->lineEdit()->setText(name);
    m_modified = false;
    return true;
}

// ---- Buttons ------------------------------------------------------------------------------------

void CChampEtudeDlg::OnNouveau() {
    // Pending changes are settled first; if that fails, no new entry is made.
    if (!SettleChanges())
        return;
    const QString caption = QString::fromStdString(StringTable::Text(StringTable::kNouveauChampEtude));
    {
        const QSignalBlocker quiet(m_names);
        // The new entry's data is kNotStored until it is saved.
        m_names->addItem(caption, kNotStored);
    }
    SelectQuietly(m_names->count() - 1);
    m_name = caption.toStdString();
    m_description->clear();
    m_complexText.clear();
    m_connectors = {kEt, kEt, kEt};
    m_conditions = {};
    ShowWorkingCopy();
    EnableEditing(true);
    // The box gets focus with the caption selected, so typing replaces the caption at once.
    m_names->setFocus();
    m_names->lineEdit()->selectAll();
    // Marked modified though untouched, so that accept runs SettleChanges on it.
    m_modified = true;
}

void CChampEtudeDlg::OnCopierBoucle() {
    std::vector<CChampEtude> created;
    // Copies the field as shown, even if it is unsaved; the fields created are appended to the
    // list without changing the entry shown.
    CopierChampEtudeBoucle(WorkingField(), m_context, created);
    const QSignalBlocker quiet(m_names);
    for (const CChampEtude& field : created)
        m_names->addItem(QString::fromStdString(field.name), field.id);
}

void CChampEtudeDlg::accept() {
    if (m_modified) {
        // Read before SettleChanges, which may change or drop the current entry.
        const bool wasNew = IdAt(m_current) == kNotStored;
        if (!SettleChanges())
            return;
        // A new field whose saving was declined is no field to choose: the dialog stays open on
        // the first entry.
        if (wasNew && m_current < 0) {
            SelectQuietly(m_names->count() > 0 ? 0 : -1);
            Charger();
            return;
        }
    }
    // With no entry, the choice is the all-interviews entry, under its text from the string table.
    m_chosen = m_current >= 0 ? CIdName(IdAt(m_current), m_names->itemText(m_current).toStdString())
                              : CIdName(kAllInterviews, StringTable::Text(StringTable::kToutesLesInterviews));
    if (m_default->isChecked()) {
        // With the default box checked, the chosen field becomes the context's universe code and
        // label.
        m_context.universeCode = m_chosen.id;
        m_context.universeLabel = m_chosen.name;
    }
    QDialog::accept();
}

// Deletes a stored field through EffacerChampEtude with the dialog's context, passing back its
// error text.
bool CChampEtudeDlg::Effacer(std::int32_t id, std::string& error) {
    return EffacerChampEtude(id, m_context, error);
}
