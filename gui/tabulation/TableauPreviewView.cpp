/*
 * A print-preview dialog for a table view. The constructor applies the page setup to a
 * high-resolution printer and starts the view's printing. PreviewPages then pulls each page
 * through RecordPage, which replays the view's OnPrint onto a picture built from the printer's
 * measures. m_printing pairs the single OnBeginPrinting with one OnEndPrinting, whether the dialog
 * finishes or is destroyed first. A toolbar built from kCommands switches between one and two
 * pages, exports through the view's own commands and closes the dialog; the pages-shown choice
 * lives in a file-level variable, so the next preview opens the same way.
 */
#include "gui/tabulation/TableauPreviewView.h"

#include "framework/CmdUI.h"
#include "framework/PageSetup.h"
#include "gui/tabulation/PreviewPages.h"
#include "gui/tabulation/PrinterPicture.h"
#include "gui/tabulation/TableauView.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSizePolicy>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The number of pages shown at once by the previews of this session.
int g_nombrePagesApercu = 1;

// The part of the screen the preview takes when it opens.
constexpr double kScreenShare = 0.85;

enum class PreviewAction { kSeparator, kPages, kClose, kExport };

struct PreviewCommand {
    unsigned id;
    const char* text;
    PreviewAction action;
    // Shown on the tool bar; the others only have their key.
    bool onToolBar;
};

// clang-format off
constexpr PreviewCommand kCommands[] = {
    {CTableauPreviewView::kUnePage,      "&Une page",               PreviewAction::kPages,     true},
    {CTableauPreviewView::kDeuxPages,    "&Deux pages",             PreviewAction::kPages,     true},
    {0,                                  nullptr,                   PreviewAction::kSeparator, true},
    {CTableauView::kExporterWord,        "Exporter vers &Word...",  PreviewAction::kExport,    true},
    {CTableauView::kExporterExcel,       "Exporter vers E&xcel...", PreviewAction::kExport,    true},
    {0,                                  nullptr,                   PreviewAction::kSeparator, true},
    {CTableauPreviewView::kFermer,       "&Fermer",                 PreviewAction::kClose,     true},
    {CTableauPreviewView::kFermerApercu, "Fermer l'aperçu",         PreviewAction::kClose,     false},
};
// clang-format on

} // namespace

CTableauPreviewView::CTableauPreviewView(CTableauView& view, QWidget* parent)
    : QDialog(parent), m_view(view), m_printer(QPrinter::HighResolution) {
    CPageSetup::Appliquer(m_printer);
    setWindowTitle(QStringLiteral("Aperçu avant l'impression"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_toolBar);
    m_pages = new PreviewPages(this);
    layout->addWidget(m_pages, 1);
    // PreviewPages must already exist here, because CreateToolBar ends with UpdateActions, which
    // reads its pages-shown count.
    CreateToolBar();
    StartPrinting();
    // finished ends the printing as soon as the dialog closes. The destructor's later call then
    // finds m_printing false and does nothing.
    connect(this, &QDialog::finished, this, [this] { EndPrinting(); });
    SetPagesShown(g_nombrePagesApercu);
    connect(m_pages, &PreviewPages::PagesShownChanged, this, [this] { UpdatePageLabel(); });
    UpdatePageLabel();
    // A dialog without a parent sizes itself to the primary screen; an available area of 1920 by
    // 1040 gives 1632 by 884.
    if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size() * kScreenShare);
}

CTableauPreviewView::~CTableauPreviewView() {
    EndPrinting();
}

void CTableauPreviewView::CreateToolBar() {
    for (const PreviewCommand& command : kCommands) {
        if (command.action == PreviewAction::kSeparator) {
            m_toolBar->addSeparator();
            continue;
        }
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        // A tool button shows its action's icon text, which would lose the letter Alt reaches and
        // the "..." of a command that asks a file.
        action->setIconText(action->text());
        // Actions are kept by command id, so Executer and UpdateActions reach them without going
        // through the toolbar.
        m_actions[command.id] = action;
        const unsigned id = command.id;
        switch (command.action) {
        case PreviewAction::kSeparator:
            break;
        case PreviewAction::kPages:
            action->setCheckable(true);
            // Page choices go through Executer, which refreshes the states first and ignores a
            // disabled action.
            connect(action, &QAction::triggered, this, [this, id] { Executer(id); });
            break;
        case PreviewAction::kClose:
            connect(action, &QAction::triggered, this, &QDialog::reject);
            break;
        case PreviewAction::kExport:
            connect(action, &QAction::triggered, this, [this, id] { Executer(id); });
            break;
        }
        // An action kept off the toolbar is added to the dialog itself, so that its shortcut still
        // works.
        if (command.onToolBar)
            m_toolBar->addAction(action);
        else
            addAction(action);
    }
    // kFermerApercu has no button; only Escape reaches it.
    m_actions[kFermerApercu]->setShortcut(QKeySequence(Qt::Key_Escape));
    // The expanding spacer pushes the page label to the toolbar's right end.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setContentsMargins(0, 0, PreviewPages::kSpacing, 0);
    m_toolBar->addWidget(m_pageLabel);
    UpdateActions();
}

// The pages go through the view's three printing steps, drawn on recordings of the printer's
// measures, as the printer itself would draw them; a page is drawn when it is first shown, the
// first at once, so that a preview that cannot draw it does not open.
void CTableauPreviewView::StartPrinting() {
    const int lastPage = m_view.OnBeginPrinting(m_printer);
    // m_printing is set before the first page is asked for, since RecordPage returns null while it
    // is false.
    m_printing = true;
    const QRectF paper = m_printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = m_printer.pageRect(QPrinter::DevicePixel);
    // The printable area is given as its offset from the paper's top-left corner, in device
    // pixels, along with the paper size and the printer resolution.
    m_pages->SetPages(
        lastPage, [this](int page) { return RecordPage(page); }, paper.size(),
        printable.topLeft() - paper.topLeft(), m_printer.resolution());
    // Page 1 is recorded at once; when it cannot be, IsReady answers false.
    m_ready = m_pages->GetPage(1) != nullptr;
}

std::unique_ptr<PrinterPicture> CTableauPreviewView::RecordPage(int page) {
    // Nothing is recorded once the printing has ended, or when the painter cannot begin on the
    // picture.
    if (!m_printing)
        return nullptr;
    auto picture = std::make_unique<PrinterPicture>(m_printer);
    QPainter painter;
    if (!painter.begin(picture.get()))
        return nullptr;
    m_view.OnPrint(painter, page);
    painter.end();
    return picture;
}

void CTableauPreviewView::EndPrinting() {
    if (!m_printing)
        return;
    m_printing = false;
    m_view.OnEndPrinting();
}

bool CTableauPreviewView::IsReady() const {
    return m_ready;
}

int CTableauPreviewView::GetPageCount() const {
    return m_pages->GetPageCount();
}

QAction* CTableauPreviewView::GetAction(unsigned id) const {
    // find is used rather than operator[], so an unknown id gives null without adding an entry.
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

int CTableauPreviewView::GetNombrePagesApercu() {
    return g_nombrePagesApercu;
}

bool CTableauPreviewView::Executer(unsigned id) {
    // The export states depend on the view, so they are read again before the enabled check.
    UpdateActions();
    const QAction* action = GetAction(id);
    if (action == nullptr || !action->isEnabled())
        return false;
    switch (id) {
    case kUnePage:
        SetPagesShown(1);
        return true;
    case kDeuxPages:
        SetPagesShown(2);
        return true;
    case kFermer:
    case kFermerApercu:
        reject();
        return true;
    // Any other id with an enabled action, which means the Word and Excel exports, is handed to
    // the view.
    default:
        Exporter(id);
        return true;
    }
}

void CTableauPreviewView::SetPagesShown(int count) {
    m_pages->SetPagesShown(count);
    // This stores the count PreviewPages reports, not the one asked for, so the next preview opens
    // on what was actually shown.
    g_nombrePagesApercu = m_pages->GetPagesShown();
    UpdateActions();
    UpdatePageLabel();
}

void CTableauPreviewView::UpdateActions() {
    const int shown = m_pages->GetPagesShown();
    m_actions[kUnePage]->setChecked(shown == 1);
    m_actions[kDeuxPages]->setChecked(shown == 2);
    for (const unsigned id : {CTableauView::kExporterWord, CTableauView::kExporterExcel}) {
        // Asks the view through CCmdUI, as its own menu would, whether each export is enabled.
        CCmdUI state(id);
        state.DoUpdate(m_view);
        m_actions[id]->setEnabled(state.IsEnabled());
    }
}

void CTableauPreviewView::UpdatePageLabel() {
    const int first = m_pages->GetFirstPageShown();
    const int last = m_pages->GetLastPageShown();
    // Pages 3 to 4 of 10 read "Pages 3-4 sur 10"; when a single page is shown, first equals last
    // and the label reads "Page 3 sur 10".
    m_pageLabel->setText(last > first
                             ? QStringLiteral("Pages %1-%2 sur %3").arg(first).arg(last).arg(GetPageCount())
                             : QStringLiteral("Page %1 sur %2").arg(first).arg(GetPageCount()));
}

// The export runs on the previewed view, as its own command would.
void CTableauPreviewView::Exporter(unsigned id) {
    m_view.OnCmdMsg(id, CmdMsg::kCommand, nullptr);
    UpdateActions();
}
