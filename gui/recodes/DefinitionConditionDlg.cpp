#include "gui/recodes/DefinitionConditionDlg.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "framework/OkCancelButtons.h"
#include "framework/WindowSize.h"
#include "gui/recodes/ConditionModaliteDlg.h"
#include "gui/recodes/ConditionNumeriqueDlg.h"
#include "gui/recodes/ListesEntieres.h"
#include "recodes/AppliquerChampEtude.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace {

int IndexOf(const QTreeWidgetItem* item) {
    return item != nullptr ? item->data(0, Qt::UserRole).toInt() : CDefinitionConditionDlg::kAucune;
}

// The first kind of each page: "Au moins une parmi..." and "x = a".
constexpr std::int16_t kPremierTypeModalite = 0;
constexpr std::int16_t kPremierTypeNumerique = 2;

// Whether the condition selects a modality its question has: the list shows no other.
bool SelectsAModality(const CChampCondition& condition) {
    const int count = condition.question->GetNbreModalite();
    return std::any_of(condition.modalities.begin(), condition.modalities.end(),
                       [count](std::int32_t index) { return index >= 0 && index < count; });
}

} // namespace

CDefinitionConditionDlg::CDefinitionConditionDlg(CContexteEtude& context, const CChampCondition& condition,
                                                 QWidget* parent)
    : QDialog(parent), m_context(context), m_opened(condition), m_condition(condition),
      m_tree(new QTreeWidget(this)), m_pages(new QStackedWidget(this)), m_none(new QWidget(m_pages)),
      m_gone(new QLabel(m_none)),
      m_numeric(new CConditionNumeriqueDlg(m_condition, m_pages)),
      m_modality(new CConditionModaliteDlg(m_condition, m_pages)) {
    setWindowTitle(QStringLiteral("Définition d'une condition"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(CUtilArbre::kImageSize, CUtilArbre::kImageSize));
    auto* nonePage = new QVBoxLayout(m_none);
    m_gone->setWordWrap(true);
    nonePage->addWidget(m_gone);
    nonePage->addStretch(1);
    m_pages->addWidget(m_none);
    m_pages->addWidget(m_numeric);
    m_pages->addWidget(m_modality);

    // The numeric condition's bound "&a :" takes Alt+A.
    auto* buttons = NewOkCancelButtons(*this, true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDefinitionConditionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDefinitionConditionDlg::reject);

    auto* body = new QHBoxLayout();
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    Remplir();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDefinitionConditionDlg::OnSelection);
    OnSelection();
    WindowSize::FitContentsToScreen(*this);
    m_openingWidth = width();
}

CDefinitionConditionDlg::~CDefinitionConditionDlg() = default;

void CDefinitionConditionDlg::Remplir() {
    auto* none = new QTreeWidgetItem(m_tree);
    none->setText(0, QStringLiteral("Aucune"));
    none->setIcon(0, m_icons.GetImage(kImageAucune));
    none->setData(0, Qt::UserRole, kAucune);
    QTreeWidgetItem* current = none;
    // The most recent item of each outline depth: a question goes under the last one above it.
    std::map<int, QTreeWidgetItem*> lastOfDepth;
    for (int index = 0; index < m_context.DonnerNbreQuestions(); ++index) {
        const CQuestionEtendue& question = *m_context.DonnerQuestion(index);
        auto* item = new QTreeWidgetItem();
        item->setText(0, QString::fromStdString(question.name));
        item->setIcon(0, m_icons.GetImage(CUtilArbre::GetImageQuestion(question)));
        item->setData(0, Qt::UserRole, index);
        const auto parent = lastOfDepth.find(question.depth - 1);
        if (question.depth > 1 && parent != lastOfDepth.end())
            parent->second->addChild(item);
        else
            m_tree->addTopLevelItem(item);
        lastOfDepth[question.depth] = item;
        if (&question == m_condition.question)
            current = item;
    }
    CUtilArbre::DeplierTout(*m_tree, nullptr);
    m_tree->setCurrentItem(current);
    ListesEntieres::Ajuster(*m_tree);
}

void CDefinitionConditionDlg::SelectionnerQuestion(const CQuestionEtendue* question) {
    int wanted = kAucune;
    if (question != nullptr && !m_context.TrouverIndexQuestion(question, wanted))
        wanted = kAucune;
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it)
        if (IndexOf(*it) == wanted) {
            m_tree->setCurrentItem(*it);
            return;
        }
}

QWidget* CDefinitionConditionDlg::PageAffichee() const {
    QWidget* shown = m_pages->currentWidget();
    return shown == m_none ? nullptr : shown;
}

void CDefinitionConditionDlg::OnSelection() {
    CQuestionEtendue* question = m_context.DonnerQuestion(IndexOf(m_tree->currentItem()));
    m_gone->clear();
    if (question != nullptr && question->EstFermee()) {
        TakeQuestion(question);
        m_modality->Afficher(AsOpened() ? CConditionModaliteDlg::KindNotOffered::Kept
                                        : CConditionModaliteDlg::KindNotOffered::FallBack);
        m_pages->setCurrentWidget(m_modality);
    } else if (question != nullptr && question->EstNumeriqueLibre()) {
        TakeQuestion(question);
        m_numeric->Afficher();
        m_pages->setCurrentWidget(m_numeric);
    } else if (m_opened.question == nullptr && IndexOf(m_tree->currentItem()) == kAucune) {
        // Opened without a question of this survey, it stays as it was opened (no question, or
        // one the questionnaire no longer has, which is named) until the analyst chooses one.
        m_condition = m_opened;
        m_gone->setText(QString::fromStdString(DecrireCondition(m_opened)));
        m_pages->setCurrentWidget(m_none);
    } else {
        // Set back to no question: an empty condition, as a slot never defined.
        m_condition = CChampCondition();
        m_pages->setCurrentWidget(m_none);
    }
    FitWidthToPage();
}

// The modalities chosen belong to their question: another question starts with none chosen, and
// the question the condition was opened with finds the condition as it was opened. A question of
// another kind than the one before starts with the first kind of its page ("Au moins une
// parmi...", or "x = a": a value is what a condition on a number is mostly about, where its
// non-response is not).
void CDefinitionConditionDlg::TakeQuestion(CQuestionEtendue* question) {
    if (question == m_condition.question)
        return;
    if (question == m_opened.question) {
        m_condition = m_opened;
        return;
    }
    const bool numeric = question->EstNumeriqueLibre();
    const bool sameKind = m_condition.question != nullptr && m_condition.question->EstNumeriqueLibre() == numeric;
    if (!sameKind)
        m_condition.kind = numeric ? kPremierTypeNumerique : kPremierTypeModalite;
    m_condition.SetModalites({});
    m_condition.SetQuestion(question);
}

bool CDefinitionConditionDlg::AsOpened() const {
    return m_condition.question == m_opened.question && m_condition.kind == m_opened.kind;
}

void CDefinitionConditionDlg::FitWidthToPage() {
    if (m_openingWidth == 0)
        return;
    // The page's new minimum would climb to the dialog one level per pass of the event loop:
    // measured now, from the page up.
    for (QWidget* widget = m_pages->currentWidget(); widget != nullptr && widget != this;
         widget = widget->parentWidget()) {
        if (QLayout* own = widget->layout())
            own->invalidate();
        widget->updateGeometry();
    }
    layout()->activate();
    const int wanted = std::max(m_openingWidth, minimumSizeHint().width());
    if (width() != wanted)
        resize(wanted, height());
}

void CDefinitionConditionDlg::accept() {
    UserInterface& ui = m_context.GetUserInterface();
    if (m_condition.question == nullptr) {
        if (IndexOf(m_tree->currentItem()) != kAucune) {
            ui.ShowMessage(Message(StringTable::kSelectionnerQuestionAutorisee),
                           UserInterface::Icon::Warning);
            return;
        }
    } else if (m_condition.question->EstNumeriqueLibre() && !m_numeric->Valider(ui)) {
        return;
    } else if (m_condition.question->EstFermee() && !SelectsAModality(m_condition)) {
        // A condition that selects nothing would be refused wherever the field is applied.
        ui.ShowMessage(Message(StringTable::kSelectionnerUneModalite), UserInterface::Icon::Warning);
        m_modality->Modalites().setFocus();
        return;
    }
    QDialog::accept();
}
