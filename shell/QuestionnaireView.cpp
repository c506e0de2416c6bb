/*
 * Shows the survey's questions as a tree and serves its editing commands. Remplir builds the tree
 * from the context's questions, nesting each one under the latest question of the depth above.
 * Each item keeps only its question's index and reads the name and icon from the context when it
 * is drawn, so every insertion into or removal from the survey must be matched by the renumbering
 * methods. The view registers with the main frame as its host and unregisters when destroyed.
 * Double click opens a question's form, the context menu shows the main frame's editing commands,
 * and Delete runs the view's own removal command.
 */
#include "shell/QuestionnaireView.h"

#include "app/ContexteEtude.h"
#include "app/QuestionCalculee.h"
#include "app/Recodage.h"
#include "framework/CmdUI.h"
#include "framework/CommandRouter.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "shell/QuestionnaireViewHost.h"
#include "variables/QuestionUsers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <functional>
#include <map>
#include <vector>

namespace {

// An item of the tree: its question's index as its data; its text and icon read from the survey
// whenever it is drawn.
class QuestionItem : public QTreeWidgetItem {
public:
    // The question index stored under Qt::UserRole in column 0 is the only state the item holds.
    explicit QuestionItem(int index) : QTreeWidgetItem(UserType) { setData(0, Qt::UserRole, index); }

    // Reading through the context at draw time means a renamed question, or a new level, shows on
    // the next repaint without the items being rebuilt; an index with no question draws nothing.
    QVariant data(int column, int role) const override {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::DecorationRole)) {
            const CContexteEtude* context = GetContexte();
            const CQuestionEtendue* question =
                context != nullptr ? context->DonnerQuestion(CQuestionnaireView::IndexOf(this)) : nullptr;
            if (question == nullptr)
                return {};
            if (role == Qt::DisplayRole)
                return QString::fromStdString(question->name);
            const auto* tree = dynamic_cast<const CQuestionnaireView*>(treeWidget());
            // The icon comes from the tree's image list, so an item outside a CQuestionnaireView
            // gets an empty icon.
            return tree != nullptr ? tree->GetIcons().GetImage(CUtilArbre::GetImageQuestion(*question))
                                   : QIcon();
        }
        return QTreeWidgetItem::data(column, role);
    }
};

// The pop-up editing menu: a command, a separator (id 0, no text) or a sub-menu title (id 0
// with a text) opening the entries that follow up to the end mark (id 1).
struct MenuEntry {
    unsigned id;
    const char* text;
};

// Ids 0 and 1 are not commands: they mark the menu's structure.
constexpr unsigned kSeparator = 0;
constexpr unsigned kSubMenuEnd = 1;

// A sub-menu title is always added to the top menu, and the entries up to the next end mark go
// into that sub-menu. The end mark returns to the top menu, so the separators without text that
// follow land there.
constexpr MenuEntry kEditMenu[] = {
    {kSeparator, "Regro&uper"},
    {32802, "en &sous-totaux de modalités..."},
    {32836, "en &intervalles..."},
    {32837, "en &valeurs discrètes..."},
    {kSubMenuEnd, nullptr},
    {kSeparator, "Changer le &niveau de la question"},
    {32888, "En tant que question à &modalités..."},
    {32889, "En tant que question &numérique..."},
    {32911, "En tant que question &ouverte..."},
    {kSubMenuEnd, nullptr},
    {kSeparator, nullptr},
    {32822, "Créer une varia&ble..."},
    {32803, "&Modifier..."},
    {CQuestionnaireView::kEditionSupprimer, "&Supprimer"},
    {kSeparator, nullptr},
    {32912, "Créer un champ &d'étude par modalité"},
};

// Depth first, each item's descendants before the item itself, and start is never visited; the
// deletion in SupprimerQuestionRenumeroter relies on this order.
void ForEachItemBelow(QTreeWidgetItem& start, const std::function<void(QTreeWidgetItem&)>& visit) {
    for (int i = 0; i < start.childCount(); ++i) {
        QTreeWidgetItem& child = *start.child(i);
        ForEachItemBelow(child, visit);
        visit(child);
    }
}

} // namespace

// The view handles only the delete command itself; every other command is passed on to CView in
// HandleOwnCommand.
const CommandEntry<CQuestionnaireView> CQuestionnaireView::kCommandMap[] = {
    {kEditionSupprimer, &CQuestionnaireView::OnEditionSupprimer,
     &CQuestionnaireView::OnUpdateEditionSupprimer},
};

CQuestionnaireView::CQuestionnaireView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(CUtilArbre::kImageSize, CUtilArbre::kImageSize));
    // The double click opens the question's form; it never folds an item.
    setExpandsOnDoubleClick(false);
}

CQuestionnaireView::~CQuestionnaireView() {
    // The frame keeps no pointer to a tree that is gone. While the main frame itself is being
    // destroyed it no longer answers as a host, and there is nothing to do.
    if (m_registeredWith == nullptr)
        return;
    auto* host = dynamic_cast<QuestionnaireViewHost*>(m_registeredWith.data());
    // The host is cleared only while it still points to this view, so a tree registered after this
    // one keeps its place.
    if (host != nullptr && host->GetQuestionnaireView() == this)
        host->SetQuestionnaireView(nullptr);
}

void CQuestionnaireView::OnInitialUpdate() {
    // The frame is remembered so that the destructor unregisters from the same frame this view
    // registered with.
    Remplir();
    if (QuestionnaireViewHost* host = Host()) {
        host->SetQuestionnaireView(this);
        m_registeredWith = MainFrame();
    }
}

void CQuestionnaireView::Remplir() {
    clear();
    const CContexteEtude* context = GetContexte();
    if (context == nullptr)
        return;
    // The most recent item of each outline depth.
    std::map<int, QTreeWidgetItem*> lastOfDepth;
    for (int index = 0; index < context->DonnerNbreQuestions(); ++index) {
        const int depth = context->DonnerQuestion(index)->depth;
        QTreeWidgetItem* item = NewItem(index);
        const auto parent = depth >= 2 ? lastOfDepth.find(depth - 1) : lastOfDepth.end();
        if (parent != lastOfDepth.end())
            parent->second->addChild(item);
        else
            addTopLevelItem(item);
        lastOfDepth[depth] = item;
    }
    DeplierTout();
    // The first question becomes current, so a filled tree always starts with a selection.
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

void CQuestionnaireView::Rafraichir() {
    // Only a repaint: items read their text and icon when drawn, and the tree's structure is left
    // as it is.
    viewport()->update();
}

int CQuestionnaireView::IndexOf(const QTreeWidgetItem* item) {
    if (item == nullptr)
        return -1;
    bool ok = false;
    // The base class's data is called directly, so reading the index never goes through the
    // context. The result is -1 for a null item or data that is not an integer.
    const int index = item->QTreeWidgetItem::data(0, Qt::UserRole).toInt(&ok);
    return ok ? index : -1;
}

CQuestionEtendue* CQuestionnaireView::GetQuestionSelectionnee() const {
    const CContexteEtude* context = GetContexte();
    const QTreeWidgetItem* item = currentItem();
    if (context == nullptr || item == nullptr)
        return nullptr;
    return context->DonnerQuestion(IndexOf(item));
}

bool CQuestionnaireView::GetQuestionEtParent(CQuestionEtendue*& question, CQuestionEtendue*& parent) const {
    question = GetQuestionSelectionnee();
    parent = nullptr;
    const QTreeWidgetItem* item = currentItem();
    // A top-level question has no parent, so the result is false and DeletableQuestion never
    // offers it. The item is not null here, because the question was found through it.
    if (question == nullptr || item->parent() == nullptr)
        return false;
    parent = GetContexte()->DonnerQuestion(IndexOf(item->parent()));
    return parent != nullptr;
}

// The new item goes at the end of the top level; no other item is renumbered.
void CQuestionnaireView::InsererQuestion(int index) {
    QTreeWidgetItem* item = NewItem(index);
    addTopLevelItem(item);
    setCurrentItem(item);
}

// Only top-level items are searched, so a parent lower in the tree gets no child. Each root that
// carries parentIndex gets an item of its own, and the last one becomes current.
void CQuestionnaireView::InsererQuestionSous(int index, int parentIndex) {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = topLevelItem(i);
        if (IndexOf(root) != parentIndex)
            continue;
        QTreeWidgetItem* item = NewItem(index);
        root->addChild(item);
        setCurrentItem(item);
    }
}

// Example: inserting after index 4 turns items 5 and 6 into 6 and 7. Then every item showing
// question 4 gets, as its first child, a new item for question 5. Each such parent is expanded,
// and the last new item becomes current.
void CQuestionnaireView::InsererQuestionRenumeroter(int index, QTreeWidgetItem* start) {
    QTreeWidgetItem& top = start != nullptr ? *start : *invisibleRootItem();
    // Renumbered first, so that the new item is not renumbered with the others.
    std::vector<QTreeWidgetItem*> itemsOfQuestion;
    ForEachItemBelow(top, [index, &itemsOfQuestion](QTreeWidgetItem& item) {
        const int itemIndex = IndexOf(&item);
        if (itemIndex > index)
            item.setData(0, Qt::UserRole, itemIndex + 1);
        else if (itemIndex == index)
            itemsOfQuestion.push_back(&item);
    });
    for (QTreeWidgetItem* item : itemsOfQuestion) {
        QTreeWidgetItem* inserted = NewItem(index + 1);
        item->insertChild(0, inserted);
        item->setExpanded(true);
        setCurrentItem(inserted);
    }
}

// Example: removing index 4 deletes every item of question 4 together with its subtree, and turns
// items 5 and 6 into 4 and 5.
void CQuestionnaireView::SupprimerQuestionRenumeroter(int index, QTreeWidgetItem* start) {
    QTreeWidgetItem& top = start != nullptr ? *start : *invisibleRootItem();
    std::vector<QTreeWidgetItem*> itemsOfQuestion;
    ForEachItemBelow(top, [index, &itemsOfQuestion](QTreeWidgetItem& item) {
        const int itemIndex = IndexOf(&item);
        if (itemIndex > index)
            item.setData(0, Qt::UserRole, itemIndex - 1);
        else if (itemIndex == index)
            itemsOfQuestion.push_back(&item);
    });
    // Children were visited before their parents: deleting in reverse never deletes an item twice.
    for (auto item = itemsOfQuestion.rbegin(); item != itemsOfQuestion.rend(); ++item)
        delete *item;
}

void CQuestionnaireView::DeplierTout(QTreeWidgetItem* item) {
    CUtilArbre::DeplierTout(*this, item);
}

// Null when there is no main frame, and the context menu then shows nothing. The router's actions
// are updated first, so their enabled state follows the current item that contextMenuEvent has
// just set.
std::unique_ptr<QMenu> CQuestionnaireView::CreateEditMenu() {
    CMDIFrameWnd* mainFrame = MainFrame();
    if (mainFrame == nullptr)
        return nullptr;
    CommandRouter& router = mainFrame->GetCommandRouter();
    router.UpdateActions();
    auto menu = std::make_unique<QMenu>(QStringLiteral("edition"));
    QMenu* current = menu.get();
    for (const MenuEntry& entry : kEditMenu) {
        // Example: "Regro&uper" opens a sub-menu, the next three commands go into it, and the end
        // mark returns to the top menu for "Changer le &niveau...".
        if (entry.id == kSubMenuEnd) {
            current = menu.get();
        } else if (entry.id == kSeparator) {
            if (entry.text != nullptr)
                current = menu->addMenu(QString::fromUtf8(entry.text));
            else
                current->addSeparator();
        } else if (QAction* action = router.GetAction(entry.id)) {
            current->addAction(action);
        } else {
            // A command the main frame does not offer yet shows, disabled.
            current->addAction(QString::fromUtf8(entry.text))->setEnabled(false);
        }
    }
    return menu;
}

bool CQuestionnaireView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // The view's own command map is tried first; only an unhandled id reaches CView.
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CView::HandleOwnCommand(id, kind, ui);
}

void CQuestionnaireView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on empty space does nothing. The item is made current first, so
    // GetQuestionSelectionnee returns the clicked question.
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item == nullptr)
        return;
    setCurrentItem(item);
    CContexteEtude* context = GetContexte();
    if (CQuestionEtendue* question = GetQuestionSelectionnee(); context != nullptr && question != nullptr)
        context->ActiverFenetreQuestion(question);
}

void CQuestionnaireView::contextMenuEvent(QContextMenuEvent* event) {
    // The event's position is in widget coordinates, but itemAt takes viewport coordinates. A
    // right click on empty space keeps the previous current item.
    if (QTreeWidgetItem* item = itemAt(viewport()->mapFrom(this, event->pos())))
        setCurrentItem(item);
    if (std::unique_ptr<QMenu> menu = CreateEditMenu())
        menu->exec(event->globalPos());
}

void CQuestionnaireView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        // The Delete key never reaches QTreeWidget; it goes through the same enable check as the
        // menu's "Supprimer".
        RunOwnCommand(kEditionSupprimer);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// The command runs only when its update handler enables it, so a key press cannot remove what the
// menu would show disabled.
void CQuestionnaireView::RunOwnCommand(unsigned id) {
    CCmdUI state(id);
    state.DoUpdate(*this);
    if (state.IsEnabled())
        OnCmdMsg(id, CmdMsg::kCommand, nullptr);
}

// Only a question that has a parent in the tree and is either computed or recoded (recodeId not 0)
// can be deleted; any other gives null.
CQuestionEtendue* CQuestionnaireView::DeletableQuestion() const {
    CQuestionEtendue* question = nullptr;
    CQuestionEtendue* parent = nullptr;
    if (!GetQuestionEtParent(question, parent))
        return nullptr;
    const bool derived = question->GetQuestionCalculee() != nullptr || question->recodeId != 0;
    return derived ? question : nullptr;
}

void CQuestionnaireView::OnUpdateEditionSupprimer(CCmdUI& ui) {
    ui.Enable(DeletableQuestion() != nullptr);
}

void CQuestionnaireView::OnEditionSupprimer() {
    CContexteEtude* context = GetContexte();
    CQuestionEtendue* question = DeletableQuestion();
    if (context == nullptr || question == nullptr)
        return;
    // What uses the question is named before anything goes: afterwards it would refer to nothing.
    if (!context->GetUserInterface().AskYesNo(QuestionUsers::Confirmation(*context, *question)))
        return;
    // A question that is both computed and recoded is removed as computed, by the host. Otherwise
    // the context removes the questions of its recode.
    if (question->GetQuestionCalculee() != nullptr) {
        if (QuestionnaireViewHost* host = Host())
            host->SupprimerQuestionCalculee(*question);
    } else if (const CRecodage* recode = question->GetRecodage()) {
        context->SupprimerQuestionsRecodage(*recode);
    }
}

// Every item made here carries only its question's index; its text and icon are read when drawn.
QTreeWidgetItem* CQuestionnaireView::NewItem(int index) const {
    return new QuestionItem(index);
}

// Walks from the document to its template, then to the application and its main frame, and gives
// null at the first missing link, for example a view that has no document.
CMDIFrameWnd* CQuestionnaireView::MainFrame() const {
    const CDocument* document = GetDocument();
    const CDocTemplate* docTemplate = document != nullptr ? document->GetDocTemplate() : nullptr;
    const CWinApp* application = docTemplate != nullptr ? docTemplate->GetApp() : nullptr;
    return application != nullptr ? application->GetMainFrame() : nullptr;
}

QuestionnaireViewHost* CQuestionnaireView::Host() const {
    // Null when the main frame is not a QuestionnaireViewHost. The view then does not register,
    // and removing a computed question does nothing.
    return dynamic_cast<QuestionnaireViewHost*>(MainFrame());
}
