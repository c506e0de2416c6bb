/*
 * The program's main window: it builds its menus, tool bar and status bar from the command tables,
 * switches between the menus shown with no document window open and those shown with one, and
 * titles itself after the active document window. Commands found in MainFrameCommands are enabled
 * from the question selected in the questionnaire tree, then run either a direct action or a
 * request dialog whose request LancerTraitement executes into tables, opened as windows or added
 * to the portfolio. Other commands go to kCommandMap, then to the framework's frame. Closing first
 * saves everything and can be refused; dropped local files open as documents.
 */
#include "shell/MainFrame.h"

#include "app/ContexteEtude.h"
#include "app/ProgressScope.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "gui/requests/AppliquerChoixAuContexte.h"
#include "shell/MorvaneApp.h"
#include "shell/QuestionnaireView.h"
#include "shell/SplashWnd.h"
#include "shell/ToolBarIcons.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace {

// Both the window's title alone and the prefix of the title with an active document.
constexpr const char* kProgramName = "Morvane";

// Anything but a local file gives an empty path, which dropEvent skips.
QString LocalFileOf(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

// Each row: the command's id, the handler run on the command, and the handler that sets its state,
// null where the command has none of that kind; the interview count pane has only an update
// handler.
const CommandEntry<CMainFrame> CMainFrame::kCommandMap[] = {
    {MainMenus::kInterviewCountPane, nullptr, &CMainFrame::OnUpdateInterviewCount},
    {FrameworkCommands::kViewToolBar, &CMainFrame::OnViewToolBar, &CMainFrame::OnUpdateViewToolBar},
    {FrameworkCommands::kViewStatusBar, &CMainFrame::OnViewStatusBar, &CMainFrame::OnUpdateViewStatusBar},
    {FrameworkCommands::kAppExit, &CMainFrame::OnAppExit, nullptr},
};

CMainFrame::CMainFrame(CMorvaneApp& application) : CMDIFrameWnd(&application), m_application(application) {
    setWindowTitle(QString::fromUtf8(kProgramName));
    setAcceptDrops(true);
    // The commands exist before the menus and tool bar, which fetch their actions by id and skip
    // an id without one.
    CreateCommands();
    m_noDocumentMenus = BuildMenus(MainMenus::NoDocumentMenus());
    m_documentMenus = BuildMenus(MainMenus::DocumentMenus());
    // The document set's Window menu, found by its title, is handed to the frame as its window
    // menu.
    for (QMenu* menu : m_documentMenus)
        if (menu->title() == QString::fromUtf8(MainMenus::kWindowMenu))
            SetWindowMenu(*menu);
    CreateToolBar();
    CreateStatusBar();
    // The program starts with no document open; FollowActiveWindow switches the set as windows
    // come and go.
    ShowMenus(m_noDocumentMenus);
    connect(&GetMdiArea(), &QMdiArea::subWindowActivated, this, [this] { FollowActiveWindow(); });
    // A document window destroyed by its document's closing is not always reported as a change of
    // the active window: the menus are checked again once it has gone.
    GetMdiArea().viewport()->installEventFilter(this);
    CSplashWnd::ShowSplash(this);
}

CMainFrame::~CMainFrame() {
    // The framework's frame closes the document windows after this part is gone: their going
    // must no longer reach the menus of this part.
    disconnect(&GetMdiArea(), nullptr, this, nullptr);
    // The connection to the active window's title would otherwise call FollowActiveWindow on a
    // frame being destroyed.
    disconnect(m_activeTitle);
    GetMdiArea().viewport()->removeEventFilter(this);
}

// ---- The questionnaire tree -------------------------------------------------------------------

void CMainFrame::SetQuestionnaireView(CQuestionnaireView* view) {
    m_questionnaireView = view;
    m_questionnaireWidget = view;
}

CQuestionnaireView* CMainFrame::GetQuestionnaireView() const {
    // The view is handed out only while m_questionnaireWidget is non-null, the same object held
    // through a second member.
    return m_questionnaireWidget != nullptr ? m_questionnaireView : nullptr;
}

void CMainFrame::SupprimerQuestionCalculee(CQuestionEtendue& question) {
    m_application.SupprimerQuestionCalculee(question);
}

// ---- Running a request ------------------------------------------------------------------------

void CMainFrame::SetRequestDialogs(std::unique_ptr<RequestDialogs> dialogs) {
    m_requestDialogs = std::move(dialogs);
}

namespace {

// The share of a listing's progress that reading its answers and making its rows take; laying
// its window out takes the rest.
constexpr double kListingComputedShare = 0.4;

// The listings of open answers: a row per answer (or per interview that answered), hundreds of
// thousands on a large survey.
constexpr std::int16_t kListings[] = {CTraitement::kOuvertesListees, CTraitement::kOuvertesSelonModalite,
                                      CTraitement::kOuvertesProfils};

// The title of the progress of a listing; none for the other requests.
std::optional<Message> TitreProgression(const CTraitement& request) {
    // Only the three listings get a progress window; any other request runs with none.
    if (std::find(std::begin(kListings), std::end(kListings), request.type) == std::end(kListings))
        return std::nullopt;
    // A listing without a title gets the general title, otherwise one that names it.
    if (request.title.empty())
        return Message(StringTable::kVisualisationDesReponses);
    return Message(StringTable::kVisualisationReponses, {request.title});
}

} // namespace

bool CMainFrame::LancerTraitement(std::unique_ptr<CTraitement> request) {
    CMorvaneApp* application = GetMorvaneApp();
    if (application == nullptr || request == nullptr)
        return false;
    // Read now, before the request is moved into the executor.
    const bool toPortfolio = request->mergeOptions.EstVersDossier != 0;
    std::optional<ProgressScope> progress;
    if (const std::optional<Message> title = TitreProgression(*request))
        progress.emplace(application->GetUserInterface(), *title);
    // Every report and stop check below goes through this slice, with or without a progress
    // window.
    const ProgressSlice whole = progress ? progress->Whole() : ProgressSlice();
    // A stop reported before anything is read returns false without executing the request.
    if (!whole.Report(0.0))
        return false;
    CExecuteurTraitement executor(*application);
    // Example: the executor's reports fill the bar from 0 to 0.4; opening the tables fills 0.4 to
    // 1.
    executor.SetProgression(whole.Part(0.0, kListingComputedShare));
    executor.Executer(std::move(request));
    std::vector<std::unique_ptr<CTableau>> tables = executor.TakeTableaux();
    // No table, or a stop during execution, returns false without opening anything.
    if (tables.empty() || whole.Stopped())
        return false;
    const ProgressSlice opening = whole.Part(kListingComputedShare, 1.0);
    const auto count = static_cast<long long>(tables.size());
    // Each table gets an equal piece of the opening slice, i of count; a stop between tables
    // leaves the rest unopened, and the vector destroys them on return.
    for (long long i = 0; i < count && !whole.Stopped(); ++i) {
        std::unique_ptr<CTableau>& table = tables[static_cast<std::size_t>(i)];
        // The portfolio keeps a copy; the table made here goes with this loop.
        if (toPortfolio)
            application->AjouterAuDossier(*table);
        else
            application->OuvrirTableau(std::move(table), opening.Piece(i, count));
    }
    // True only when no stop was reported from start to end.
    return !whole.Stopped();
}

// A question outside the current level asks whether to switch to the question's level; Yes
// switches and refreshes the tree, No cancels the command.
bool CMainFrame::VerifierNiveau(CQuestionEtendue& question) {
    if (EstDansNiveauDe(question, m_application))
        return true;
    if (!m_application.GetUserInterface().AskYesNo(Message(StringTable::kChangerNiveau)))
        return false;
    m_application.currentLevel = question.level;
    m_application.RafraichirArbreQuestions();
    return true;
}

// ---- Commands ---------------------------------------------------------------------------------

bool CMainFrame::EstDisponible(const MainFrameCommands::Command& command) const {
    using MainFrameCommands::SecondQuestion;
    // A command that needs a second question is unavailable without request dialogs that offer a
    // question picker.
    if (command.secondQuestion != SecondQuestion::kNone &&
        (m_requestDialogs == nullptr || !m_requestDialogs->HasQuestionPicker()))
        return false;
    // Without a request type the command needs a direct action; with one, the dialogs must have
    // that request's dialog.
    if (command.requestType == MainFrameCommands::kNoRequest)
        return command.action != nullptr;
    return m_requestDialogs != nullptr && m_requestDialogs->HasRequestDialog(command.requestType);
}

bool CMainFrame::EstActive(const MainFrameCommands::Command& command) const {
    const CQuestionnaireView* view = GetQuestionnaireView();
    // Active also needs the tree to exist and its selected question to meet the command's rule.
    return view != nullptr && EstDisponible(command) &&
           MainFrameCommands::Satisfies(command.rule, view->GetQuestionSelectionnee());
}

bool CMainFrame::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // Commands of the table are answered here for every kind; others try the command map, then the
    // base frame.
    if (const MainFrameCommands::Command* command = MainFrameCommands::Find(id))
        return HandleTableCommand(*command, kind, ui);
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CMDIFrameWnd::HandleOwnCommand(id, kind, ui);
}

bool CMainFrame::HandleTableCommand(const MainFrameCommands::Command& command, CmdMsg kind, CCmdUI* ui) {
    switch (kind) {
    case CmdMsg::kCommand:
        ExecuterCommande(command);
        return true;
    case CmdMsg::kUpdateCommandUI:
        if (ui != nullptr)
            ui->Enable(EstActive(command));
        return true;
    case CmdMsg::kFindHandler:
        // Finding a handler depends only on availability, not on the current selection.
        return EstDisponible(command);
    }
    // Reached only for a kind other than the three above.
    return false;
}

// Called while disabled (a stale button, a direct call) the command does nothing; so does a
// command whose question fails its test, or whose question or dialog is cancelled.
void CMainFrame::ExecuterCommande(const MainFrameCommands::Command& command) {
    using MainFrameCommands::SecondQuestion;
    // Checked again at run time, since the command may arrive while its button or menu item is out
    // of date.
    if (!EstActive(command))
        return;
    CQuestionEtendue* question = nullptr;
    CQuestionEtendue* parent = nullptr;
    // EstActive has just confirmed the view exists; the question is fetched together with its
    // parent for the request dialog.
    GetQuestionnaireView()->GetQuestionEtParent(question, parent);
    if (!MainFrameCommands::Satisfies(command.rule, question))
        return;
    if (command.levelCheck && question != nullptr && !VerifierNiveau(*question))
        return;
    CQuestionEtendue* second = nullptr;
    if (command.secondQuestion != SecondQuestion::kNone) {
        // A null answer means the picker was cancelled, and the command ends.
        second = m_requestDialogs->ChoisirQuestion(static_cast<int>(command.secondQuestion), this);
        if (second == nullptr)
            return;
    }
    if (command.action != nullptr) {
        command.action(*this, question, second);
        return;
    }
    std::unique_ptr<CTraitement> request =
        m_requestDialogs->DemanderTraitement(command.requestType, {question, parent, second}, this);
    if (request == nullptr)
        return;
    // The next dialog opens with the same modalities and calculations.
    AppliquerChoixAuContexte(*request, m_application);
    LancerTraitement(std::move(request));
}

void CMainFrame::OnUpdateInterviewCount(CCmdUI& ui) {
    ui.Enable(true);
    // Example: with 1250 interviews the pane reads "In. : 1250".
    ui.SetText(QStringLiteral("In. : %1").arg(m_application.DonnerNbreInterviews()));
}

void CMainFrame::OnViewToolBar() {
    m_toolBar->setVisible(!m_toolBar->isVisible());
}

void CMainFrame::OnUpdateViewToolBar(CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(m_toolBar->isVisible() ? 1 : 0);
}

void CMainFrame::OnViewStatusBar() {
    statusBar()->setVisible(!statusBar()->isVisible());
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI& ui) {
    ui.Enable(true);
    ui.SetCheck(statusBar()->isVisible() ? 1 : 0);
}

void CMainFrame::OnAppExit() {
    // After the command: closing ends the program, whose objects the command's route still uses.
    QTimer::singleShot(0, this, &QWidget::close);
}

// ---- Menus, tool bar and status bar -----------------------------------------------------------

void CMainFrame::CreateCommands() {
    AddCommands(MainMenus::Commands());
    // Accelerators of commands without an action are skipped; the second key sequence is optional.
    CommandRouter& router = GetCommandRouter();
    for (const MainMenus::Accelerator& accelerator : MainMenus::Accelerators()) {
        QAction* action = router.GetAction(accelerator.id);
        if (action == nullptr)
            continue;
        QList<QKeySequence> keys{QKeySequence(QString::fromUtf8(accelerator.first))};
        if (accelerator.second != nullptr)
            keys.append(QKeySequence(QString::fromUtf8(accelerator.second)));
        action->setShortcuts(keys);
    }
}

CMainFrame::MenuSet CMainFrame::BuildMenus(std::span<const MainMenus::Item> items) {
    MenuSet topLevel;
    std::map<QString, QMenu*> menus;
    CommandRouter& router = GetCommandRouter();
    for (const MainMenus::Item& item : items) {
        const QString path = QString::fromUtf8(item.menu);
        // Menus are looked up by their full path, so items naming the same menu land in the same
        // QMenu.
        QMenu*& menu = menus[path];
        if (menu == nullptr) {
            // A path with a slash is a sub-menu: the part after the last slash titles it, the part
            // before must name a menu already built.
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            if (slash < 0) {
                menu = new QMenu(path, this);
                topLevel.push_back(menu);
            } else {
                // A sub-menu comes after its menu in the lists.
                menu = menus[path.left(slash)]->addMenu(path.mid(slash + 1));
            }
            // Every new menu, sub-menus included, has its commands' state updated before showing
            // and refreshes the recent files' items.
            router.UpdateBeforeShowing(*menu);
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::ShowRecentFiles);
        }
        // An id of 0 is a separator; an id with no action adds nothing.
        if (item.id == 0)
            menu->addSeparator();
        else if (QAction* action = router.GetAction(item.id))
            menu->addAction(action);
    }
    return topLevel;
}

void CMainFrame::CreateToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Barre d'outils"));
    // The object name lets Qt's saved window state tell this tool bar apart.
    m_toolBar->setObjectName(QStringLiteral("ToolBar128"));
    m_toolBar->setIconSize(QSize(ToolBarIcons::kSize, ToolBarIcons::kSize));
    CommandRouter& router = GetCommandRouter();
    for (unsigned id : MainMenus::ToolBar()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = router.GetAction(id);
        if (action == nullptr)
            continue;
        // The icon is set on the shared action, so the menus show it as well.
        action->setIcon(ToolBarIcons::For(id, *style()));
        m_toolBar->addAction(action);
    }
}

void CMainFrame::CreateStatusBar() {
    QAction* pane = GetCommandRouter().GetAction(MainMenus::kInterviewCountPane);
    m_interviewCount = new QLabel(pane != nullptr ? pane->text() : QString(), this);
    // Wide enough for a seven-digit count, so the pane keeps its width as the count grows.
    m_interviewCount->setMinimumWidth(m_interviewCount->fontMetrics().horizontalAdvance(QStringLiteral("In. : 0000000")));
    statusBar()->addPermanentWidget(m_interviewCount);
    if (pane != nullptr)
        connect(pane, &QAction::changed, m_interviewCount, [this, pane] { m_interviewCount->setText(pane->text()); });
}

void CMainFrame::ShowMenus(const MenuSet& menus) {
    // Clearing removes the menus from the bar only; the menus stay children of this frame for the
    // next switch.
    menuBar()->clear();
    for (QMenu* menu : menus)
        menuBar()->addMenu(menu);
}

void CMainFrame::FollowActiveWindow() {
    const bool documentsOpen = !GetMdiArea().subWindowList().isEmpty();
    // The menu bar is rebuilt only when documents start or stop being open, not on every
    // activation.
    if (documentsOpen != m_showsDocumentMenus) {
        m_showsDocumentMenus = documentsOpen;
        ShowMenus(documentsOpen ? m_documentMenus : m_noDocumentMenus);
    }
    CMDIChildWnd* active = MDIGetActive();
    // Only the active window's title is followed; the earlier connection is dropped each time.
    disconnect(m_activeTitle);
    if (active != nullptr)
        m_activeTitle = connect(active, &QWidget::windowTitleChanged, this, [this] { FollowActiveWindow(); });
    const QString program = QString::fromUtf8(kProgramName);
    // Example: an active window titled "X" gives "Morvane - X"; no window or an empty title gives
    // "Morvane".
    setWindowTitle(active != nullptr && !active->windowTitle().isEmpty()
                       ? program + QStringLiteral(" - ") + active->windowTitle()
                       : program);
}

void CMainFrame::ShowRecentFiles() {
    const std::size_t count = m_application.GetRecentFiles().GetFiles().size();
    // Example: with two recent files, items 0 and 1 show; with none, item 0 alone shows.
    for (unsigned i = 0; i < RecentFileList::kSize; ++i) {
        // With no recent file the first item stays, disabled, to say so.
        if (QAction* action = GetCommandRouter().GetAction(FrameworkCommands::kFileMruFirst + i))
            action->setVisible(i < count || i == 0);
    }
}

// ---- Window events ----------------------------------------------------------------------------

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildRemoved)
        QTimer::singleShot(0, this, [this] { FollowActiveWindow(); });
    return CMDIFrameWnd::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A refused or failed save keeps the window open.
    if (!m_application.EnregistrerTout()) {
        event->ignore();
        return;
    }
    CMDIFrameWnd::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* dropped = event->mimeData();
    // Any URL is accepted on entering; non-local ones are skipped at the drop.
    if (dropped != nullptr && dropped->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QMimeData* dropped = event->mimeData();
    if (dropped == nullptr)
        return;
    const QList<QUrl> urls = dropped->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls) {
        const QString path = LocalFileOf(url);
        // Each local file opens in turn, with the platform's separators.
        if (!path.isEmpty())
            m_application.OpenDocumentFile(QDir::toNativeSeparators(path).toStdString());
    }
}
