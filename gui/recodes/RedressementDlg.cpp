/*
 * Lists the survey's weighting schemes in the name combo, loads the selected one into the working
 * copy m_scheme, and lets the user edit its fields and its tree of targets. Remplir fills the
 * combo and calls Charger, which resets the copy, reads the stored scheme when the entry is
 * editable, recounts observed values and rebuilds every widget. Tree items hold raw pointers into
 * m_scheme's tree, so each change to that tree here is followed by RemplirArbre. Selecting an item
 * feeds the eight value rows and the scroll bar through ObjectifDesLignes. Enregistrer checks the
 * total, name and scheme before writing, and accept settles pending changes before recording the
 * chosen scheme.
 */
#include "gui/recodes/RedressementDlg.h"

#include "app/Bibliotheque.h"
#include "app/ContexteEtude.h"
#include "app/DecimalSeparator.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "framework/OkCancelButtons.h"
#include "framework/WindowSize.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/DefinitionNames.h"
#include "recodes/EditionRedressement.h"
#include "recodes/ObjectifRedressement.h"
#include "gui/recodes/SaisiePoidsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Id of the combo entry that stands for no weighting; Editable, Charger, Enregistrer and accept
// treat that entry as read-only.
constexpr std::int32_t kNoWeighting = -1;
// Maximum lengths of the name and description fields, enforced by their line edits.
constexpr int kNameLength = 50;
constexpr int kDescriptionLength = 255;
// Item data roles: kTargetRole holds the target's address as a quintptr, read back by Objectif;
// kImageRole holds the target's mode as an int.
constexpr int kTargetRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
// Filters of the question-selection dialog.
constexpr std::int16_t kNumericQuestions = 2;
constexpr std::int16_t kClosedQuestions = 3;
// Minimum tree width in widths of 'M'; with an 'M' 10 pixels wide, the tree gets at least 300
// pixels.
constexpr int kTreeWidthCharacters = 30;
// The share of the screen's width a modality's caption may take at most (a third).
constexpr int kCaptionScreenShare = 3;

// Every refusal and failure in this file is reported through this helper, with the warning icon.
void Warn(CContexteEtude& context, const Message& message) {
    context.GetUserInterface().ShowMessage(message, UserInterface::Icon::Warning);
}

// Enregistrer compares the total field's text with this exact string to tell whether the user
// changed it, so both uses must format the same way.
QString Total(double value) {
    return QString::fromStdString(DecimalSeparator::ShowG(value, 15));
}

// The total as typed; a decimal comma reads as well.
bool ReadTotal(const QString& text, double& value) {
    // Each comma becomes a dot before parsing, so "12,5" is read the same as "12.5"; the result is
    // whatever EstDouble returns.
    std::string typed = text.toStdString();
    for (char& c : typed)
        if (c == ',')
            c = '.';
    return CStaticTools::EstDouble(typed, value);
}

// Only closed questions with a single answer may become targets; AjouterObjectif refuses others
// with a warning.
bool IsClosedSingleAnswer(const CQuestionEtendue& question) {
    return question.EstFermee() && question.answerCount == 1;
}

// Position of child among parent's direct targets, matched by address; -1 when it is not a direct
// child.
int IndexOfChild(const CObjectifRedressement& parent, const CObjectifRedressement& child) {
    for (int i = 0; i < parent.DonnerNombreObjectifs(); ++i)
        if (parent.DonnerObjectif(i) == &child)
            return i;
    return -1;
}

// Preorder search: the item itself is tested first, then each child's subtree in order, so the
// first match found is returned, or null when no item of the subtree stands for target.
QTreeWidgetItem* FindItem(QTreeWidgetItem* item, const CObjectifRedressement* target) {
    if (CRedressementDlg::Objectif(*item) == target)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = FindItem(item->child(i), target))
            return found;
    return nullptr;
}

} // namespace

// Builds and lays out all widgets and wires their signals before Remplir loads the first scheme,
// since Charger writes into these widgets; the window is fitted to the screen only after that, so
// its size reflects the loaded content.
CRedressementDlg::CRedressementDlg(CContexteEtude& context, std::int32_t initialId, Selecteurs selecteurs,
                                   QWidget* parent)
    : StoredEntryDialog(context, kNoWeighting, parent), m_selecteurs(std::move(selecteurs)),
      m_description(new QLineEdit(this)), m_total(new QLineEdit(this)), m_initialWeightName(new QLabel(this)),
      m_initialWeightButton(new QPushButton(QStringLiteral("..."), this)), m_tree(new QTreeWidget(this)),
      m_observedHeader(new QLabel(QStringLiteral("Observé"), this)),
      m_desiredHeader(new QLabel(QStringLiteral("Désiré"), this)),
      m_scroll(new QScrollBar(Qt::Vertical, this)),
      m_default(new QCheckBox(QStringLiteral("&Définir par défaut"), this)),
      m_addSplit(new QPushButton(QStringLiteral("Question é&clatée..."), this)),
      m_addQuestion(new QPushButton(QStringLiteral("&Question..."), this)),
      m_deleteItem(new QPushButton(QStringLiteral("&Retirer l'item"), this)),
      m_new(new QPushButton(QStringLiteral("No&uveau"), this)),
      m_delete(new QPushButton(QStringLiteral("&Supprimer"), this)),
      m_toLibrary(new QPushButton(QStringLiteral("&Vers la bibliothèque"), this)),
      m_fromLibrary(new QPushButton(QStringLiteral("De la &bibliothèque..."), this)) {
    setWindowTitle(QStringLiteral("Redressement"));
    // No insertion and no completer, so typing in the combo's line edit renames the scheme through
    // the textEdited handler instead of adding an entry or completing to another scheme's name.
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setCompleter(nullptr);
    m_names->lineEdit()->setMaxLength(kNameLength);
    m_description->setMaxLength(kDescriptionLength);
    m_addSplit->setToolTip(QStringLiteral("Ajouter une question éclatée par ses modalités"));
    m_addQuestion->setToolTip(QStringLiteral("Ajouter une question"));
    m_deleteItem->setToolTip(QStringLiteral("Supprimer l'item sélectionné"));
    m_toLibrary->setToolTip(QStringLiteral("Copier le redressement dans la bibliothèque"));
    m_fromLibrary->setToolTip(QStringLiteral("Prendre un redressement de la bibliothèque"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(m_tree->fontMetrics().horizontalAdvance(QLatin1Char('M')) * kTreeWidthCharacters);

    auto* nameLabel = new QLabel(QStringLiteral("&Nom :"), this);
    nameLabel->setBuddy(m_names);
    auto* descriptionLabel = new QLabel(QStringLiteral("D&escription :"), this);
    descriptionLabel->setBuddy(m_description);
    auto* totalLabel = new QLabel(QStringLiteral("Nombre d'&interviews :"), this);
    totalLabel->setBuddy(m_total);
    auto* weightLabel = new QLabel(QStringLiteral("&Poids initial :"), this);
    weightLabel->setBuddy(m_initialWeightButton);

    // Row 0 holds the name and its buttons, row 1 the description across columns 1 to 3, row 2 the
    // total in column 1 and the initial weight in columns 2 and 3; columns 1 and 2 share the extra
    // width.
    auto* top = new QGridLayout();
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_names, 0, 1, 1, 2);
    auto* nameButtons = new QHBoxLayout();
    for (QPushButton* button : {m_new, m_delete, m_toLibrary, m_fromLibrary})
        nameButtons->addWidget(button);
    top->addLayout(nameButtons, 0, 3);
    top->addWidget(descriptionLabel, 1, 0);
    top->addWidget(m_description, 1, 1, 1, 3);
    top->addWidget(totalLabel, 2, 0);
    top->addWidget(m_total, 2, 1);
    auto* weight = new QHBoxLayout();
    weight->addWidget(weightLabel);
    weight->addWidget(m_initialWeightName, 1);
    weight->addWidget(m_initialWeightButton);
    top->addLayout(weight, 2, 2, 1, 2);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(2, 1);

    auto* treeButtons = new QVBoxLayout();
    for (QPushButton* button : {m_addSplit, m_addQuestion, m_deleteItem})
        treeButtons->addWidget(button);
    treeButtons->addStretch(1);

    auto* rows = new QVBoxLayout();
    auto* headers = new QHBoxLayout();
    headers->addStretch(1);
    headers->addWidget(m_observedHeader);
    headers->addStretch(1);
    headers->addWidget(m_desiredHeader);
    headers->addStretch(1);
    // The headers keep their room when hidden, so that RemplirLignes hiding them for a target
    // without modalities does not shift the rows.
    for (QLabel* header : {m_observedHeader, m_desiredHeader}) {
        QSizePolicy kept = header->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        header->setSizePolicy(kept);
    }
    rows->addLayout(headers);
    // One value row per slot of m_rows; each row's ValeurModifiee reaches OnValeurModifiee.
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        m_rows[k] = new CSaisiePoidsDlg(this);
        // The dialog keeps the room of the eight rows whether they are shown or not.
        QSizePolicy kept = m_rows[k]->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        m_rows[k]->setSizePolicy(kept);
        connect(m_rows[k], &CSaisiePoidsDlg::ValeurModifiee, this, &CRedressementDlg::OnValeurModifiee);
        rows->addWidget(m_rows[k]);
    }
    rows->addStretch(1);
    auto* values = new QHBoxLayout();
    values->addLayout(rows, 1);
    values->addWidget(m_scroll);

    auto* middle = new QHBoxLayout();
    middle->addWidget(m_tree, 1);
    middle->addLayout(treeButtons);
    middle->addLayout(values, 2);

    // Accepted goes to the overridden accept, which may keep the dialog open; the two buttons are
    // kept for the OkButton and AnnulerButton accessors.
    auto* buttons = NewOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRedressementDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRedressementDlg::reject);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(m_default);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(m_names, &QComboBox::currentIndexChanged, this, &CRedressementDlg::OnSelection);
    // Typing a name writes it straight into m_scheme.name, which NomAffiche returns; Enregistrer
    // rereads and trims the field anyway.
    connect(m_names->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_scheme.name = text.toStdString();
        OnModifie();
    });
    connect(m_description, &QLineEdit::textEdited, this, &CRedressementDlg::OnModifie);
    connect(m_total, &QLineEdit::textEdited, this, &CRedressementDlg::OnModifie);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CRedressementDlg::OnItemSelectionne);
    // actionTriggered comes before the move is applied, so OnDefilement can change the slider
    // position; valueChanged then redraws the rows with the final value.
    connect(m_scroll, &QScrollBar::actionTriggered, this, &CRedressementDlg::OnDefilement);
    connect(m_scroll, &QScrollBar::valueChanged, this, &CRedressementDlg::RemplirLignes);
    connect(m_initialWeightButton, &QPushButton::clicked, this, &CRedressementDlg::OnPoidsInitial);
    connect(m_addSplit, &QPushButton::clicked, this, [this] { AjouterObjectif(true); });
    connect(m_addQuestion, &QPushButton::clicked, this, [this] { AjouterObjectif(false); });
    connect(m_deleteItem, &QPushButton::clicked, this, &CRedressementDlg::OnRetirer);
    connect(m_new, &QPushButton::clicked, this, &CRedressementDlg::OnNouveau);
    connect(m_delete, &QPushButton::clicked, this, &CRedressementDlg::OnSupprimer);
    connect(m_toLibrary, &QPushButton::clicked, this, &CRedressementDlg::OnVersBibliotheque);
    connect(m_fromLibrary, &QPushButton::clicked, this, &CRedressementDlg::OnDeBibliotheque);

    Remplir(initialId);
    WindowSize::FitContentsToScreen(*this);
}

CRedressementDlg::~CRedressementDlg() = default;

// Reads back the address AjouterItems stored; it points into m_scheme's tree and is valid only
// until that tree is rebuilt or the target removed. An item without that data gives null, as an
// invalid QVariant converts to 0.
CObjectifRedressement* CRedressementDlg::Objectif(const QTreeWidgetItem& item) {
    return reinterpret_cast<CObjectifRedressement*>(item.data(0, kTargetRole).value<quintptr>());
}

// m_chosen is set only by accept; before an OK it holds -1 and an empty name.
void CRedressementDlg::DonnerRedressementChoisi(std::int32_t& id, std::string& name) const {
    id = m_chosen.id;
    name = m_chosen.name;
}

// ---- The list and the scheme shown -------------------------------------------------------------

void CRedressementDlg::Remplir(std::int32_t initialId) {
    // A failed read of the list warns but still adds whatever was returned.
    std::vector<std::unique_ptr<CIdName>> schemes;
    if (!m_context.DonnerListeRedressements(schemes))
        Warn(m_context, Message::Text(m_context.GetLastError()));
    // Signals are blocked so that adding entries does not run OnSelection for each one; Charger is
    // called once at the end.
    const QSignalBlocker quiet(m_names);
    int initial = 0;
    for (const auto& scheme : schemes) {
        // The entry whose id equals initialId is preselected, else the first; for ids {-1, 4, 9}
        // and initialId 9 that is index 2, for initialId 7 index 0. With duplicate ids the last
        // match wins.
        if (scheme->id == initialId)
            initial = m_names->count();
        m_names->addItem(QString::fromStdString(scheme->name), scheme->id);
    }
    // An empty combo leaves nothing selected: m_current is -1.
    m_current = m_names->count() > 0 ? initial : -1;
    m_names->setCurrentIndex(m_current);
    Charger();
}

// Guard of every tree, initial-weight and library action: editing must be enabled and the current
// entry must not be the no-weighting one.
bool CRedressementDlg::Editable() const {
    return m_editing && IdAt(m_current) != kNoWeighting;
}

// The fields of a scheme not yet defined: the survey's interviews, nothing else.
void CRedressementDlg::Reinitialiser() {
    // Gives a fresh root, the survey's interview count as total and no initial-weight question.
    m_scheme = CRedressement();
    m_scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
    m_scheme.NTotal = m_context.DonnerNbreInterviews();
    m_scheme.ChooseInitialWeight(nullptr);
}

// Several paths dereference GetRacine, so they call this first to be sure a root exists.
void CRedressementDlg::EnsureRoot() {
    if (m_scheme.GetRacine() == nullptr)
        m_scheme.AttacherRacine(std::make_unique<CObjectifRedressement>());
}

// The id is taken before Reinitialiser; the scheme is editable only when an entry is selected, it
// is not the no-weighting entry and the stored scheme could be read.
void CRedressementDlg::Charger() {
    const std::int32_t id = IdAt(m_current);
    Reinitialiser();
    CRedressement stored;
    const bool editable = m_current >= 0 && id != kNoWeighting && m_context.DonnerRedressement(id, stored);
    if (editable) {
        // The copy is bound to the survey: its targets and initial-weight question are read.
        if (stored.GetRacine() == nullptr)
            stored.LireValeurs(m_context);
        // After the assignment the initial-weight question, its reference and the root are taken
        // again from stored, the root by move, so m_scheme owns stored's tree and stored is left
        // without one.
        m_scheme = stored;
        m_scheme.initialWeightQuestion = stored.initialWeightQuestion;
        m_scheme.initialWeightReference = stored.initialWeightReference;
        m_scheme.root = std::move(stored.root);
        EnsureRoot();
        std::string error;
        // Observed counts are recounted against the survey's data; a failure only warns and the
        // scheme stays loaded.
        if (!RecompterObservees(*m_scheme.GetRacine(), m_context, error))
            Warn(m_context, Message::Text(error));
    }
    // The name field shows the scheme's name when editable, the combo's text for other entries,
    // and nothing when no entry is selected.
    m_names->lineEdit()->setText(
        m_current >= 0 ? (editable ? QString::fromStdString(m_scheme.name) : m_names->itemText(m_current))
                       : QString());
    m_description->setText(QString::fromStdString(m_scheme.description));
    m_total->setText(Total(m_scheme.NTotal));
    EnableEditing(editable);
    RemplirArbre();
    // The tree's signals are live here, so selecting the first item runs OnItemSelectionne and
    // shows its rows.
    if (editable && m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    MontrerPoidsInitial();
    // The scheme as loaded counts as unchanged.
    m_modified = false;
}

// A question the definition names and the questionnaire no longer has is shown for what it is,
// and stays the scheme's until another is chosen.
void CRedressementDlg::MontrerPoidsInitial() {
    // Order of preference: the question the scheme holds, then the caption of a question its
    // reference names but the questionnaire lacks, then the no-question text.
    std::string shown = StringTable::Text(StringTable::kAucuneQuestion);
    if (m_scheme.initialWeightQuestion != nullptr)
        shown = m_scheme.initialWeightQuestion->name;
    else if (m_scheme.initialWeightReference.NamesAQuestion())
        shown = m_scheme.initialWeightReference.GoneCaption();
    m_initialWeightName->setText(QString::fromStdString(shown));
}

// The name stays readable in the combo even when read-only. Turning editing off clears the tree
// and hides the rows and scroll bar, since their items and rows point to targets of a scheme just
// reset.
void CRedressementDlg::EnableEditing(bool editable) {
    m_editing = editable;
    m_names->lineEdit()->setReadOnly(!editable);
    m_description->setEnabled(editable);
    m_total->setEnabled(editable);
    m_tree->setEnabled(editable);
    m_initialWeightButton->setEnabled(editable);
    if (!editable) {
        m_tree->clear();
        for (CSaisiePoidsDlg* row : m_rows)
            row->hide();
        m_scroll->hide();
    }
}

// ---- The tree of targets -----------------------------------------------------------------------

void CRedressementDlg::RemplirArbre() {
    // Signals are blocked so clearing and rebuilding do not run OnItemSelectionne per item; it
    // runs once at the end. The root itself has no item: its targets are the top-level items,
    // built only while editing.
    const QSignalBlocker quiet(m_tree);
    m_tree->clear();
    if (m_editing && m_scheme.GetRacine() != nullptr)
        for (int i = 0; i < m_scheme.GetRacine()->DonnerNombreObjectifs(); ++i)
            AjouterItems(*m_scheme.GetRacine()->DonnerObjectif(i), nullptr, m_scheme.GetRacine());
    m_tree->expandAll();
    OnItemSelectionne();
}

void CRedressementDlg::AjouterItems(CObjectifRedressement& target, QTreeWidgetItem* parentItem,
                                    CObjectifRedressement* parent) {
    // Builds items in preorder. The caption is the question's name, else the name or caption of an
    // unusable question, else the modality caption of the parent's question at this target's
    // index: a split question's third child is shown with DonnerLibelleModalite(2).
    auto* item = parentItem != nullptr ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
    item->setData(0, kTargetRole, QVariant::fromValue(reinterpret_cast<quintptr>(&target)));
    item->setData(0, kImageRole, static_cast<int>(target.GetMode()));
    if (target.GetQuestion() != nullptr) {
        item->setText(0, QString::fromStdString(target.GetQuestion()->name));
        item->setToolTip(0, QString::fromStdString(target.GetQuestion()->GetCaption()));
    } else if (const CObjectifRedressement::UnusableQuestion* unusable = target.Unusable()) {
        // Kept as stored; the raking refuses it and says why.
        const std::string shown = unusable->found != nullptr ? unusable->found->name : unusable->reference.GoneCaption();
        item->setText(0, QString::fromStdString(shown));
        item->setToolTip(0, QString::fromStdString(shown));
    } else if (parent != nullptr && parent->GetQuestion() != nullptr) {
        item->setText(0,
                      QString::fromStdString(parent->DonnerLibelleModalite(IndexOfChild(*parent, target))));
    }
    for (int i = 0; i < target.DonnerNombreObjectifs(); ++i)
        AjouterItems(*target.DonnerObjectif(i), item, &target);
}

// A selected item without a question falls back to its parent item's target; the result is null
// unless it has a question and editing is on.
CObjectifRedressement* CRedressementDlg::ObjectifDesLignes() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !m_editing)
        return nullptr;
    CObjectifRedressement* target = Objectif(*item);
    if (target != nullptr && target->GetQuestion() == nullptr && item->parent() != nullptr)
        target = Objectif(*item->parent());
    return target != nullptr && target->GetQuestion() != nullptr ? target : nullptr;
}

void CRedressementDlg::OnItemSelectionne() {
    const CObjectifRedressement* target = ObjectifDesLignes();
    // Signals are blocked so setValue(0) does not redraw the rows before ReserverLibelles has
    // sized their captions; RemplirLignes runs once afterwards.
    const int count = target != nullptr ? target->DonnerNombreModalites() : 0;
    {
        const QSignalBlocker quiet(m_scroll);
        // Positions up to the one that shows the last seven modalities and an empty eighth row.
        m_scroll->setRange(0, std::max(0, count - kPageValeurs));
        m_scroll->setPageStep(kPageValeurs);
        m_scroll->setSingleStep(1);
        m_scroll->setValue(0);
    }
    // Up to eight modalities fit in the rows, so the scroll bar appears only beyond eight.
    m_scroll->setVisible(count > kLignesValeurs);
    ReserverLibelles(target);
    RemplirLignes();
}

// The rows make room for the widest caption of the target shown, and the dialog grows with them
// rather than cutting a caption. A caption wider than a third of the screen is cut there (its
// row's tip shows it whole), so that the dialog keeps its buttons on the screen.
void CRedressementDlg::ReserverLibelles(const CObjectifRedressement* target) {
    // Widest caption measured with the first row's caption font; with an available screen width of
    // 1920 pixels it is capped at 640. Without a screen there is no cap.
    const QFontMetrics metrics = m_rows.front()->Libelle().fontMetrics();
    int widest = 0;
    for (int i = 0; target != nullptr && i < target->DonnerNombreModalites(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(target->DonnerLibelleModalite(i))));
    if (const QScreen* shown = screen())
        widest = std::min(widest, shown->availableGeometry().width() / kCaptionScreenShare);
    for (CSaisiePoidsDlg* row : m_rows)
        row->ReserverLibelle(widest);
    // Only a visible dialog is grown; during construction FitContentsToScreen sizes it afterwards.
    if (isVisible())
        WindowSize::GrowToContents(*this);
}

// Row k shows modality first + k; rows past the last modality are hidden, and the headers show
// only when there is at least one modality.
void CRedressementDlg::RemplirLignes() {
    CObjectifRedressement* target = ObjectifDesLignes();
    const int count = target != nullptr ? target->DonnerNombreModalites() : 0;
    const int first = m_scroll->value();
    for (int k = 0; k < kLignesValeurs; ++k) {
        CSaisiePoidsDlg& row = *m_rows[static_cast<std::size_t>(k)];
        if (first + k < count) {
            row.Afficher(*target, first + k);
            row.show();
        } else {
            row.hide();
        }
    }
    m_observedHeader->setVisible(count > 0);
    m_desiredHeader->setVisible(count > 0);
}

// The bottom shows the last eight modalities; every other move is the scroll bar's own.
void CRedressementDlg::OnDefilement(int action) {
    if (action != QAbstractSlider::SliderToMaximum)
        return;
    const CObjectifRedressement* target = ObjectifDesLignes();
    const int count = target != nullptr ? target->DonnerNombreModalites() : 0;
    m_scroll->setSliderPosition(std::max(0, count - kLignesValeurs));
}

// Marks the scheme changed and refreshes the percentage of every visible row, not only the row
// edited.
void CRedressementDlg::OnValeurModifiee() {
    OnModifie();
    for (CSaisiePoidsDlg* row : m_rows)
        if (!row->isHidden())
            row->RafraichirPourcentage();
}

// A missing selector counts as a cancel. The question is returned only when confirmed; confirmed
// with null means the "Aucune" entry was chosen.
CQuestionEtendue* CRedressementDlg::ChoisirQuestion(std::int16_t filter, const QString& title, bool withNone,
                                                    CQuestionEtendue* initial, bool& confirmed) {
    CQuestionEtendue* chosen = nullptr;
    confirmed =
        m_selecteurs.question && m_selecteurs.question(this, filter, title, withNone, initial, chosen);
    return confirmed ? chosen : nullptr;
}

// A new target goes under the modality item selected, beside the question item selected, or at
// the top: never under a question, whose children would either break the pairing of a split
// question's items with its modalities or take no part in the raking.
void CRedressementDlg::AjouterObjectif(bool split) {
    // The parent is the selected modality item's target, else the selected question item's parent
    // target (a top-level item's parent is the root), else the root when nothing is selected.
    if (!Editable())
        return;
    bool confirmed = false;
    CQuestionEtendue* question = ChoisirQuestion(kClosedQuestions, QString(), false, nullptr, confirmed);
    if (!confirmed || question == nullptr)
        return;
    if (!IsClosedSingleAnswer(*question)) {
        Warn(m_context, Message(StringTable::kSelectionnerQuestionAutorisee));
        return;
    }
    EnsureRoot();
    CObjectifRedressement* parent = m_scheme.GetRacine();
    if (const QTreeWidgetItem* item = m_tree->currentItem()) {
        CObjectifRedressement* selected = Objectif(*item);
        if (selected != nullptr && selected->GetQuestion() == nullptr)
            parent = selected;
        else if (item->parent() != nullptr)
            parent = Objectif(*item->parent());
    }
    std::string error;
    CObjectifRedressement* added =
        AjouterObjectifArbre(*m_scheme.GetRacine(), *parent, *question, split, m_context, error);
    // On refusal the warning is shown and the parent's last target is taken as the one to select.
    if (added == nullptr) {
        Warn(m_context, Message::Text(error));
        added = parent->DonnerObjectif(parent->DonnerNombreObjectifs() - 1);
    }
    // The tree is rebuilt because its items point to targets; the new target's item is then found
    // by address and made current, which shows its rows.
    RemplirArbre();
    if (QTreeWidgetItem* item = [&]() -> QTreeWidgetItem* {
            for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
                if (QTreeWidgetItem* found = FindItem(m_tree->topLevelItem(i), added))
                    return found;
            return nullptr;
        }())
        m_tree->setCurrentItem(item);
    OnModifie();
}

void CRedressementDlg::OnRetirer() {
    if (!Editable())
        return;
    QTreeWidgetItem* item = m_tree->currentItem();
    // With no item selected there is nothing to remove: the application beeps.
    if (item == nullptr) {
        QApplication::beep();
        return;
    }
    CObjectifRedressement* target = Objectif(*item);
    CObjectifRedressement* parent =
        item->parent() != nullptr ? Objectif(*item->parent()) : m_scheme.GetRacine();
    if (target == nullptr || parent == nullptr)
        return;
    // A modality item belongs to its split question and cannot be removed alone.
    if (EstNoeudModalite(*target, parent)) {
        Warn(m_context, Message(StringTable::kImpossibleSupprimerItem));
        return;
    }
    if (!m_context.GetUserInterface().AskYesNo(Message(StringTable::kSupprimerEnregistrement)))
        return;
    // Removed by index under its parent after confirmation; the tree is rebuilt at once, as the
    // removed target's items would otherwise point to freed targets.
    parent->RetirerObjectif(IndexOfChild(*parent, *target));
    RemplirArbre();
    OnModifie();
}

void CRedressementDlg::OnPoidsInitial() {
    if (!Editable())
        return;
    bool confirmed = false;
    // Numeric questions, with "Aucune" offered and the current question preset; confirming
    // "Aucune" passes null and clears the initial weight, while cancelling leaves it unchanged.
    CQuestionEtendue* question =
        ChoisirQuestion(kNumericQuestions, QString(), true, m_scheme.initialWeightQuestion, confirmed);
    if (!confirmed)
        return;
    m_scheme.ChooseInitialWeight(question);
    MontrerPoidsInitial();
    OnModifie();
}

// ---- Saving ------------------------------------------------------------------------------------

bool CRedressementDlg::Enregistrer() {
    // No selected entry, or the no-weighting entry, cannot be saved: false without a warning.
    if (m_current < 0 || IdAt(m_current) == kNoWeighting)
        return false;
    // The total shown unchanged is the scheme's own, not the fifteen digits it is shown with.
    double total = m_scheme.NTotal;
    // The text is parsed only when it differs from the formatted total; unreadable text becomes 0,
    // so "abc" and "-3" alike are refused below, as is NaN by the negated comparison.
    if (m_total->text() != Total(m_scheme.NTotal) && !ReadTotal(m_total->text(), total))
        total = 0.0;
    if (!(total > 0.0)) {
        Warn(m_context, Message(StringTable::kEntrerNombrePositif));
        m_total->setFocus();
        return false;
    }
    EnsureRoot();
    m_scheme.id = IdAt(m_current);
    // Blanks at the ends of a name do not show in a list: the name is kept without them.
    m_scheme.name = DefinitionNames::Trimmed(m_names->lineEdit()->text().toStdString());
    if (const auto refused =
            DefinitionNames::RefuseName(m_context, DefinitionNames::Kind::Weighting, m_scheme.name, m_scheme.id)) {
        Warn(m_context, *refused);
        m_names->setFocus();
        return false;
    }
    m_scheme.description = m_description->text().toStdString();
    m_scheme.NTotal = total;
    if (auto refused = VerifierRedressement(m_scheme, m_context)) {
        Warn(m_context, *refused);
        // A refused scheme keeps the dialog open; the rows are redrawn from the current selection.
        RemplirLignes();
        return false;
    }
    std::string error;
    if (!EnregistrerRedressement(m_scheme, m_context, error)) {
        Warn(m_context, Message::Text(error));
        return false;
    }
    // The combo entry is renamed with signals blocked so OnSelection does not run; its data takes
    // m_scheme.id as it stands after EnregistrerRedressement.
    const QString name = QString::fromStdString(m_scheme.name);
    {
        const QSignalBlocker quiet(m_names);
        m_names->setItemText(m_current, name);
        m_names->setItemData(m_current, m_scheme.id);
    }
    m_names->lineEdit()->setText(name);
    m_modified = false;
    return true;
}

// ---- Buttons by the name -----------------------------------------------------------------------

void CRedressementDlg::OnNouveau() {
    // Pending changes are settled first; declining that stops the creation.
    if (!SettleChanges())
        return;
    const QString caption = QString::fromStdString(StringTable::Text(StringTable::kNouveauRedressement));
    {
        const QSignalBlocker quiet(m_names);
        // The new entry is stored with kNotStored as its id and selected without signals, then
        // filled with Reinitialiser's defaults.
        m_names->addItem(caption, kNotStored);
    }
    SelectQuietly(m_names->count() - 1);
    Reinitialiser();
    m_scheme.name = caption.toStdString();
    m_names->lineEdit()->setText(caption);
    m_description->clear();
    m_total->setText(Total(m_scheme.NTotal));
    EnableEditing(true);
    RemplirArbre();
    MontrerPoidsInitial();
    m_names->setFocus();
    m_names->lineEdit()->selectAll();
    // Marked changed from the start, so leaving an untouched new scheme still asks whether to save
    // it.
    m_modified = true;
}

void CRedressementDlg::OnVersBibliotheque() {
    if (!Editable())
        return;
    // The copy's targets are those of the tree as it stands, saved or not.
    CRedressement copy(m_scheme);
    // The copy takes the name and description as typed; its definition is written from the working
    // tree and read back, so unsaved edits go to the library too.
    copy.name = m_names->lineEdit()->text().toStdString();
    copy.description = m_description->text().toStdString();
    copy.initialWeightQuestion = m_scheme.initialWeightQuestion;
    copy.definition = m_scheme.EcrireValeurs(m_context, false);
    copy.LireValeurs(m_context);
    std::string error;
    switch (CopierVersBibliotheque(copy, m_context, error)) {
    case CopieBibliotheque::Copiee:
        m_context.GetUserInterface().ShowMessage(Message(StringTable::kAjoutBibliotheque),
                                                 UserInterface::Icon::Information);
        break;
    case CopieBibliotheque::BibliothequeInaccessible:
        Warn(m_context, Message(StringTable::kOuvrirBibliotheque));
        break;
    case CopieBibliotheque::Echec:
        Warn(m_context, Message::Text(error));
        break;
    // A refused copy shows nothing more.
    case CopieBibliotheque::Refusee:
        break;
    }
}

void CRedressementDlg::OnDeBibliotheque() {
    if (!Editable())
        return;
    // The library must open before its weighting list is read; a failed list read stops silently.
    CBibliotheque library(m_context);
    if (!library.Open()) {
        Warn(m_context, Message(StringTable::kOuvrirBibliotheque));
        return;
    }
    std::vector<std::unique_ptr<CIdName>> list;
    if (!library.GetWeightingList(list))
        return;
    std::vector<CIdName> items;
    for (const auto& entry : list)
        items.push_back(*entry);
    std::int32_t chosen = 0;
    if (!m_selecteurs.liste || !m_selecteurs.liste(this, std::move(items), chosen))
        return;
    // The rows and scroll bar are hidden while the import works on m_scheme, whose targets they
    // show.
    for (CSaisiePoidsDlg* row : m_rows)
        row->hide();
    m_scroll->hide();
    // Asks, under a title naming the library's question, for the survey's closed question that
    // stands for it.
    const auto choose = [this](const std::string& name) -> CQuestionEtendue* {
        bool confirmed = false;
        const QString title = QString::fromStdString(
            StringTable::Format(Message(StringTable::kQuestionCorrespondante, {name})));
        return ChoisirQuestion(kClosedQuestions, title, false, nullptr, confirmed);
    };
    // The typed name and description are put in m_scheme first, so the import starts from them.
    m_scheme.name = m_names->lineEdit()->text().toStdString();
    m_scheme.description = m_description->text().toStdString();
    if (!LireDeBibliotheque(library, chosen, m_scheme, m_context, choose)) {
        // On failure only the rows are redrawn; on success the fields and tree are refilled from
        // m_scheme and the first item is selected.
        RemplirLignes();
        return;
    }
    m_names->lineEdit()->setText(QString::fromStdString(m_scheme.name));
    m_description->setText(QString::fromStdString(m_scheme.description));
    RemplirArbre();
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    OnModifie();
}

// ---- OK ----------------------------------------------------------------------------------------

void CRedressementDlg::accept() {
    if (m_modified) {
        // Taken before settling, because a new entry whose save was declined leaves m_current at
        // -1 afterwards.
        const bool wasNew = IdAt(m_current) == kNotStored;
        if (!SettleChanges())
            return;
        // A new scheme whose saving was declined is no scheme to choose: the dialog stays open on
        // the first entry.
        if (wasNew && m_current < 0) {
            SelectQuietly(m_names->count() > 0 ? 0 : -1);
            Charger();
            return;
        }
    }
    // The chosen pair is the current entry's id and combo text, or the no-weighting id with the
    // "Aucun redressement" text.
    m_chosen = m_current >= 0 && IdAt(m_current) != kNoWeighting
                   ? CIdName(IdAt(m_current), m_names->itemText(m_current).toStdString())
                   : CIdName(kNoWeighting, StringTable::Text(StringTable::kAucunRedressement));
    // With the box checked, the chosen scheme also becomes the study context's weighting code and
    // label.
    if (m_default->isChecked()) {
        m_context.weightingCode = m_chosen.id;
        m_context.weightingLabel = m_chosen.name;
    }
    QDialog::accept();
}

// Deletion hook of the base dialog, handed to EffacerRedressement with the study context.
bool CRedressementDlg::Effacer(std::int32_t id, std::string& error) {
    return EffacerRedressement(id, m_context, error);
}
