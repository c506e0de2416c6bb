/*
 * Runs the modality-profile dialog. The frame supplies the two trees and the buttons, and
 * ModalityTreeMoves carries every move of questions and modalities between them. NamedProfiles
 * keeps the named profiles, calling BuildProfile to read the profile tree and ShowProfile to
 * refill it. Each edit ends in Modified, which passes the change on to NamedProfiles. The Alt-key
 * toggles write the display options of the selected modalities, and the menu "Profil" counts,
 * sorts or prunes the modalities of one line or of every line. OK closes the dialog only after the
 * optional same-count check and NamedProfiles's Terminer both succeed.
 */
#include "gui/requests/ProfilModalitesDlg.h"

#include "app/ContexteEtude.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "framework/MultiTree.h"
#include "framework/WindowSize.h"
#include "gui/requests/NamedProfiles.h"
#include "gui/requests/ModalityTreeMoves.h"
#include "gui/requests/ProfileDialogFrame.h"
#include "tabulation/MoteurTableau.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using Trees = ModalityTreeMoves;

// Item data of a separator line, shared with ModalityTreeMoves so both tell separators from
// question lines by the same value.
constexpr int kSeparator = Trees::kSeparator;
// Index of the separator's image among those of m_icons.
constexpr int kSeparatorIcon = 20;
// Indexes 0 and 1 of the modality array are never used by an item: -1 marks a separator.
constexpr int kBlankModalities = 2;
// Modality codes of the missing answers that ModalitesManquantes looks for in each line:
// non-response here, not asked below.
constexpr int kNonReponse = -1;
constexpr int kNonInterroge = -2;

// Reads the integer an item carries (see the class comment): a question's index, minus a
// modality's index, or the separator value.
int DataOf(const QTreeWidgetItem& item) {
    return Trees::DataOf(item);
}

// OnOptionBox uses it to tell a modality item from a line item.
bool IsModalityItem(const QTreeWidgetItem& item) {
    return Trees::IsModalityItem(item);
}

// The buttons between the trees, from the top.
constexpr ProfileButtonSpec kMoveButtons[] = {
    {CProfilModalitesDlg::kVersProfil, ">", "Ajouter la sélection au profil (Alt+Droite)"},
    {CProfilModalitesDlg::kToutVersProfil, ">>", "Ajouter toutes les questions du niveau"},
    {CProfilModalitesDlg::kRetour, "<", "Retirer la sélection du profil (Alt+Gauche)"},
    {CProfilModalitesDlg::kToutRetour, "<<", "Retirer toutes les lignes du profil"},
};

// The buttons beside the profile tree, from the top.
constexpr ProfileButtonSpec kLineButtons[] = {
    {CProfilModalitesDlg::kMonter, "▲", "Monter la ligne (Alt+Haut)"},
    {CProfilModalitesDlg::kDescendre, "▼", "Descendre la ligne (Alt+Bas)"},
    {CProfilModalitesDlg::kSansManquantes, "N&R", "Enlever les non-réponses et les non-interrogés"},
    {CProfilModalitesDlg::kSeparateur, "—", "Insérer une ligne de séparation"},
};

// The display options' toggles, by the modality's option: its letter and its key with Alt.
struct OptionToggle {
    // Shown on the box; for the first three options the box's own font also shows the style.
    const char* letter;
    // Pressed with Alt, it toggles the box just as a click would.
    Qt::Key key;
    const char* tip;
};
// Position in this array is the option index: it picks the box in m_optionBoxes, its object name
// in kOptionBoxes and the entry of a modality's displayOptions that the box writes.
constexpr std::array<OptionToggle, 4> kToggles{{
    {"B", Qt::Key_B, "Gras (Alt+B)"},
    {"I", Qt::Key_I, "Italique (Alt+I)"},
    {"U", Qt::Key_U, "Souligné (Alt+U)"},
    {"S", Qt::Key_S, "Ombré (Alt+S)"},
}};

// The menu "Profil" of the profile tree, in order; null for a separator.
constexpr const char* kMenuItems[] = {
    "Trier par &fréquence",     "Trier selon ordre dans &questionnaire", "Trier selon ordre &alphabétique",
    "Enlever les fréquences &nulles", nullptr, "Enlever les non-&réponses", "Enlever les non-&interrogés", nullptr,
    "Ajouter les non-ré&ponses", "Ajouter les non-in&terrogés",
};

} // namespace

// Builds the controls and lists the questions in the questionnaire tree; the filter passed here
// accepts every question. It then hands NamedProfiles the two callbacks it uses to read and refill
// the profile tree, and opens the profile given.
CProfilModalitesDlg::CProfilModalitesDlg(CContexteEtude& context, int level, const CProfil& profile,
                                         QWidget* parent)
    : QDialog(parent), m_context(context), m_level(level), m_profile(profile) {
    setWindowTitle(QStringLiteral("Profils"));
    setObjectName(QStringLiteral("CProfilModalitesDlg"));
    BuildControls();
    m_trees->FillQuestionnaire(*m_questionnaire, [](const CQuestionEtendue&) { return true; });
    m_named = m_frame->NameProfiles(m_context, NamedProfiles::ProfilsModalites(m_context),
                                    {[this](CProfil& built) { return BuildProfile(built); },
                                     [this](const CProfil& shown) { ShowProfile(shown); }},
                                    *this);
    // m_named is already assigned here, which Modified needs if the show callback runs, since
    // ShowProfile reaches it through MoveEverything.
    m_named->Ouvrir(m_profile);
    WindowSize::FitContentsToScreen(*this);
}

CProfilModalitesDlg::~CProfilModalitesDlg() = default;

// ---- Controls ---------------------------------------------------------------------------------

void CProfilModalitesDlg::BuildControls() {
    // The Keys give Alt+Right, Alt+Left, Alt+Up and Alt+Down to the add, remove, up and down
    // buttons; the frame must exist before the tree pointers are read from it.
    m_frame = std::make_unique<ProfileDialogFrame>(*this, kMoveButtons, kLineButtons,
                                                   ProfileDialogFrame::Keys{kVersProfil, kRetour, kMonter, kDescendre});
    m_questionnaire = m_frame->questionnaire;
    m_profileTree = m_frame->profile;
    m_trees = std::make_unique<ModalityTreeMoves>(m_context, *m_questionnaire, false, kBlankModalities,
                                                  [this](const CQuestionEtendue& question) { return IsInLevel(question); });
    // Gap between the line buttons and the option toggles, which go into the frame's lineColumn
    // below them.
    m_frame->lineColumn->addSpacing(12);
    for (std::size_t option = 0; option < kToggles.size(); ++option) {
        auto* box = new QToolButton(this);
        box->setText(QString::fromLatin1(kToggles[option].letter));
        box->setToolTip(QString::fromUtf8(kToggles[option].tip));
        box->setCheckable(true);
        box->setFixedWidth(44);
        QFont letterFont = box->font();
        letterFont.setBold(option == 0);
        letterFont.setItalic(option == 1);
        letterFont.setUnderline(option == 2);
        box->setFont(letterFont);
        // Object name taken from kOptionBoxes at the same index.
        box->setObjectName(QString::number(kOptionBoxes[option]));
        m_optionBoxes[option] = box;
        m_frame->lineColumn->addWidget(box);
        // A click has already flipped the checked state, so OnOptionBox reads the new one.
        connect(box, &QToolButton::clicked, this, [this, option] { OnOptionBox(static_cast<int>(option)); });
        auto* key = new QShortcut(QKeySequence(Qt::ALT | kToggles[option].key), this);
        // QAbstractButton::toggle flips the state without emitting clicked, so the shortcut calls
        // OnOptionBox itself after toggling.
        connect(key, &QShortcut::activated, this, [this, box, option] {
            box->toggle();
            OnOptionBox(static_cast<int>(option));
        });
    }

    // ConnectMoves wires each listed id to its move: the first move serves the add and remove
    // buttons, the second the add-all and remove-all ones, the third the arrows, the last the
    // separator button. A listed id whose move is empty throws there, at construction.
    m_frame->ConnectMoves({kVersProfil, kToutVersProfil, kRetour, kToutRetour, kMonter, kDescendre, kSeparateur},
                          {[this](CMultiTree& source, CMultiTree& target) { MoveSelected(source, target); },
                           [this](CMultiTree& source, CMultiTree& target) { MoveEverything(source, target); },
                           [this](bool up) { MoveLine(up); }, [this] { InsertSeparator(); }});
    // N&R removes both kinds of missing modality from every line (mode 2 for each).
    connect(&Bouton(kSansManquantes), &QPushButton::clicked, this, [this] { ModalitesManquantes(2, 2); });

    // Keeps the toggles in step with the options of the current item.
    connect(m_profileTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ShowOptionsOf(current); });
    m_profileTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_profileTree, &QWidget::customContextMenuRequested, this, &CProfilModalitesDlg::OnProfileContextMenu);

    // Built once and reused by every right-click and by ProfileMenu.
    m_menu = new QMenu(QStringLiteral("Profil"), this);
    // Parallel to kMenuItems, index for index; an empty function stands at each separator and is
    // never connected. The ModalitesManquantes pairs read: (2,0) removes non-responses, (0,2)
    // removes not asked, (1,0) and (0,1) add them.
    const std::function<void()> actions[] = {
        [this] { TrierParFrequence(); },
        [this] { TrierSelonQuestionnaire(); },
        [this] { TrierAlphabetique(); },
        [this] { EnleverFrequencesNulles(); },
        {},
        [this] { ModalitesManquantes(2, 0); },
        [this] { ModalitesManquantes(0, 2); },
        {},
        [this] { ModalitesManquantes(1, 0); },
        [this] { ModalitesManquantes(0, 1); },
    };
    for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
        if (kMenuItems[i] == nullptr)
            m_menu->addSeparator();
        else
            connect(m_menu->addAction(QString::fromUtf8(kMenuItems[i])), &QAction::triggered, this, actions[i]);
    }
}

// Throws std::logic_error for an id the frame did not create.
QPushButton& CProfilModalitesDlg::Bouton(Button id) const {
    return m_frame->Button(id);
}

// Remembers the item the commands will act on; null makes them act on every line (see
// LinesOfMenu).
QMenu& CProfilModalitesDlg::ProfileMenu(QTreeWidgetItem* item) {
    m_menuItem = item;
    return *m_menu;
}

void CProfilModalitesDlg::OnProfileContextMenu(const QPoint& point) {
    // exec blocks until the menu closes, so the chosen command runs while m_menuItem still holds
    // the clicked item; itemAt gives null on empty space.
    ProfileMenu(m_profileTree->itemAt(point)).exec(m_profileTree->viewport()->mapToGlobal(point));
    // Cleared so that later direct calls to the commands act on every line.
    m_menuItem = nullptr;
}

// ---- Items ------------------------------------------------------------------------------------

QTreeWidgetItem* CProfilModalitesDlg::NewSeparatorItem(int position) const {
    auto* item = new QTreeWidgetItem();
    item->setData(0, Qt::UserRole, kSeparator);
    item->setText(0, QStringLiteral("-"));
    item->setIcon(0, m_icons.GetImage(kSeparatorIcon));
    QTreeWidgetItem& root = *m_profileTree->invisibleRootItem();
    // A position out of range, such as -1, appends the separator; otherwise it goes before the
    // line now at that index.
    if (position < 0 || position > root.childCount())
        root.addChild(item);
    else
        root.insertChild(position, item);
    return item;
}

bool CProfilModalitesDlg::IsInLevel(const CQuestionEtendue& question) const {
    // A negative level keeps only questions of level 0; otherwise EstDansNiveau decides.
    return m_level < 0 ? question.level == 0 : EstDansNiveau(question, m_level, m_context);
}

// ---- Moves ------------------------------------------------------------------------------------

void CProfilModalitesDlg::MoveModality(QTreeWidgetItem* item, CMultiTree& target, bool show) {
    // Null when ModalityTreeMoves placed nothing; only a placed item can be shown.
    QTreeWidgetItem* placed = m_trees->MoveModality(item, target);
    if (placed != nullptr && show)
        Trees::ShowMoved(target, *placed);
}

void CProfilModalitesDlg::MoveSelected(CMultiTree& source, CMultiTree& target) {
    // Flags the change only when ModalityTreeMoves reports a move.
    if (m_trees->MoveSelected(source, target))
        Modified();
}

void CProfilModalitesDlg::MoveEverything(CMultiTree& source, CMultiTree& target) {
    // Flags the change even when the source tree was already empty.
    m_trees->MoveEverything(source, target);
    Modified();
}

void CProfilModalitesDlg::MoveLine(bool up) {
    // Null when nothing moved, in which case nothing is selected or flagged.
    if (QTreeWidgetItem* moved = m_trees->MoveLine(*m_profileTree, up)) {
        m_profileTree->SelectItem(moved);
        Modified();
    }
}

void CProfilModalitesDlg::InsertSeparator() {
    // A current modality stands for its line, so the separator goes right after that line, never
    // among its modalities, and with nothing current it is appended (-1). Example: a modality of
    // the line at index 2 is current, so the separator is inserted at 3.
    QTreeWidgetItem* current = m_profileTree->currentItem();
    if (current != nullptr && current->parent() != nullptr)
        current = current->parent();
    const int position = current != nullptr ? m_profileTree->indexOfTopLevelItem(current) + 1 : -1;
    m_profileTree->SelectItem(NewSeparatorItem(position));
    Modified();
}

// ---- Display options ------------------------------------------------------------------------

void CProfilModalitesDlg::OnOptionBox(int option) {
    // Reads the state the click or shortcut has just set, and writes that same value to every
    // selected modality.
    const bool on = m_optionBoxes[static_cast<std::size_t>(option)]->isChecked();
    auto apply = [this, option, on](QTreeWidgetItem& modalityItem) {
        // Items with no modality behind them are skipped.
        if (CModaliteEtendue* modality = m_trees->ModalityOf(modalityItem)) {
            modality->displayOptions[static_cast<std::size_t>(option)] = on;
            m_trees->StyleModalityItem(modalityItem);
        }
    };
    // A selected question line passes the option to all its modalities, while a separator has
    // none. A modality selected along with its line is written twice, with the same value.
    for (QTreeWidgetItem* item = m_profileTree->GetFirstSelectedItem(); item != nullptr;
         item = m_profileTree->GetNextSelectedItem(item)) {
        if (IsModalityItem(*item)) {
            apply(*item);
        } else {
            for (int i = 0; i < item->childCount(); ++i)
                apply(*item->child(i));
        }
    }
}

void CProfilModalitesDlg::ShowOptionsOf(QTreeWidgetItem* item) {
    // With no item, or one for which ModalityOf gives null, all four boxes end unchecked.
    const CModaliteEtendue* modality = item != nullptr ? m_trees->ModalityOf(*item) : nullptr;
    for (std::size_t option = 0; option < m_optionBoxes.size(); ++option)
        m_optionBoxes[option]->setChecked(modality != nullptr && modality->displayOptions[option]);
}

// ---- The menu "Profil" ----------------------------------------------------------------------

std::vector<QTreeWidgetItem*> CProfilModalitesDlg::LinesOfMenu() const {
    std::vector<QTreeWidgetItem*> lines;
    // With a remembered item the result is its line alone, or nothing when that line is a
    // separator; the other lines are never touched then.
    if (m_menuItem != nullptr) {
        QTreeWidgetItem* line = m_menuItem->parent() != nullptr ? m_menuItem->parent() : m_menuItem;
        if (DataOf(*line) != kSeparator)
            lines.push_back(line);
        return lines;
    }
    // Without one, every question line, in tree order.
    for (int i = 0; i < m_profileTree->topLevelItemCount(); ++i)
        if (DataOf(*m_profileTree->topLevelItem(i)) != kSeparator)
            lines.push_back(m_profileTree->topLevelItem(i));
    return lines;
}

void CProfilModalitesDlg::SortLine(QTreeWidgetItem& line,
                                   const std::function<bool(const QTreeWidgetItem&, const QTreeWidgetItem&)>& before) {
    // Ordered while still under their line, where they are known as modalities.
    QList<QTreeWidgetItem*> children;
    for (int i = 0; i < line.childCount(); ++i)
        children.append(line.child(i));
    // stable_sort keeps modalities that compare equal, such as two with the same count, in their
    // present order.
    std::stable_sort(children.begin(), children.end(),
                     [&before](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return before(*a, *b); });
    // takeChildren detaches the items without deleting them; they are added back in sorted order,
    // then each is restyled.
    line.takeChildren();
    line.addChildren(children);
    for (QTreeWidgetItem* child : children)
        m_trees->StyleModalityItem(*child);
}

// The weighted count of each modality of the line's question, into the modalities' extra word.
bool CProfilModalitesDlg::CountLine(QTreeWidgetItem& line) {
    CQuestionEtendue* question = m_trees->QuestionOf(line);
    // Null for an item with no question behind it; the callers then stop.
    if (question == nullptr)
        return false;
    const int count = question->GetNbreModalite();
    // Identity map, so counts[i] belongs to modality index i of the question: with 4 modalities
    // the map is 0, 1, 2, 3.
    std::vector<std::uint16_t> map(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        map[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    std::vector<double> counts;
    double respondents = 0.0;
    double total = 0.0;
    std::string error;
    CMoteurTableau engine(m_context);
    // Counted with the study's current level, universe and weighting. On failure the engine's
    // error text is shown as a warning and the line is left as it was.
    if (!engine.CompterModalites(*question, counts, respondents, total, map, m_context.currentLevel,
                                 m_context.universeCode, m_context.weightingCode, error)) {
        m_context.GetUserInterface().ShowMessage(Message::Text(error), UserInterface::Icon::Warning);
        return false;
    }
    for (int i = 0; i < line.childCount(); ++i) {
        CModaliteEtendue* modality = m_trees->ModalityOf(*line.child(i));
        // Modalities are matched to counts by code, not by position, since the line may hold them
        // in any order or only some of them; one whose code is not found keeps its previous
        // extraWord.
        const int found = modality != nullptr ? question->TrouverModalite(modality->code) : -1;
        if (found >= 0 && static_cast<std::size_t>(found) < counts.size())
            modality->extraWord = static_cast<std::int32_t>(counts[static_cast<std::size_t>(found)]);
    }
    return true;
}

void CProfilModalitesDlg::TrierParFrequence() {
    // A failed count stops the command at once; lines handled before it stay sorted.
    for (QTreeWidgetItem* line : LinesOfMenu()) {
        if (!CountLine(*line))
            return;
        SortLine(*line, [this](const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
            // Descending by count: counts 5, 12, 0 give the order 12, 5, 0.
            return m_trees->ModalityOf(a)->extraWord > m_trees->ModalityOf(b)->extraWord;
        });
    }
    Modified();
}

void CProfilModalitesDlg::TrierSelonQuestionnaire() {
    for (QTreeWidgetItem* line : LinesOfMenu())
        SortLine(*line, [](const QTreeWidgetItem& a, const QTreeWidgetItem& b) { return -DataOf(a) < -DataOf(b); });
    Modified();
}

void CProfilModalitesDlg::TrierAlphabetique() {
    for (QTreeWidgetItem* line : LinesOfMenu())
        SortLine(*line, [](const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
            // Case-insensitive, on the shown text.
            return QString::compare(a.text(0), b.text(0), Qt::CaseInsensitive) < 0;
        });
    Modified();
}

void CProfilModalitesDlg::EnleverFrequencesNulles() {
    for (QTreeWidgetItem* line : LinesOfMenu()) {
        if (!CountLine(*line))
            return;
        // Collected first, since each move takes an item out of the line and shifts the indexes of
        // the rest.
        std::vector<QTreeWidgetItem*> empty;
        for (int i = 0; i < line->childCount(); ++i)
            if (m_trees->ModalityOf(*line->child(i))->extraWord == 0)
                empty.push_back(line->child(i));
        // The last modality moved back takes its line with it.
        for (QTreeWidgetItem* modality : empty)
            MoveModality(modality, *m_questionnaire, false);
    }
    Modified();
}

void CProfilModalitesDlg::ModalitesManquantes(int nonResponse, int notAsked) {
    // Each kind pairs the code sought with its mode: 0 skips the kind, 2 removes, and any other
    // value adds.
    const std::pair<int, int> kinds[] = {{kNonReponse, nonResponse}, {kNonInterroge, notAsked}};
    for (const auto& [code, mode] : kinds) {
        if (mode == 0)
            continue;
        // Line data are gathered before any move, because moves add, empty and delete lines; each
        // line is then found again by its data.
        std::vector<int> lines;
        for (int i = 0; i < m_profileTree->topLevelItemCount(); ++i)
            if (DataOf(*m_profileTree->topLevelItem(i)) != kSeparator)
                lines.push_back(DataOf(*m_profileTree->topLevelItem(i)));
        for (int itemData : lines) {
            QTreeWidgetItem* line = Trees::RootWithData(*m_profileTree, itemData);
            if (line == nullptr)
                continue;
            // Removing looks in the profile line. Adding looks in the questionnaire's line of the
            // same question; a question wholly in the profile has no such line, so it is skipped.
            QTreeWidgetItem* from = mode == 2 ? line : Trees::RootWithData(*m_questionnaire, itemData);
            if (from == nullptr)
                continue;
            for (int i = 0; i < from->childCount(); ++i) {
                const CModaliteEtendue* modality = m_trees->ModalityOf(*from->child(i));
                if (modality != nullptr && modality->code == code) {
                    if (mode == 2)
                        DropMissingModality(from->child(i));
                    else
                        MoveModality(from->child(i), *m_profileTree, true);
                    // Only the first matching modality of each line is handled, and stopping also
                    // avoids reading children the move has just changed.
                    break;
                }
            }
        }
    }
    // Flags the change even when nothing matched.
    Modified();
}

// A question chosen whole is no longer among the available ones: its missing modality leaves the
// profile without bringing the question back there. One partly chosen takes it back.
void CProfilModalitesDlg::DropMissingModality(QTreeWidgetItem* item) {
    QTreeWidgetItem* line = item->parent();
    // An item with no line, or whose question still has a line in the questionnaire tree, goes
    // back there as any move would.
    if (line == nullptr || Trees::RootWithData(*m_questionnaire, DataOf(*line)) != nullptr) {
        MoveModality(item, *m_questionnaire, false);
        return;
    }
    // Otherwise the item is deleted, which takes it out of its line, and the line is deleted once
    // it holds no modality.
    delete item;
    if (line->childCount() == 0)
        delete line;
}

// ---- The profile and the trees ------------------------------------------------------------

bool CProfilModalitesDlg::BuildProfile(CProfil& profile) {
    // Registered with NamedProfiles as the build callback; cleared first so the profile holds only
    // what the tree gives.
    profile.RemoveAll();
    // A failed build shows the select-a-modality warning and refuses the profile.
    if (!m_trees->Build(*m_profileTree, profile, true)) {
        m_context.GetUserInterface().ShowMessage(Message(StringTable::kSelectionnerUneModalite),
                                                 UserInterface::Icon::Warning);
        return false;
    }
    return true;
}

void CProfilModalitesDlg::ShowProfile(const CProfil& profile) {
    // The profile tree is emptied into the questionnaire first, so it shows only the new profile;
    // separators are created at the end as Show asks for them.
    MoveEverything(*m_profileTree, *m_questionnaire);
    m_trees->Show(profile, *m_profileTree, false, [this] { NewSeparatorItem(-1); });
}

// The first question line sets the expected count, and separators are ignored. Counts 3, 3, 4
// select the third line and warn. A profile with no question line passes.
bool CProfilModalitesDlg::SameNumberOfModalities() {
    int expected = -1;
    for (int i = 0; i < m_profileTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = m_profileTree->topLevelItem(i);
        if (DataOf(*line) == kSeparator)
            continue;
        if (expected < 0) {
            expected = line->childCount();
        } else if (line->childCount() != expected) {
            m_profileTree->SelectItem(line);
            m_context.GetUserInterface().ShowMessage(Message(StringTable::kMemeNombreModalites),
                                                     UserInterface::Icon::Warning);
            return false;
        }
    }
    return true;
}

void CProfilModalitesDlg::Modified() {
    m_named->Modifier();
}

void CProfilModalitesDlg::accept() {
    // The count check runs only when SetMemeNombreModalites turned it on; a failure keeps the
    // dialog open.
    if (m_sameNumber && !SameNumberOfModalities())
        return;
    // m_profile is what GetProfil returns, and the dialog closes only when Terminer succeeds on
    // it.
    if (!m_named->Terminer(m_profile))
        return;
    QDialog::accept();
}
