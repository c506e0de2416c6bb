/*
 * A dialog for choosing questions of the study: the left list holds each question that has a
 * nonzero kind and that EstDansNiveauDe admits for the context, and the right list holds the
 * chosen ones. Four buttons move either the selected items or all items from one list to the
 * other. Each item carries the question's position in the study, and every move sorts the
 * receiving list by that position. OK copies the chosen positions, in list order, into the result
 * that GetResult hands back with the version check box and number.
 */
#include "shell/ListeQuestionsDlg.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "framework/ListReorder.h"
#include "gui/requests/SelectionButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kListHeight = 300;

// The position Remplir stored under Qt::UserRole; the sort and the result both read it from column
// 0.
int PositionOf(const QTreeWidgetItem& item) {
    return item.data(0, Qt::UserRole).toInt();
}

QPushButton* NewMoveButton(QStyle::StandardPixmap icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    // Without auto-default, a move button that takes the focus does not become the button Enter
    // presses.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CListeQuestionsDlg::CListeQuestionsDlg(CContexteEtude& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_available(NewList(QStringLiteral("Non sélectionné"))),
      m_chosen(NewList(QStringLiteral("Sélectionné"))), m_add(NewMoveButton(QStyle::SP_ArrowRight, this)),
      m_remove(NewMoveButton(QStyle::SP_ArrowLeft, this)), m_addAll(NewMoveButton(QStyle::SP_MediaSeekForward, this)),
      m_removeAll(NewMoveButton(QStyle::SP_MediaSeekBackward, this)),
      m_addVersion(new QCheckBox(QStringLiteral("Ajouter une question pour le numéro de &version"), this)),
      m_version(new QSpinBox(this)) {
    setWindowTitle(QStringLiteral("Liste de questions"));
    // The number stays disabled until the check box is ticked, through the connection made below.
    m_version->setRange(kVersionMinimum, kVersionMaximum);
    m_version->setValue(kVersionMinimum);
    m_version->setEnabled(false);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* button : {m_add, m_remove, m_addAll, m_removeAll})
        moves->addWidget(button);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_available);
    lists->addLayout(moves);
    lists->addWidget(m_chosen);
    auto* version = new QHBoxLayout;
    version->addWidget(m_addVersion);
    version->addWidget(m_version);
    version->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(version);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this, *layout);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);

    // Each pair of buttons calls Deplacer with the two lists swapped; true moves every item, false
    // only the selected ones.
    connect(m_add, &QPushButton::clicked, this, [this] { Deplacer(*m_available, *m_chosen, false); });
    connect(m_remove, &QPushButton::clicked, this, [this] { Deplacer(*m_chosen, *m_available, false); });
    connect(m_addAll, &QPushButton::clicked, this, [this] { Deplacer(*m_available, *m_chosen, true); });
    connect(m_removeAll, &QPushButton::clicked, this, [this] { Deplacer(*m_chosen, *m_available, true); });
    connect(m_addVersion, &QCheckBox::toggled, m_version, &QSpinBox::setEnabled);
    // Filled last, once both lists and the icon setup exist.
    Remplir();
}

QTreeWidget* CListeQuestionsDlg::NewList(const QString& title) {
    auto* list = new QTreeWidget(this);
    list->setColumnCount(1);
    list->setHeaderLabels({title});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setIconSize(QSize(CUtilArbre::kImageSize, CUtilArbre::kImageSize));
    // Room for one column of kColumnWidth plus the frame on both sides.
    list->setMinimumSize(kColumnWidth + 2 * list->frameWidth(), kListHeight);
    return list;
}

void CListeQuestionsDlg::Remplir() {
    for (int position = 0; position < m_context.DonnerNbreQuestions(); ++position) {
        const CQuestionEtendue& question = *m_context.DonnerQuestion(position);
        // Questions of kind 0 and those outside the level never reach either list, so their
        // positions can never be returned.
        if (question.kind == 0 || !EstDansNiveauDe(question, m_context))
            continue;
        auto* item = new QTreeWidgetItem(m_available, {QString::fromStdString(question.name)});
        item->setIcon(0, m_images.GetImage(CUtilArbre::GetImageQuestion(question)));
        item->setData(0, Qt::UserRole, position);
    }
}

// The items leave one list and join the other at once, and the receiving list is sorted once: a
// survey of thousands of questions moved one by one would hold the dialog for minutes.
void CListeQuestionsDlg::Deplacer(QTreeWidget& from, QTreeWidget& to, bool all) {
    const QList<QTreeWidgetItem*> moving =
        ListReorder::TakeIf(from, [all](const QTreeWidgetItem& item) { return all || item.isSelected(); });
    // The receiving list's earlier selection is cleared, so its old items are not carried along by
    // the next move back.
    to.clearSelection();
    to.addTopLevelItems(moving);
    TrierParIndex(to);
}

void CListeQuestionsDlg::TrierParIndex(QTreeWidget& list) {
    // Ascending by position: the list shows the study's order whatever order the items were moved
    // in.
    ListReorder::Sort(list, Qt::UserRole, [](int a, int b) { return a < b; });
}

void CListeQuestionsDlg::accept() {
    // An empty choice warns and leaves the dialog open; OK closes it only with at least one
    // question chosen.
    if (m_chosen->topLevelItemCount() == 0) {
        m_context.GetUserInterface().ShowMessage(Message(StringTable::kSelectionnerUneQuestion),
                                                 UserInterface::Icon::Warning);
        return;
    }
    // Rebuilt on each accepted OK, in the chosen list's sorted order.
    m_result.clear();
    for (int row = 0; row < m_chosen->topLevelItemCount(); ++row)
        m_result.push_back(static_cast<std::uint32_t>(PositionOf(*m_chosen->topLevelItem(row))));
    QDialog::accept();
}

void CListeQuestionsDlg::GetResult(std::vector<std::uint32_t>& positions, bool& addVersion, int& version) const {
    // Positions are filled only by an accepted OK; the version flag and number are read from the
    // widgets as they stand, the number even when the check box is not ticked.
    positions = m_result;
    addVersion = m_addVersion->isChecked();
    version = m_version->value();
}
