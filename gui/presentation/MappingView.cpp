/*
 * Shows a map document in a scrolling window at a chosen zoom, painting through a MappingPainter
 * built on demand from the view's window, graduation and per-set colours and sizes.
 * OnInitialUpdate recomputes all of that state from the map. The brushing, sizing and presentation
 * dialogs change the map and recompute only the vectors they affect. A single-shot hover timer
 * shows the labels of row points under a resting cursor in a popup, and a right-click menu is
 * built from a table, with each item's state taken from the command map. Printing scales the 100 %
 * square onto the largest centred square of the page, and Word export embeds the map as a PNG.
 */
#include "gui/presentation/MappingView.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "export/MappingRtf.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "framework/PageSetup.h"
#include "framework/QtUserInterface.h"
#include "gui/presentation/BrushingDlg.h"
#include "gui/presentation/InfoBulle.h"
#include "gui/presentation/MappingDoc.h"
#include "gui/presentation/MappingPreviewView.h"
#include "gui/presentation/PresentationMappingDlg.h"
#include "gui/presentation/SizingDlg.h"
#include "gui/tabulation/TableauView.h"
#include "statistics/MappingSource.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// The right button's menu: sub-menus by their title, then the items; 0 marks a separator.
struct EntreeMenu {
    const char* sousMenu; // null for an item of the menu itself
    unsigned id;
    const char* texte;
};

// Order matters here. A sub-menu is created at the first entry that names it, so Zoom, Brushing
// and Sizing appear in that order, and the entry with id 0 becomes the separator.
constexpr EntreeMenu kMenuContextuel[] = {
    {"&Zoom", CMappingView::kZoom50, "&50"},
    {"&Zoom", CMappingView::kZoom75, "&75"},
    {"&Zoom", CMappingView::kZoom100, "&100"},
    {"&Zoom", CMappingView::kZoom200, "&200"},
    {"&Zoom", CMappingView::kZoom400, "&400"},
    {"&Brushing", CMappingView::kBrushingLignes, "&Lignes..."},
    {"&Brushing", CMappingView::kBrushingColonnes, "&Colonnes..."},
    {"&Sizing", CMappingView::kSizingLignes, "&Lignes..."},
    {"&Sizing", CMappingView::kSizingColonnes, "&Colonnes..."},
    {nullptr, 0, nullptr},
    {nullptr, CMappingView::kPresentation, "&Présentation..."},
    {nullptr, CMappingView::kExporterWord, "Exporter vers &Word..."},
    {nullptr, CMappingView::kEnvoyerDossier, "Envoyer vers un &Dossier"},
};

// Returns the study context's interface when there is one. Otherwise it creates a Qt interface
// into `fallback`, which the caller must keep alive while it uses the returned reference.
UserInterface& Utilisateur(QWidget* parent, std::unique_ptr<QtUserInterface>& fallback) {
    if (CContexteEtude* context = GetContexte())
        return context->GetUserInterface();
    fallback = std::make_unique<QtUserInterface>(parent);
    return *fallback;
}

void Signaler(QWidget* parent, const Message& message) {
    std::unique_ptr<QtUserInterface> fallback;
    // The fallback lives until the end of this function, which is past the message call.
    Utilisateur(parent, fallback).ShowMessage(message, UserInterface::Icon::Warning);
}

} // namespace

const CommandEntry<CMappingView> CMappingView::kCommandMap[] = {
    {kZoom50, &CMappingView::OnZoom50, &CMappingView::OnUpdateZoom50},
    {kZoom75, &CMappingView::OnZoom75, &CMappingView::OnUpdateZoom75},
    {kZoom100, &CMappingView::OnZoom100, &CMappingView::OnUpdateZoom100},
    {kZoom200, &CMappingView::OnZoom200, &CMappingView::OnUpdateZoom200},
    {kZoom400, &CMappingView::OnZoom400, &CMappingView::OnUpdateZoom400},
    {kBrushingLignes, &CMappingView::OnBrushingLignes, &CMappingView::OnUpdateAvecMapping},
    {kBrushingColonnes, &CMappingView::OnBrushingColonnes, &CMappingView::OnUpdateAvecMapping},
    {kSizingLignes, &CMappingView::OnSizingLignes, &CMappingView::OnUpdateAvecMapping},
    {kSizingColonnes, &CMappingView::OnSizingColonnes, &CMappingView::OnUpdateAvecMapping},
    {kPresentation, &CMappingView::OnPresentation, &CMappingView::OnUpdateAvecMapping},
    {kExporterWord, &CMappingView::OnExporterVersWord, &CMappingView::OnUpdateAvecMapping},
    {kEnvoyerDossier, &CMappingView::OnEnvoyerDossier, &CMappingView::OnUpdateEnvoyerDossier},
    {FrameworkCommands::kFilePrint, &CMappingView::OnFilePrint, &CMappingView::OnUpdateAvecMapping},
    {FrameworkCommands::kFilePrintPreview, &CMappingView::OnFilePrintPreview,
     &CMappingView::OnUpdateAvecMapping},
};

CMappingView::CMappingView(QWidget* parent)
    : CScrollView(parent), m_bulle(new CInfoBulle(this)), m_hover(new QTimer(this)) {
    QPalette page = viewport()->palette();
    page.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(page);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(true);
    m_hover->setSingleShot(true);
    m_hover->setInterval(kDelaiSurvol);
    // Every mouse move restarts this single-shot timer, so OnTimer fires only after the cursor has
    // rested for kDelaiSurvol.
    connect(m_hover, &QTimer::timeout, this, &CMappingView::OnTimer);
    // The popup hears of every key and button pressed anywhere before it is handled.
    qApp->installEventFilter(this);
    // The qualified call does not dispatch virtually. It sets the window, points and zoom before
    // the first paint.
    CMappingView::OnInitialUpdate();
}

CMappingView::~CMappingView() {
    // Removes the application-wide filter installed in the constructor, so events stop reaching
    // this view.
    qApp->removeEventFilter(this);
}

CMapping* CMappingView::GetMapping() const {
    // Null when there is no document or when the document is not a map document.
    const auto* document = dynamic_cast<const CMappingDoc*>(GetDocument());
    return document != nullptr ? document->GetMapping() : nullptr;
}

void CMappingView::OnInitialUpdate() {
    // Reset first, so a view without a map has an empty window rather than a stale one.
    m_window = BoiteMapping{};
    m_graduation = GraduationMapping{};
    if (const CMapping* mapping = GetMapping())
        MappingPainter::CalculerFenetre(*mapping, m_window, m_graduation);
    CalculerPoints(CMapping::kLignes);
    CalculerPoints(CMapping::kColonnes);
    m_bulle->Hide();
    // SetZoom also sets the plot rectangle and the scroll sizes, so each initial update brings the
    // view back to 100 %.
    SetZoom(100);
}

void CMappingView::CalculerPoints(int ensemble) {
    // Rows fill m_points[0] and columns fill m_points[1], the slots MappingPainter reads.
    MappingPainter::Points& points = m_points[ensemble == CMapping::kColonnes ? 1 : 0];
    const CMapping* mapping = GetMapping();
    points.couleurs = mapping != nullptr ? mapping->CalculerCouleurs(ensemble) : std::vector<std::uint32_t>();
    points.tailles = mapping != nullptr ? mapping->CalculerTailles(ensemble) : std::vector<std::int32_t>();
}

void CMappingView::SetZoom(double zoom) {
    m_zoom = zoom;
    const double side = MappingPainter::kSide100 * zoom / 100.0;
    // Truncating the far edges keeps the plot on whole pixels. At zoom 75 the side is 375, and the
    // plot runs from (50, 5) to (425, 380).
    const double right = std::trunc(MappingPainter::kLeft + side);
    const double bottom = std::trunc(MappingPainter::kTop + side);
    m_plot = QRectF(QPointF(MappingPainter::kLeft, MappingPainter::kTop), QPointF(right, bottom));
    // The scrolled area extends kMarge beyond the plot's right and bottom edges.
    SetScrollSizes(QSize(static_cast<int>(right) + kMarge, static_cast<int>(bottom) + kMarge));
    viewport()->update();
}

void CMappingView::OnUpdateZoom(CCmdUI& ui, double zoom) {
    ui.Enable(GetMapping() != nullptr);
    // Only the item whose zoom equals the current zoom is checked.
    ui.SetCheck(m_zoom == zoom ? 1 : 0);
}

void CMappingView::OnUpdateAvecMapping(CCmdUI& ui) {
    ui.Enable(GetMapping() != nullptr);
}

void CMappingView::OnUpdateEnvoyerDossier(CCmdUI& ui) {
    // Enabled only with a map and with a folder handler registered.
    ui.Enable(GetMapping() != nullptr && static_cast<bool>(CMappingDoc::GetAjoutDossier()));
}

MappingPainter CMappingView::Painter(const QRectF& plot) const {
    // A static empty map is used when the document has none, so the painter's reference always
    // binds to a living object.
    static const CMapping kAucune;
    const CMapping* mapping = GetMapping();
    MappingPainter painter(mapping != nullptr ? *mapping : kAucune, m_window, m_graduation, plot, m_points);
    // Fonts follow the viewport's resolution even when printing, so text keeps its place in the
    // drawing.
    painter.SetFontDevice(viewport());
    return painter;
}

void CMappingView::OnDraw(QPainter& painter) {
    if (GetMapping() == nullptr)
        return;
    Painter(m_plot).Dessiner(painter);
}

// ---- Dialogs ----------------------------------------------------------------------------------

void CMappingView::OnPresentation() {
    CMapping* mapping = GetMapping();
    if (mapping == nullptr)
        return;
    CPresentationMappingDlg dialog(mapping->presentation, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    mapping->presentation = dialog.GetPresentation();
    // A set coloured or sized by nothing takes its own colour or size again.
    for (int ensemble : {CMapping::kLignes, CMapping::kColonnes}) {
        MappingPainter::Points& points = m_points[ensemble];
        if (mapping->brushing[static_cast<std::size_t>(ensemble)].mode == CParamBrushing::kAucun)
            points.couleurs = mapping->CalculerCouleurs(ensemble);
        if (mapping->sizing[static_cast<std::size_t>(ensemble)].mode == CParamBrushing::kAucun)
            points.tailles = mapping->CalculerTailles(ensemble);
    }
    viewport()->update();
}

namespace {

// What the brushing and sizing dialogs may offer for a set of points: a question only for row
// points that are interviews; qualities and contributions for the row points, and for the column
// points of a map whose window is not symmetric.
struct ModesOfferts {
    bool question;
    bool mesures;
};

ModesOfferts Offerts(const CMapping& mapping, int ensemble) {
    const bool lignes = ensemble == CMapping::kLignes;
    // A question is offered only for rows whose map has a source giving a non-zero question.
    // Measures are offered for rows always, and for columns only when fenetreSymetrique is 0.
    return {lignes && mapping.source != nullptr && mapping.source->DonnerQuestion() != 0,
            lignes || mapping.fenetreSymetrique == 0};
}

} // namespace

void CMappingView::Brushing(int ensemble) {
    CMapping* mapping = GetMapping();
    if (mapping == nullptr)
        return;
    const ModesOfferts offerts = Offerts(*mapping, ensemble);
    // The same measures flag goes to both of the dialog's measure options.
    CBrushingDlg dialog(mapping->brushing[static_cast<std::size_t>(ensemble)], offerts.question, offerts.mesures,
                        offerts.mesures, mapping->nombreAxes, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    mapping->brushing[static_cast<std::size_t>(ensemble)] = dialog.GetParam();
    // Only the colours are recomputed; the set's sizes stay as they were.
    m_points[ensemble].couleurs = mapping->CalculerCouleurs(ensemble);
    viewport()->update();
}

void CMappingView::Sizing(int ensemble) {
    CMapping* mapping = GetMapping();
    if (mapping == nullptr)
        return;
    const ModesOfferts offerts = Offerts(*mapping, ensemble);
    CSizingDlg dialog(mapping->sizing[static_cast<std::size_t>(ensemble)], offerts.question, offerts.mesures,
                      offerts.mesures, mapping->nombreAxes, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    mapping->sizing[static_cast<std::size_t>(ensemble)] = dialog.GetParam();
    // Only the sizes are recomputed; the set's colours stay as they were.
    m_points[ensemble].tailles = mapping->CalculerTailles(ensemble);
    viewport()->update();
}

void CMappingView::OnBrushingLignes() {
    Brushing(CMapping::kLignes);
}

void CMappingView::OnBrushingColonnes() {
    Brushing(CMapping::kColonnes);
}

void CMappingView::OnSizingLignes() {
    Sizing(CMapping::kLignes);
}

void CMappingView::OnSizingColonnes() {
    Sizing(CMapping::kColonnes);
}

void CMappingView::OnEnvoyerDossier() {
    const CMapping* mapping = GetMapping();
    const CMappingDoc::AjoutDossier& add = CMappingDoc::GetAjoutDossier();
    // Nothing happens without a map or without a registered handler.
    if (mapping != nullptr && add)
        add(*mapping);
}

// ---- The popup --------------------------------------------------------------------------------

void CMappingView::mouseMoveEvent(QMouseEvent* event) {
    // Kept in viewport coordinates, to be compared with the cursor when the timer fires.
    m_lastMouse = event->position().toPoint();
    m_hover->start();
    CScrollView::mouseMoveEvent(event);
}

QString CMappingView::LibellesSous(const QPoint& logical) const {
    const CMapping* mapping = GetMapping();
    if (mapping == nullptr)
        return {};
    const MappingPainter painter = Painter(m_plot);
    if (!painter.ACoordonnees(CMapping::kLignes))
        return {};
    QStringList labels;
    // Only row points are searched, so column points never appear in the popup.
    for (int i = 0; i < mapping->DonnerNombrePoints(CMapping::kLignes); ++i) {
        if (!mapping->EstPlace(CMapping::kLignes, i))
            continue;
        const QPoint position = painter.PositionPoint(CMapping::kLignes, i);
        // long long keeps the squared distance from overflowing for positions far apart.
        const long long dx = position.x() - logical.x();
        const long long dy = position.y() - logical.y();
        // Each point strictly inside the radius whose square is kDistanceSurvol2 adds its label,
        // so overlapping points are listed together.
        if (dx * dx + dy * dy < kDistanceSurvol2)
            labels << QString::fromStdString(mapping->DonnerLibelle(CMapping::kLignes, i));
    }
    // The popup wraps its lines between labels, never inside one ("Intvw 935" stays whole).
    for (QString& label : labels)
        label.replace(QLatin1Char(' '), QChar(0x00A0));
    // Labels are joined in point order: points A and B give "A + B".
    return labels.join(QStringLiteral(" + "));
}

void CMappingView::OnTimer() {
    m_hover->stop();
    const QPoint global = QCursor::pos();
    const QPoint cursor = viewport()->mapFromGlobal(global);
    // When the cursor moved without a move event reaching the view, for instance by leaving it,
    // the popup is hidden.
    if (cursor != m_lastMouse) {
        m_bulle->Hide();
        return;
    }
    // Adding the scroll position turns the viewport point into the coordinates used by m_plot and
    // the point positions.
    const QString text = LibellesSous(cursor + GetScrollPosition());
    if (text.isEmpty())
        m_bulle->Hide();
    else
        m_bulle->Show(global, text);
}

bool CMappingView::eventFilter(QObject* watched, QEvent* event) {
    // While the popup is visible, it is handed every application event before normal handling. The
    // result stays that of the base filter.
    if (m_bulle->isVisible())
        m_bulle->Relayer(*event);
    return CScrollView::eventFilter(watched, event);
}

void CMappingView::mousePressEvent(QMouseEvent* event) {
    // Any button first activates this view's sub-window in its MDI area.
    if (GetDocument() != nullptr) {
        CMDIChildWnd* frame = GetParentFrame();
        if (frame != nullptr && frame->mdiArea() != nullptr)
            frame->mdiArea()->setActiveSubWindow(frame);
    }
    if (event->button() != Qt::RightButton) {
        CScrollView::mousePressEvent(event);
        return;
    }
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    // The menu runs modally and is destroyed at the end of this scope, together with the sub-menus
    // and actions it owns.
    menu->exec(event->globalPosition().toPoint());
}

std::unique_ptr<QMenu> CMappingView::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>();
    std::map<std::string, QMenu*> subMenus;
    for (const EntreeMenu& entry : kMenuContextuel) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QMenu* target = menu.get();
        if (entry.sousMenu != nullptr) {
            // Looking a title up creates a null entry the first time that title is seen, which is
            // when its sub-menu gets created.
            QMenu*& sub = subMenus[entry.sousMenu];
            if (sub == nullptr)
                sub = menu->addMenu(QString::fromUtf8(entry.sousMenu));
            target = sub;
        }
        QAction* action = target->addAction(QString::fromUtf8(entry.texte));
        CCmdUI state(entry.id);
        // Each item's state comes from the same update handlers as the main menu, run when the
        // menu is built.
        state.DoUpdate(*this);
        action->setEnabled(state.IsEnabled());
        // Only items whose handler sets a check become checkable, which in this table means the
        // zoom items.
        if (const std::optional<int> check = state.GetCheck()) {
            action->setCheckable(true);
            action->setChecked(*check != 0);
        }
        const unsigned id = entry.id;
        // Choosing an item sends its id back through the command dispatch.
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id, CmdMsg::kCommand, nullptr); });
    }
    return menu;
}

// ---- Printing ---------------------------------------------------------------------------------

QRectF CMappingView::CarreImpression(const QRect& printable) {
    // The largest centred square. On a printable area 4000 wide and 6000 high at (200, 300), the
    // square has side 4000 and sits at (200, 1300).
    const double side = std::min(printable.width(), printable.height());
    return QRectF(printable.left() + (printable.width() - side) / 2.0,
                  printable.top() + (printable.height() - side) / 2.0, side, side);
}

// The drawing keeps the window's units: the painter is scaled so that the 500-pixel square of
// 100 % becomes the page's square, text and lines growing with it.
void CMappingView::DessinerPage(QPainter& painter, const QRect& printable) const {
    if (GetMapping() == nullptr)
        return;
    const QRectF square = CarreImpression(printable);
    // A square 4000 device pixels wide gives a scale of 4000 / 500 = 8.
    const double scale = square.width() / MappingPainter::kSide100;
    painter.save();
    painter.translate(square.topLeft());
    painter.scale(scale, scale);
    Painter(QRectF(0, 0, MappingPainter::kSide100, MappingPainter::kSide100)).Dessiner(painter);
    painter.restore();
}

QRect CMappingView::ZoneImprimable(QPrinter& printer) {
    // The coordinates stand left of and below the square: the sheet keeps margins for them.
    constexpr double kMargeMinimale = 20.0;
    // Each margin is raised to at least 20 mm, and a larger margin already set is kept.
    const QMarginsF current = printer.pageLayout().margins(QPageLayout::Millimeter);
    printer.setPageMargins(
        QMarginsF(std::max(current.left(), kMargeMinimale), std::max(current.top(), kMargeMinimale),
                  std::max(current.right(), kMargeMinimale), std::max(current.bottom(), kMargeMinimale)),
        QPageLayout::Millimeter);
    const QPageLayout layout = printer.pageLayout();
    // The printable rectangle in device pixels, read after the margins have changed.
    return layout.fullRectPixels(printer.resolution())
        .marginsRemoved(layout.marginsPixels(printer.resolution()));
}

bool CMappingView::Imprimer(QPrinter& printer) {
    // When CTableauView refuses the print file, nothing is drawn and false is returned.
    if (CTableauView::RefuserFichierImpression(this, printer))
        return false;
    const QRect printable = ZoneImprimable(printer);
    // The painter covers the whole sheet, so that the coordinates may stand in the margins.
    printer.setFullPage(true);
    QPainter painter;
    // When the painter cannot start on the printer, a warning is shown and false is returned.
    if (!painter.begin(&printer)) {
        Signaler(this, Message(StringTable::kImpressionImpossible));
        return false;
    }
    DessinerPage(painter, printable);
    painter.end();
    return true;
}

void CMappingView::OnFilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    // The saved page setup is applied before the dialog, so the dialog opens with it.
    CPageSetup::Appliquer(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    Imprimer(printer);
}

void CMappingView::OnFilePrintPreview() {
    // The preview is modal and draws from this view.
    CMappingPreviewView preview(*this, window());
    preview.exec();
}

// ---- RTF --------------------------------------------------------------------------------------

std::vector<std::uint8_t> CMappingView::ImagePng() const {
    const CMapping* mapping = GetMapping();
    // The picture uses kMarge as its margin and kEchelleImage as its scale; without a map, the
    // result is an empty vector.
    return mapping != nullptr ? MappingPainter::ImagePng(*mapping, kMarge, kEchelleImage)
                              : std::vector<std::uint8_t>();
}

void CMappingView::OnExporterVersWord() {
    const CDocument* document = GetDocument();
    const QString title = document != nullptr ? document->GetTitleWithoutExtension() : QString();
    // The file dialog starts from the document's title without its extension, and a cancelled
    // dialog writes nothing.
    if (const std::optional<std::string> path = CTableauView::DemanderFichierExport(this, StringTable::kFichiersRtf, title))
        ExporterVersWord(*path);
}

bool CMappingView::ExporterVersWord(const std::string& path) {
    const CMapping* mapping = GetMapping();
    if (mapping == nullptr)
        return false;
    const CContexteEtude* context = GetContexte();
    // The questionnaire path is empty when there is no study context.
    const std::string questionnaire = context != nullptr ? context->questionnairePath : std::string();
    Message error;
    if (MappingRtf::ExporterMappingWord(mapping->nom, ImagePng(), path, questionnaire, error))
        return true;
    // On failure, the message filled in by the RTF writer is shown.
    Signaler(this, error);
    return false;
}

bool CMappingView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // The view's own command map is tried first, and any id it does not handle goes on to the
    // scroll view.
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) ||
           CScrollView::HandleOwnCommand(id, kind, ui);
}
