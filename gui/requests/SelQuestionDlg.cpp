/*
 * Lets the user pick one question, or several, from the survey's questionnaire shown as a tree,
 * with a filter code deciding which questions may be chosen. Remplir builds the tree once, on
 * first show, from the study context, nesting each question under the latest item of the depth
 * above. Question items store only their index and read their name and icon from the context each
 * time they are drawn. accept goes to AcceptOne or AcceptSeveral, which check the selection
 * through AcceptableQuestion and then either store the choice and close or warn and stay open. The
 * title, selection mode and "Aucune" option are read only at that first show.
 */
#include "gui/requests/SelQuestionDlg.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "framework/MultiTree.h"
#include "framework/WindowSize.h"
#include "gui/requests/SelectionButtons.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <map>

namespace {

// Pairs a filter code with the test a question must pass under it; EstAutorisee lets every
// question pass for a code absent from kFilters.
struct FilterEntry {
    std::int16_t filter;
    bool (*allows)(const CQuestionEtendue& question);
};

// A closed question with a nonzero ranking is refused here even though it is closed.
bool IsClosedWithoutRanking(const CQuestionEtendue& question) {
    return question.EstFermee() && question.ranking == 0;
}

// Searched linearly by EstAutorisee, so if a code appeared twice only its first entry would count.
constexpr std::array kFilters{
    FilterEntry{CSelQuestionDlg::kFermees, [](const CQuestionEtendue& q) { return q.EstFermee(); }},
    FilterEntry{CSelQuestionDlg::kTout, [](const CQuestionEtendue&) { return true; }},
    FilterEntry{CSelQuestionDlg::kNumeriques, [](const CQuestionEtendue& q) { return q.EstNumerique(); }},
    FilterEntry{CSelQuestionDlg::kFermeesSansClassement, IsClosedWithoutRanking},
    FilterEntry{CSelQuestionDlg::kFermeesSansClassementOuNumeriques,
                [](const CQuestionEtendue& q) {
                    // A numeric question passes the second test only when it is not also closed,
                    // so a closed numeric question with a ranking is still refused.
                    return IsClosedWithoutRanking(q) || (q.EstNumerique() && !q.EstFermee());
                }},
    FilterEntry{CSelQuestionDlg::kHorsChapitres, [](const CQuestionEtendue& q) { return q.kind != 0; }},
    FilterEntry{CSelQuestionDlg::kOuvertes, [](const CQuestionEtendue& q) { return q.EstOuverte(); }},
};

// Returns null without a study context; otherwise the index goes to DonnerQuestion unchecked,
// including kAucune and kNoQuestion.
CQuestionEtendue* QuestionAt(int index) {
    const CContexteEtude* context = GetContexte();
    return context != nullptr ? context->DonnerQuestion(index) : nullptr;
}

// The index of an item that names no question and is not "Aucune".
constexpr int kNoQuestion = -2;

// Returns kNoQuestion when UserRole holds no integer. Calling the base data directly also avoids
// endless recursion, since QuestionItem::data itself calls IndexOf.
int IndexOf(const QTreeWidgetItem& item) {
    bool ok = false;
    // The stored index itself, not what an item that reads its question answers.
    const int index = item.QTreeWidgetItem::data(0, Qt::UserRole).toInt(&ok);
    return ok ? index : kNoQuestion;
}

// An item of a question: its data is the question's index; its text and icon are read from the
// survey whenever they are shown, the icon telling whether the filter lets it be chosen.
class QuestionItem : public QTreeWidgetItem {
public:
    // Keeps a reference to the dialog for its filter and icons, so the item must not outlive the
    // dialog.
    QuestionItem(int index, const CSelQuestionDlg& dialog) : QTreeWidgetItem(UserType), m_dialog(dialog) {
        setData(0, Qt::UserRole, index);
    }

    // Only column 0 of an item whose index resolves to a question is computed. Other columns,
    // unresolved indexes and other roles fall back to the stored data. The lookup runs on every
    // call, so the shown name is always the question's current one.
    QVariant data(int column, int role) const override {
        const CQuestionEtendue* question = column == 0 ? QuestionAt(IndexOf(*this)) : nullptr;
        if (question == nullptr)
            return QTreeWidgetItem::data(column, role);
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(question->name);
        // Gives the image number rather than the icon; AcceptableQuestion reads it to tell refused
        // questions from allowed ones.
        case CSelQuestionDlg::kImageRole:
            return Image(*question);
        case Qt::DecorationRole:
            return m_dialog.GetIcons().GetImage(Image(*question));
        default:
            return QTreeWidgetItem::data(column, role);
        }
    }

private:
    // Allowed questions get their usual tree image; refused ones get kImageInterdite, the value
    // AcceptableQuestion rejects.
    int Image(const CQuestionEtendue& question) const {
        return m_dialog.EstAutorisee(question) ? CUtilArbre::GetImageQuestion(question)
                                               : CSelQuestionDlg::kImageInterdite;
    }

    const CSelQuestionDlg& m_dialog;
};

} // namespace

// With no initial question, Remplir selects the first top-level item instead.
CSelQuestionDlg::CSelQuestionDlg(std::int16_t filter, QWidget* parent)
    : CSelQuestionDlg(filter, nullptr, parent) {}

// Only builds the widgets. The tree is filled on first show, so callers can set the title,
// selection mode and "Aucune" option before then.
CSelQuestionDlg::CSelQuestionDlg(std::int16_t filter, CQuestionEtendue* initialQuestion, QWidget* parent)
    : QDialog(parent), m_tree(new CMultiTree(this)), m_filter(filter), m_initialQuestion(initialQuestion) {
    setWindowTitle(QStringLiteral("Sélection d'une question"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setIconSize(QSize(CUtilArbre::kImageSize, CUtilArbre::kImageSize));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
    AddOkCancelButtons(*this, *layout);
    // A double-click acts as OK and goes through the same checks in accept.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CSelQuestionDlg::accept);
    resize(320, 420);
}

CSelQuestionDlg::~CSelQuestionDlg() = default;

bool CSelQuestionDlg::EstAutorisee(const CQuestionEtendue& question) const {
    const auto entry = std::find_if(kFilters.begin(), kFilters.end(), [this](const FilterEntry& candidate) {
        return candidate.filter == m_filter;
    });
    // An unknown filter code lets everything through.
    return entry == kFilters.end() || entry->allows(question);
}

void CSelQuestionDlg::showEvent(QShowEvent* event) {
    // showEvent runs on every show; the flag keeps a second show from rebuilding the tree and
    // resetting the selection.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSelQuestionDlg::OnInitDialog() {
    if (!m_title.isEmpty()) {
        setWindowTitle(m_title);
        // A caller's title names a question: the title bar shows it whole, within the screen.
        const int room = screen() != nullptr ? screen()->availableGeometry().width() : width();
        // Only widens the dialog, up to the screen's width, and keeps the current width if it is
        // already wider. With width 320 and a 1920 screen, a title needing 600 gives 600 and one
        // needing 2500 gives 1920.
        resize(std::clamp(WindowSize::TitleBarWidth(*this), width(), std::max(width(), room)), height());
    }
    m_tree->SetMultiSelect(m_multipleSelection);
    Remplir();
}

void CSelQuestionDlg::Remplir() {
    m_tree->clear();
    QTreeWidgetItem* initial = nullptr;
    // "Aucune" is a plain item with stored text and icon, placed first. Its kAucune index lets
    // accept tell it from the questions.
    if (m_withNone) {
        auto* none = new QTreeWidgetItem(m_tree);
        none->setText(0, QStringLiteral("Aucune"));
        none->setIcon(0, m_icons.GetImage(kImageAucune));
        none->setData(0, Qt::UserRole, kAucune);
        none->setData(0, kImageRole, kImageAucune);
    }
    // The most recent item of each outline depth.
    std::map<int, QTreeWidgetItem*> lastOfDepth;
    const CContexteEtude* context = GetContexte();
    const int count = context != nullptr ? context->DonnerNbreQuestions() : 0;
    for (int index = 0; index < count; ++index) {
        // Dereferenced without a check: each index below DonnerQuestions's count is taken to have
        // a question.
        const CQuestionEtendue& question = *context->DonnerQuestion(index);
        auto* item = new QuestionItem(index, *this);
        // A question of depth d goes under the last item seen at depth d-1. Depth 1 or less, or no
        // such item yet, makes it top-level. For depths 1,2,3,2, the 3 goes under the first 2 and
        // both 2s go under the 1.
        const auto parent = question.depth > 1 ? lastOfDepth.find(question.depth - 1) : lastOfDepth.end();
        if (parent != lastOfDepth.end())
            parent->second->addChild(item);
        else
            m_tree->addTopLevelItem(item);
        // Overwrites the entry so that later, deeper questions attach to the most recent item of
        // this depth.
        lastOfDepth[question.depth] = item;
        // Matched by address, so the initial question must be the context's own object.
        if (&question == m_initialQuestion)
            initial = item;
    }
    CUtilArbre::DeplierTout(*m_tree, nullptr);
    // Without a match the first top-level item is selected, which is "Aucune" when it is offered.
    if (initial == nullptr)
        initial = m_tree->topLevelItem(0);
    if (initial != nullptr)
        m_tree->SelectItem(initial);
}

void CSelQuestionDlg::accept() {
    if (m_multipleSelection)
        AcceptSeveral();
    else
        AcceptOne();
}

// Without a selected current item, the dialog closes with null only when "Aucune" is offered;
// otherwise it beeps, warns and stays open.
void CSelQuestionDlg::AcceptOne() {
    QTreeWidgetItem* item = m_tree->currentItem();
    if (item == nullptr || !item->isSelected()) {
        if (!m_withNone) {
            Refuse(StringTable::kSelectionnerQuestionAutorisee, true);
            return;
        }
        m_chosenQuestion = nullptr;
        QDialog::accept();
        return;
    }
    // Choosing "Aucune" closes the dialog with null, the same as an empty choice.
    if (IndexOf(*item) == kAucune) {
        m_chosenQuestion = nullptr;
        QDialog::accept();
        return;
    }
    CQuestionEtendue* question = AcceptableQuestion(*item);
    // AcceptableQuestion has already warned, so the dialog just stays open.
    if (question == nullptr)
        return;
    m_chosenQuestion = question;
    QDialog::accept();
}

// Walks the selection in the tree's order. One unacceptable item aborts the whole acceptance and
// leaves m_chosenQuestions as it was. An empty selection, or only "Aucune", accepts an empty list.
void CSelQuestionDlg::AcceptSeveral() {
    std::vector<CQuestionEtendue*> chosen;
    for (QTreeWidgetItem* item = m_tree->GetFirstSelectedItem(); item != nullptr;
         item = m_tree->GetNextSelectedItem(item)) {
        // "Aucune" among other items stands for nothing.
        if (IndexOf(*item) == kAucune)
            continue;
        CQuestionEtendue* question = AcceptableQuestion(*item);
        if (question == nullptr)
            return;
        chosen.push_back(question);
    }
    m_chosenQuestions = std::move(chosen);
    QDialog::accept();
}

// GetContexte can be dereferenced below because a non-null question from QuestionAt implies a
// context.
CQuestionEtendue* CSelQuestionDlg::AcceptableQuestion(const QTreeWidgetItem& item) const {
    CQuestionEtendue* question = QuestionAt(IndexOf(item));
    bool imageRead = false;
    // Reads through the item's data, so a QuestionItem recomputes its image against the current
    // filter.
    const int image = item.data(0, kImageRole).toInt(&imageRead);
    // Refusals by the filter beep; a question outside the current level only warns.
    if (question == nullptr || !imageRead || image == kImageInterdite) {
        Refuse(StringTable::kSelectionnerQuestionAutorisee, true);
        return nullptr;
    }
    if (!EstDansNiveauDe(*question, *GetContexte())) {
        Refuse(StringTable::kQuestionHorsNiveauCourant, false);
        return nullptr;
    }
    return question;
}

void CSelQuestionDlg::Refuse(int messageId, bool beep) const {
    if (beep)
        QApplication::beep();
    // The beep sounds even when there is no context to show the message.
    if (const CContexteEtude* context = GetContexte())
        context->GetUserInterface().ShowMessage(Message(messageId), UserInterface::Icon::Warning);
}
