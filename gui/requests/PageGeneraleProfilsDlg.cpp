/*
 * A request page built around an ordered list of CCalculEvolue operations. Besides the title,
 * presentation, merge options, study field, weighting and level, it lets the analyst add, edit,
 * delete and move operations and store the list as a named style in the questionnaire database or
 * in a library. m_styleId tracks what the list is: 0 for no style, -1 for a new entry not yet
 * stored, and a positive id for a stored style. m_styleIndex gives that style's entry in the
 * combo, and m_modified is set by edits. Any step that leaves the current style goes through
 * QuitterStyle first, which may save it, forget it or cancel. EcrireTraitement writes the list
 * back as the request's style.
 */
#include "gui/requests/PageGeneraleProfilsDlg.h"

#include "app/Bibliotheque.h"
#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "presentation/PresentationTableau.h"
#include "gui/requests/FusionDlg.h"
#include "gui/requests/OperationDlg.h"
#include "gui/requests/SelNiveauDlg.h"
#include "gui/requests/SelectionnerDlg.h"
#include "tabulation/Style.h"
#include "tabulation/Traitement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// The list's columns, as the operations show in them.
const std::array<const char*, 5> kColumns{"Calcul", "Nom", "Champ d'étude", "Redressement", "Niveau"};
// Least width of a column in pixels, applied after fitting the column to its texts.
constexpr int kColumnWidth = 80;

// One mark per type of operation (crossing, total, statistics sub-total, test line), so that the
// kind of each line shows at a glance.
QIcon TypeIcon(int type) {
    // Types 0 to 3 pick their own colour; any other type takes the first one.
    static const std::array<QColor, 4> kColours{QColor(40, 90, 170), QColor(40, 140, 60), QColor(200, 120, 20),
                                                QColor(170, 40, 40)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kColours[static_cast<std::size_t>(type >= 0 && type < 4 ? type : 0)]);
    painter.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    return QIcon(pixmap);
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QPushButton* Button(const char* text, QWidget* parent, bool enabled = true) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setEnabled(enabled);
    return button;
}

// The small "..." button of a chooser.
QPushButton* ChooserButton(bool enabled, QWidget* parent) {
    QPushButton* button = Button("...", parent, enabled);
    // The width is the dots' text width plus 24 pixels, which keeps each chooser button just wider
    // than its text.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
    return button;
}

QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

std::string LevelNameOf(const CContexteEtude& context, int index) {
    const CQuestionNiveau* level = context.DonnerNiveau(index);
    // An index with no level gives an empty name rather than failing.
    return level != nullptr ? level->name : std::string();
}

} // namespace

CPageGeneraleProfilsDlg::CPageGeneraleProfilsDlg(CContexteEtude& context, CPresentationTableau& presentation,
                                                 const std::string& title, std::int32_t& level, QWidget* parent)
    : QWidget(parent), m_context(context), m_presentation(presentation), m_level(level),
      m_studyField(context.universeCode, context.universeLabel),
      m_weighting(context.weightingCode, context.weightingLabel),
      m_choosers(CPageGeneraleDlg::ChoosersFor(context)), m_title(new QLineEdit(Text(title), this)),
      m_studyFieldName(new QLabel(this)), m_weightingName(new QLabel(this)), m_levelName(new QLabel(this)) {
    setObjectName(QStringLiteral("CPageGeneraleProfilsDlg"));
    // Whatever level was passed, the page starts on the context's current level until a request is
    // read.
    m_level = context.currentLevel;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildSettings());
    layout->addLayout(BuildStyleRow());
    // Stretch factor 1 gives the operations list all the spare height.
    layout->addLayout(BuildOperations(), 1);
    // FillStyles needs m_styles from BuildStyleRow, and ShowNames needs the labels from
    // BuildSettings, so these calls come after the layouts are built.
    FillStyles();
    ShowNames();
    // -1 shows the empty list with no selection and fits its columns to the headers.
    ShowOperations(-1);
}

CPageGeneraleProfilsDlg::~CPageGeneraleProfilsDlg() = default;

QLayout* CPageGeneraleProfilsDlg::BuildSettings() {
    m_presentationButton = Button("&Présentation...", this, static_cast<bool>(m_choosers.presentation));
    m_fusionButton = Button("&Fusion...", this);
    m_studyFieldButton = ChooserButton(static_cast<bool>(m_choosers.studyField), this);
    m_weightingButton = ChooserButton(static_cast<bool>(m_choosers.weighting), this);
    m_levelButton = ChooserButton(true, this);
    auto* grid = new QGridLayout;
    grid->addWidget(Caption("&Titre :", m_title, this), 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 2);
    grid->addWidget(m_presentationButton, 0, 3);
    grid->addWidget(Caption("&Champ d'étude :", m_studyFieldButton, this), 1, 0);
    grid->addWidget(m_studyFieldName, 1, 1);
    grid->addWidget(m_studyFieldButton, 1, 2);
    grid->addWidget(m_fusionButton, 1, 3);
    grid->addWidget(Caption("&Redressement :", m_weightingButton, this), 2, 0);
    grid->addWidget(m_weightingName, 2, 1);
    grid->addWidget(m_weightingButton, 2, 2);
    grid->addWidget(Caption("&Niveau :", m_levelButton, this), 3, 0);
    grid->addWidget(m_levelName, 3, 1);
    grid->addWidget(m_levelButton, 3, 2);
    grid->setColumnStretch(1, 1);
    connect(m_presentationButton, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnPresentation);
    connect(m_fusionButton, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnFusion);
    connect(m_studyFieldButton, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnStudyField);
    connect(m_weightingButton, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnWeighting);
    connect(m_levelButton, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnLevel);
    return grid;
}

QLayout* CPageGeneraleProfilsDlg::BuildStyleRow() {
    m_styles = new QComboBox(this);
    // Editable so the edit field can hold the current style's name; NoInsert keeps typed names out
    // of the entries, which change only through the style buttons.
    m_styles->setEditable(true);
    m_styles->setInsertPolicy(QComboBox::NoInsert);
    m_styles->setMinimumContentsLength(18);
    m_newStyle = Button("Nou&veau", this);
    m_saveStyle = Button("&Enregistrer", this);
    m_deleteStyle = Button("Supprimer le st&yle", this);
    m_toLibrary = Button("Vers la &bibliothèque", this);
    m_fromLibrary = Button("De la b&ibliothèque...", this);
    auto* row = new QHBoxLayout;
    row->addWidget(Caption("&Style :", m_styles, this));
    row->addWidget(m_styles, 1);
    for (QPushButton* button : {m_newStyle, m_saveStyle, m_deleteStyle, m_toLibrary, m_fromLibrary})
        row->addWidget(button);
    connect(m_styles, &QComboBox::activated, this, &CPageGeneraleProfilsDlg::OnStyleChosen);
    // Typing renames the current style in m_styleName. For a style at hand, stored or new, typing
    // also marks it modified; with no style, the name just waits for a save.
    connect(m_styles->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_styleName = text.toStdString();
        if (m_styleId != 0)
            m_modified = true;
    });
    connect(m_newStyle, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnNewStyle);
    connect(m_saveStyle, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnSaveStyle);
    connect(m_deleteStyle, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnDeleteStyle);
    connect(m_toLibrary, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnSaveToLibrary);
    connect(m_fromLibrary, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnLoadFromLibrary);
    return row;
}

QLayout* CPageGeneraleProfilsDlg::BuildOperations() {
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(static_cast<int>(kColumns.size()));
    QStringList headers;
    for (const char* column : kColumns)
        headers << QString::fromUtf8(column);
    m_list->setHeaderLabels(headers);
    // Routes the list's key presses through eventFilter.
    m_list->installEventFilter(this);
    m_add = Button("A&jouter...", this);
    m_edit = Button("&Modifier...", this);
    m_delete = Button("S&upprimer", this);
    // Arrows, as beside the other lists of lines: the page's letters are all taken, and the list
    // moves its operation with Alt and the arrow keys.
    m_up = Button("▲", this);
    m_up->setToolTip(QStringLiteral("Monter l'opération (Alt+Haut)"));
    m_down = Button("▼", this);
    m_down->setToolTip(QStringLiteral("Descendre l'opération (Alt+Bas)"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_add, m_edit, m_delete, m_up, m_down})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnEdit);
    connect(m_delete, &QPushButton::clicked, this, &CPageGeneraleProfilsDlg::OnDelete);
    connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    return row;
}

void CPageGeneraleProfilsDlg::FillStyles() {
    const QSignalBlocker blocker(m_styles);
    m_styles->clear();
    CDBQuestionnaire database(m_context, &m_context.GetUserInterface());
    std::vector<std::unique_ptr<CIdName>> styles;
    // A failed read leaves the combo with no entries.
    if (database.GetStyleList(styles))
        for (const auto& style : styles)
            m_styles->addItem(Text(style->name), style->id);
    // Starts with no entry chosen and an empty name in the edit field.
    ShowStyle(-1, {});
}

// The keys of the list: Insert adds, Delete deletes, Alt+Enter edits, Alt+Up and Alt+Down move.
bool CPageGeneraleProfilsDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the list are taken. A handled key returns true, so the tree does not
    // also act on it, for example by moving its current item on Alt+Up.
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    if (key->key() == Qt::Key_Insert)
        OnAdd();
    else if (key->key() == Qt::Key_Delete)
        OnDelete();
    else if (alt && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        OnEdit();
    else if (alt && key->key() == Qt::Key_Up)
        Move(-1);
    else if (alt && key->key() == Qt::Key_Down)
        Move(1);
    else
        return QWidget::eventFilter(watched, event);
    return true;
}

// ---- Settings ---------------------------------------------------------------------------------

void CPageGeneraleProfilsDlg::LireTraitement(const CTraitement& request) {
    m_title->setText(Text(request.title));
    m_presentation = request.presentation;
    m_mergeOptions = request.mergeOptions;
    m_level = request.level;
    m_studyField = CIdName(request.studyFieldId, request.studyFieldName);
    m_weighting = CIdName(request.weightingId, request.weightingName);
    ShowNames();
    const CStyle* style = request.GetStyle();
    // A request without a style leaves the operations list as it was.
    if (style == nullptr)
        return;
    // A style with a positive id that is still in the combo is reloaded from the database, and the
    // page returns to that entry. Otherwise, or if the read fails, the request's own operations
    // are copied into the list without changing the entry the combo shows.
    const int index = style->id > 0 ? m_styles->findData(style->id) : -1;
    if (index >= 0 && ChargerStyle(style->id)) {
        ShowStyle(index, EntryName(index));
        return;
    }
    ReplaceOperations(*style);
}

void CPageGeneraleProfilsDlg::EcrireTraitement(CTraitement& request) const {
    request.title = m_title->text().toStdString();
    request.presentation = m_presentation;
    request.mergeOptions = m_mergeOptions;
    request.studyFieldId = m_studyField.id;
    request.weightingId = m_weighting.id;
    request.studyFieldName = m_studyField.name;
    request.weightingName = m_weighting.name;
    request.level = m_level;
    // StyleOfList gives id 0 for a new style or for no style, so only a stored style's id reaches
    // the request.
    request.SetStyle(StyleOfList());
}

// A request needs at least one operation; the warning is shown here, so the caller only needs the
// result.
bool CPageGeneraleProfilsDlg::Valider() const {
    if (!m_operations.empty())
        return true;
    Tell(StringTable::kSelectionnerUnTraitement, UserInterface::Icon::Warning);
    return false;
}

void CPageGeneraleProfilsDlg::OnPresentation() {
    CPresentationTableau copy = m_presentation;
    // The presentation changes only if a hook is installed and it confirms on the copy.
    if (m_choosers.presentation && m_choosers.presentation(this, copy))
        m_presentation = copy;
}

void CPageGeneraleProfilsDlg::OnFusion() {
    CFusionDlg dialog(m_mergeOptions, this);
    if (dialog.exec() == QDialog::Accepted)
        m_mergeOptions = dialog.GetTypeFusion();
}

void CPageGeneraleProfilsDlg::OnStudyField() {
    CIdName copy = m_studyField;
    if (m_choosers.studyField && m_choosers.studyField(this, copy))
        m_studyField = copy;
    ShowNames();
}

void CPageGeneraleProfilsDlg::OnWeighting() {
    CIdName copy = m_weighting;
    if (m_choosers.weighting && m_choosers.weighting(this, copy))
        m_weighting = copy;
    ShowNames();
}

void CPageGeneraleProfilsDlg::OnLevel() {
    CSelNiveauDlg dialog(m_level, this);
    if (dialog.exec() == QDialog::Accepted)
        m_level = dialog.GetChosenLevel();
    // The names are refreshed even after a cancel, which shows the unchanged level.
    ShowNames();
}

void CPageGeneraleProfilsDlg::ShowNames() {
    m_studyFieldName->setText(Text(m_studyField.name));
    m_weightingName->setText(Text(m_weighting.name));
    m_levelName->setText(Text(LevelNameOf(m_context, m_level)));
}

void CPageGeneraleProfilsDlg::Tell(int messageId, UserInterface::Icon icon, const std::string& argument) const {
    // An empty argument picks the message without parameters.
    m_context.GetUserInterface().ShowMessage(argument.empty() ? Message(messageId) : Message(messageId, {argument}),
                                             icon);
}

// ---- Operations -------------------------------------------------------------------------------

void CPageGeneraleProfilsDlg::ShowOperations(int selected) {
    // The list is rebuilt whole from m_operations, so row i always shows operation i and the
    // selection can be restored by index.
    m_list->clear();
    for (const auto& operation : m_operations) {
        auto* item = new QTreeWidgetItem(m_list);
        item->setText(0, Text(operation->DonnerLibelleOperation()));
        item->setText(1, Text(operation->label));
        item->setText(2, Text(operation->studyFieldName));
        item->setText(3, Text(operation->weightingName));
        item->setText(4, Text(operation->levelName));
        item->setIcon(0, TypeIcon(operation->type));
    }
    FitColumns();
    // An out-of-range index such as -1 leaves nothing selected.
    if (selected >= 0 && selected < m_list->topLevelItemCount()) {
        m_list->setCurrentItem(m_list->topLevelItem(selected));
        m_list->topLevelItem(selected)->setSelected(true);
    }
}

// Every name whole: the columns as wide as their longest text, and the list as wide as they are.
// The widths come from the texts alone, never from the widths shown: the last column stretches
// over the room left, and a width read back from it would widen the list at every call.
void CPageGeneraleProfilsDlg::FitColumns() {
    QHeaderView& header = *m_list->header();
    const bool stretched = header.stretchLastSection();
    header.setStretchLastSection(false);
    int total = 0;
    for (int column = 0; column < m_list->columnCount(); ++column) {
        m_list->resizeColumnToContents(column);
        // Each column gets its content width plus 8 pixels, but at least kColumnWidth; for
        // example, a 50-pixel text gives 80 and a 100-pixel text gives 108.
        const int width = std::max(m_list->columnWidth(column) + 8, kColumnWidth);
        m_list->setColumnWidth(column, width);
        total += width;
    }
    header.setStretchLastSection(stretched);
    // The minimum width adds the frame on both sides plus 2 pixels to the sum of the columns.
    m_list->setMinimumWidth(total + 2 * m_list->frameWidth() + 2);
}

int CPageGeneraleProfilsDlg::SelectedOperation() const {
    QTreeWidgetItem* item = m_list->currentItem();
    // A current item that is not selected counts as none, so the commands do nothing once the
    // selection is cleared.
    return item != nullptr && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

void CPageGeneraleProfilsDlg::SetModified() {
    // The flag is set even with no style at hand; QuitterStyle reads it only when m_styleId is not
    // 0, and loading or saving a style clears it.
    m_modified = true;
}

void CPageGeneraleProfilsDlg::OnAdd() {
    // The dialog starts from a default CCalculEvolue; an accepted operation is appended at the end
    // and selected.
    COperationDlg dialog(m_context, CCalculEvolue(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_operations.push_back(std::make_unique<CCalculEvolue>(dialog.GetCalcul()));
    SetModified();
    ShowOperations(static_cast<int>(m_operations.size()) - 1);
}

void CPageGeneraleProfilsDlg::OnEdit() {
    const int selected = SelectedOperation();
    if (selected < 0)
        return;
    COperationDlg dialog(m_context, *m_operations[static_cast<std::size_t>(selected)], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The edited operation replaces the old one in place and keeps its row.
    m_operations[static_cast<std::size_t>(selected)] = std::make_unique<CCalculEvolue>(dialog.GetCalcul());
    SetModified();
    ShowOperations(selected);
}

void CPageGeneraleProfilsDlg::OnDelete() {
    const int selected = SelectedOperation();
    // The question is asked only when an operation is selected; the short circuit skips it
    // otherwise.
    if (selected < 0 || !m_context.GetUserInterface().AskYesNo(Message(StringTable::kSupprimerOperation)))
        return;
    m_operations.erase(m_operations.begin() + selected);
    SetModified();
    // Selects the row that took the deleted one's place, or the new last row. With three rows,
    // deleting row 1 selects row 1, the former row 2, and deleting row 2 selects row 1. Deleting
    // the only row gives -1 and no selection.
    ShowOperations(std::min(selected, static_cast<int>(m_operations.size()) - 1));
}

void CPageGeneraleProfilsDlg::Move(int step) {
    const int selected = SelectedOperation();
    const int target = selected + step;
    // A move past either end does nothing; for example, Move(-1) on row 0 gives target -1.
    if (selected < 0 || target < 0 || target >= static_cast<int>(m_operations.size()))
        return;
    // Swapping the owning pointers moves the operations without copying them, and the selection
    // follows to the target row.
    std::swap(m_operations[static_cast<std::size_t>(selected)], m_operations[static_cast<std::size_t>(target)]);
    SetModified();
    ShowOperations(target);
}

// ---- Styles -----------------------------------------------------------------------------------

// The combo on an entry (-1 none) with the name of the current style in its edit field; the
// combo's own text may already show the entry the analyst is leaving for.
void CPageGeneraleProfilsDlg::ShowStyle(int index, const std::string& name) {
    const QSignalBlocker blocker(m_styles);
    m_styles->setCurrentIndex(index);
    m_styles->setEditText(Text(name));
    // m_styleIndex and m_styleName remember the entry and name shown, so a cancelled change can
    // put them back.
    m_styleIndex = index;
    m_styleName = name;
}

std::string CPageGeneraleProfilsDlg::EntryName(int index) const {
    return m_styles->itemText(index).toStdString();
}

bool CPageGeneraleProfilsDlg::QuitterStyle() {
    // With no style, or with an unchanged one, the page can leave at once.
    if (m_styleId == 0 || !m_modified)
        return true;
    switch (m_context.GetUserInterface().AskYesNoCancel(Message(StringTable::kStyleModifie))) {
    case UserInterface::Reply::Yes:
        // Yes lets the page leave only if the save succeeds; a failed save keeps it on its style.
        return SauverStyle();
    case UserInterface::Reply::No:
        ForgetStyle();
        return true;
    case UserInterface::Reply::Cancel:
        break;
    }
    // Cancel returns false, and callers then keep the current style.
    return false;
}

// The operations stay; the list is no style any more, and a new entry not stored leaves the combo.
void CPageGeneraleProfilsDlg::ForgetStyle() {
    // Only an entry added by OnNewStyle, with id -1, is removed; a stored style keeps its entry.
    if (m_styleId == -1 && m_styleIndex >= 0) {
        const QSignalBlocker blocker(m_styles);
        m_styles->removeItem(m_styleIndex);
    }
    m_styleId = 0;
    m_modified = false;
    // The name stays in the edit field, so a later save stores the list under it as a new entry.
    ShowStyle(-1, m_styleName);
}

void CPageGeneraleProfilsDlg::OnStyleChosen(int index) {
    // Choosing the current entry again while a style is at hand does nothing; with no style, the
    // same entry is loaded.
    if (index == m_styleIndex && m_styleId != 0)
        return;
    // The key is read before QuitterStyle, because after it the index may no longer point at the
    // same entry.
    const std::int32_t key = m_styles->itemData(index).toInt();
    if (!QuitterStyle()) {
        // Cancel restores the previous entry and name, undoing the combo's own change.
        ShowStyle(m_styleIndex, m_styleName);
        return;
    }
    // Forgetting a new style may have taken its entry out of the combo.
    const int found = m_styles->findData(key);
    if (found < 0 || !ChargerStyle(key)) {
        // A vanished entry or a failed read leaves no entry chosen, with the operations list as it
        // was.
        ShowStyle(-1, {});
        return;
    }
    ShowStyle(found, EntryName(found));
}

bool CPageGeneraleProfilsDlg::ChargerStyle(std::int32_t key) {
    CDBQuestionnaire database(m_context, &m_context.GetUserInterface());
    CStyle style;
    // On a failed read the list and the style state are left unchanged.
    if (!database.ReadStyle(key, style))
        return false;
    ReplaceOperations(style);
    m_styleId = key;
    m_modified = false;
    return true;
}

void CPageGeneraleProfilsDlg::ReplaceOperations(const CStyle& style) {
    // The style's operations are copied, so later edits change the list and not the style read.
    m_operations.clear();
    for (int i = 0; i < style.GetCount(); ++i)
        m_operations.push_back(std::make_unique<CCalculEvolue>(*style.GetAt(i)));
    ShowOperations(m_operations.empty() ? -1 : 0);
}

void CPageGeneraleProfilsDlg::OnNewStyle() {
    if (!QuitterStyle())
        return;
    const QSignalBlocker blocker(m_styles);
    // The new entry carries -1 as its key, the same value m_styleId takes for a style not yet
    // stored.
    m_styles->addItem(Text(StringTable::Text(StringTable::kNouveauStyle)), -1);
    ShowStyle(m_styles->count() - 1, StringTable::Text(StringTable::kNouveauStyle));
    m_styleId = -1;
    // The new style is marked modified at once, so leaving it asks whether to save it.
    m_modified = true;
}

std::unique_ptr<CStyle> CPageGeneraleProfilsDlg::StyleOfList() const {
    auto style = std::make_unique<CStyle>();
    // A new style or no style gives id 0; the operations are copied, so the caller owns a style
    // independent of the list.
    style->id = m_styleId > 0 ? m_styleId : 0;
    style->name = m_styleName;
    for (const auto& operation : m_operations)
        style->Add(std::make_unique<CCalculEvolue>(*operation));
    return style;
}

bool CPageGeneraleProfilsDlg::CheckSomeOperation() const {
    if (!m_operations.empty())
        return true;
    Tell(StringTable::kDefinirUneOperation, UserInterface::Icon::Warning);
    return false;
}

// Requests and tables find their style by name: two styles of one name would be one too many.
bool CPageGeneraleProfilsDlg::NameTakenByAnother(const std::string& name) {
    CDBQuestionnaire database(m_context, &m_context.GetUserInterface());
    std::vector<std::unique_ptr<CIdName>> styles;
    // If the list of styles cannot be read, no clash is reported and the save goes on.
    if (!database.GetStyleList(styles))
        return false;
    for (const auto& style : styles)
        if (style->name == name && style->id != m_styleId)
            return true;
    return false;
}

bool CPageGeneraleProfilsDlg::SauverStyle() {
    if (!CheckSomeOperation())
        return false;
    std::unique_ptr<CStyle> style = StyleOfList();
    // A style needs a name before it can be saved.
    if (style->name.empty()) {
        Tell(StringTable::kEntrerUnNom, UserInterface::Icon::Warning);
        return false;
    }
    if (NameTakenByAnother(style->name)) {
        Tell(StringTable::kNomDejaUtilise, UserInterface::Icon::Warning);
        return false;
    }
    style->id = m_styleId > 0 ? m_styleId : 0;
    CDBQuestionnaire database(m_context, &m_context.GetUserInterface());
    if (!database.SaveStyle(*style))
        return false;
    const QSignalBlocker blocker(m_styles);
    // A stored or new style renames its own entry and takes the saved id; with no style, a new
    // entry is appended at the end of the combo.
    if (m_styleId > 0 || m_styleId == -1) {
        m_styles->setItemText(m_styleIndex, Text(style->name));
        m_styles->setItemData(m_styleIndex, style->id);
    } else {
        m_styles->addItem(Text(style->name), style->id);
        m_styleIndex = m_styles->count() - 1;
    }
    ShowStyle(m_styleIndex, style->name);
    // m_styleId follows the id the saved style carries after SaveStyle.
    m_styleId = style->id;
    m_modified = false;
    return true;
}

void CPageGeneraleProfilsDlg::OnSaveStyle() {
    // The result is not needed here; SauverStyle shows its own warnings where it has any.
    SauverStyle();
}

void CPageGeneraleProfilsDlg::OnDeleteStyle() {
    // With no style there is nothing to delete, and nothing happens unless the analyst confirms.
    if (m_styleId == 0 || !m_context.GetUserInterface().AskYesNo(Message(StringTable::kSupprimerStyle)))
        return;
    // A new style, with id -1, was never stored, so only its combo entry is removed.
    if (m_styleId > 0) {
        CDBQuestionnaire database(m_context, &m_context.GetUserInterface());
        if (!database.DeleteStyle(m_styleId))
            return;
    }
    {
        const QSignalBlocker blocker(m_styles);
        m_styles->removeItem(m_styleIndex);
    }
    m_styleId = 0;
    m_modified = false;
    // The operations stay in the list after their style is deleted.
    ShowStyle(-1, {});
}

void CPageGeneraleProfilsDlg::OnSaveToLibrary() {
    if (!CheckSomeOperation())
        return;
    // The page stays on its current style; only a copy of the list goes to the library.
    std::unique_ptr<CStyle> style = StyleOfList();
    if (style->name.empty()) {
        Tell(StringTable::kEntrerUnNom, UserInterface::Icon::Warning);
        return;
    }
    CBibliotheque library(m_context);
    if (!library.Open()) {
        Tell(StringTable::kOuvrirBibliotheque, UserInterface::Icon::Error);
        return;
    }
    if (!library.SaveStyle(*style)) {
        // The library's own error text fills the message's parameter.
        Tell(StringTable::kEcritureBibliotheque, UserInterface::Icon::Error, library.GetLastError());
        return;
    }
    Tell(StringTable::kAjoutBibliotheque, UserInterface::Icon::Information);
}

void CPageGeneraleProfilsDlg::OnLoadFromLibrary() {
    // The current style is left first, since the list is about to be replaced.
    if (!QuitterStyle())
        return;
    CBibliotheque library(m_context);
    std::vector<std::unique_ptr<CIdName>> styles;
    if (!library.Open()) {
        Tell(StringTable::kOuvrirBibliotheque, UserInterface::Icon::Error);
        return;
    }
    if (!library.GetStyleList(styles)) {
        Tell(StringTable::kOuvrirBibliotheque, UserInterface::Icon::Error);
        return;
    }
    std::vector<CIdName> items;
    for (const auto& style : styles)
        items.push_back(*style);
    CSelectionnerDlg dialog(std::move(items), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CStyle style;
    // The chosen style is read from the same open library that supplied the list.
    if (!library.ReadStyle(dialog.GetChosenId(), style)) {
        Tell(StringTable::kOuvrirBibliotheque, UserInterface::Icon::Error);
        return;
    }
    ReplaceOperations(style);
    // The list is not a style of this questionnaire yet: saving it stores it under the library's name.
    m_styleId = 0;
    m_modified = false;
    ShowStyle(-1, style.name);
}
