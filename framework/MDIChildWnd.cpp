#include "framework/MDIChildWnd.h"

#include "framework/Document.h"
#include "framework/FormMnemonics.h"
#include "framework/View.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShortcut>

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent), m_mnemonics(new FormMnemonics(*this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+F4 closes the window that has the focus, whatever keys the desktop gives the window's
    // own menu (some give it none). The keys of that menu answer where the focus is too: offered
    // in every window at once, they would clash as soon as two are open, and close none.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            keys.removeAll(closeKey);
            action->setShortcuts(keys);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
    new QShortcut(closeKey, this, this, &QWidget::close, Qt::WidgetWithChildrenShortcut);
}

CView* CMDIChildWnd::GetActiveView() const {
    return dynamic_cast<CView*>(widget());
}

CDocument* CMDIChildWnd::GetActiveDocument() const {
    CView* view = GetActiveView();
    return view != nullptr ? view->GetDocument() : nullptr;
}

void CMDIChildWnd::InitialUpdateFrame() {
    if (CView* view = GetActiveView())
        view->OnInitialUpdate();
    OnUpdateFrameTitle();
    show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    if (CDocument* document = GetActiveDocument())
        setWindowTitle(document->GetTitle());
}

bool CMDIChildWnd::OnCmdMsg(unsigned id, CmdMsg kind, CCmdUI* ui) {
    CView* view = GetActiveView();
    if (view != nullptr && view->OnCmdMsg(id, kind, ui))
        return true;
    return HandleOwnCommand(id, kind, ui);
}

bool CMDIChildWnd::event(QEvent* event) {
    // A key comes here when no control under the focus wanted it.
    if (event->type() == QEvent::ShortcutOverride && m_mnemonics->Claim(*static_cast<QKeyEvent*>(event)))
        return true;
    return QMdiSubWindow::event(event);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    CDocument* document = GetActiveDocument();
    if (document != nullptr && !document->CanCloseFrame(*this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

CMDIChildWnd::Placement CMDIChildWnd::GetWindowPlacement() const {
    const Qt::WindowStates state = windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
    return {state == Qt::WindowNoState ? geometry() : m_normalGeometry, state};
}

void CMDIChildWnd::SetWindowPlacement(const Placement& placement) {
    // Maximised or minimised, the window first comes back to its own normal geometry: that is the
    // one its new state keeps for later.
    if (isMaximized() || isMinimized())
        showNormal();
    if (placement.normalGeometry.isValid())
        setGeometry(placement.normalGeometry);
    if (placement.state.testFlag(Qt::WindowMinimized))
        showMinimized();
    else if (placement.state.testFlag(Qt::WindowMaximized))
        showMaximized();
}

void CMDIChildWnd::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    KeepNormalGeometry();
}

void CMDIChildWnd::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    KeepNormalGeometry();
}

void CMDIChildWnd::KeepNormalGeometry() {
    if (!isMaximized() && !isMinimized())
        m_normalGeometry = geometry();
}
