/*
 * Paints a perceptual map with QPainter: DessinerMapping draws the ground, frame, axes, ticks,
 * coordinates and grid, DessinerPoints draws one set's symbols, and Dessiner runs both in that
 * order. A painter keeps references to the map and to the caller's two point sets, so these must
 * outlive it; it copies the window, graduation and plot rectangle. DeviceX and DeviceY turn map
 * coordinates into device positions, and each position is checked as placable before it becomes an
 * int. ImagePng builds a painter around a window and colours and sizes computed from the map
 * alone, then encodes the drawing as PNG bytes.
 */
#include "gui/presentation/MappingPainter.h"

#include "gui/presentation/DessinSymbole.h"
#include "gui/tabulation/QtFonts.h"
#include "app/DecimalSeparator.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Truncates toward zero rather than rounding: 12.7 gives 12 and -12.7 gives -12. Points, axes and
// ticks all follow this one rule.
int T(double value) {
    return static_cast<int>(std::trunc(value));
}

// A coordinate as the ticks show it ("%g", with the decimal separator the tables show).
QString Valeur(double value) {
    return QString::fromStdString(DecimalSeparator::ShowG(value));
}

// A device position that an int holds: the plot is at most a few thousand pixels wide.
bool Placable(double position) {
    // Rejects infinities and NaN, which a window with no width produces through the division in
    // DeviceX. It also rejects values too large for the int conversion in T.
    return std::isfinite(position) && std::fabs(position) < 1e7;
}

} // namespace

MappingPainter::MappingPainter(const CMapping& mapping, const BoiteMapping& window,
                               const GraduationMapping& graduation, const QRectF& plot,
                               const Points (&points)[2])
    : m_mapping(mapping), m_window(window), m_graduation(graduation), m_plot(plot), m_points(points) {}

const QPaintDevice* MappingPainter::FontDevice(const QPainter& painter) const {
    // Without a font device set, as in ImagePng, fonts are sized by the painter's own device and
    // its dots per metre.
    return m_fontDevice != nullptr ? m_fontDevice : painter.device();
}

bool MappingPainter::ACoordonnees(int ensemble) const {
    return Lisible(m_mapping, ensemble);
}

bool MappingPainter::Lisible(const CMapping& mapping, int ensemble) {
    // A set is readable only when its coordinate array exists and both chosen axes lie in [0,
    // nombreAxes). With 3 axes, axes 1 and 2 pass, while 3 or -1 fail.
    return (ensemble == CMapping::kColonnes ? mapping.coordonneesColonnes : mapping.coordonneesLignes) !=
               nullptr &&
           mapping.nombreAxes > std::max(mapping.axeHorizontal, mapping.axeVertical) &&
           std::min(mapping.axeHorizontal, mapping.axeVertical) >= 0;
}

void MappingPainter::CalculerFenetre(const CMapping& mapping, BoiteMapping& window,
                                     GraduationMapping& graduation) {
    // Works on a copy, so emptying an unreadable set leaves the caller's map unchanged. The window
    // is then computed over drawable points only.
    CMapping readable = mapping;
    if (!Lisible(mapping, CMapping::kLignes))
        readable.nombreLignes = 0;
    if (!Lisible(mapping, CMapping::kColonnes))
        readable.nombreColonnes = 0;
    readable.CalculerFenetre(window, graduation);
}

double MappingPainter::DeviceX(double x) const {
    // A linear map of [xMin, xMax] onto the plot's width. With xMin -2, xMax 2 and a plot from 50
    // to 550, x = 1 lands at 50 + 500 · 3/4 = 425.
    return m_plot.left() + m_plot.width() * (x - m_window.xMin) / (m_window.xMax - m_window.xMin);
}

double MappingPainter::DeviceY(double y) const {
    // yMax goes to the top and yMin to the bottom, so larger map values sit higher on the device.
    return m_plot.top() + m_plot.height() * (m_window.yMax - y) / (m_window.yMax - m_window.yMin);
}

QPoint MappingPainter::Position(double x, double y) const {
    const double px = DeviceX(x);
    const double py = DeviceY(y);
    if (!Placable(px) || !Placable(py))
        return QPoint(T(m_plot.center().x()), T(m_plot.center().y()));
    return QPoint(T(px), T(py));
}

QPoint MappingPainter::PositionPoint(int ensemble, int i) const {
    double x = 0.0;
    double y = 0.0;
    m_mapping.DonnerPoint(ensemble, i, x, y);
    // Only column points are multiplied by the graduation's scales; row coordinates are used as
    // given.
    if (ensemble == CMapping::kColonnes) {
        x *= m_graduation.echelleColonnesX;
        y *= m_graduation.echelleColonnesY;
    }
    return Position(x, y);
}

void MappingPainter::DessinerMapping(QPainter& painter) const {
    const CPresentationMapping& presentation = m_mapping.presentation;
    const QColor fore = DessinSymbole::Couleur(presentation.GetCouleurAvant());
    QPen solid(fore, 1);
    // A non-cosmetic pen widens with the painter's scale, so a printed or pictured map keeps its
    // lines in proportion.
    solid.setCosmetic(false);
    painter.save();
    painter.setBrush(DessinSymbole::Couleur(presentation.GetCouleurFond()));
    // The ground is always filled; its outline appears only when the presentation asks for a
    // frame.
    painter.setPen(presentation.GetEstCadre() ? solid : QPen(Qt::NoPen));
    painter.drawRect(QRectF(m_plot.left(), m_plot.top(), m_plot.width(), m_plot.height()));
    painter.setPen(solid);
    if (presentation.GetEstAxe()) {
        // Each axis passes through the origin and is skipped when the origin's position on that
        // axis is not placable.
        const double ox = DeviceX(0.0);
        const double oy = DeviceY(0.0);
        if (Placable(ox))
            painter.drawLine(QPointF(T(ox), m_plot.top()), QPointF(T(ox), m_plot.bottom()));
        if (Placable(oy))
            painter.drawLine(QPointF(m_plot.left(), T(oy)), QPointF(m_plot.right(), T(oy)));
    }
    // The coordinates use the legend font, sized by the font device even when the painter is
    // scaled.
    painter.setFont(QtFonts::CreerFont(presentation.GetLegendFont(), FontDevice(painter)));
    DessinerGraduationsX(painter);
    DessinerGraduationsY(painter);
    painter.restore();
}

void MappingPainter::DessinerGraduationsX(QPainter& painter) const {
    const CPresentationMapping& presentation = m_mapping.presentation;
    const QColor fore = DessinSymbole::Couleur(presentation.GetCouleurAvant());
    QPen dotted(fore, 1, Qt::DotLine);
    const QColor text = QtFonts::TextColour(presentation.GetLegendFont());
    const auto toDevice = [this](double value) { return DeviceX(value); };
    const int bottom = T(m_plot.bottom());
    const int top = T(m_plot.top());
    const double step = PasDessine(m_graduation.pasX, m_plot.left(), m_plot.right(), toDevice);
    // Walks outward from the origin on each side. The origin itself (k = 0) gets no tick, label or
    // grid line.
    for (int direction : {1, -1})
        for (double value : Graduations(step, direction, m_plot.left(), m_plot.right(), toDevice)) {
            const int x = T(DeviceX(value));
            if (presentation.GetEstCadre()) {
                // The pen is set again before each of the three parts, because they alternate
                // inside the loop.
                painter.setPen(QPen(fore, 1));
                painter.drawLine(x, bottom, x, bottom - kTickLength);
            }
            if (presentation.GetEstCoordonnee()) {
                painter.setPen(text);
                constexpr int kHalf = 1 << 12;
                // A box 8192 wide centred on the tick, without clipping, lets a label of any
                // length stand centred under the plot, kCoordinateGap below its bottom edge.
                painter.drawText(QRect(x - kHalf, bottom + kCoordinateGap, 2 * kHalf, kHalf),
                                 Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, Valeur(value));
            }
            if (presentation.GetEstGrille()) {
                painter.setPen(dotted);
                painter.drawLine(x, top, x, bottom);
            }
        }
}

void MappingPainter::DessinerGraduationsY(QPainter& painter) const {
    const CPresentationMapping& presentation = m_mapping.presentation;
    const QColor fore = DessinSymbole::Couleur(presentation.GetCouleurAvant());
    QPen dotted(fore, 1, Qt::DotLine);
    const QColor text = QtFonts::TextColour(presentation.GetLegendFont());
    // Device y grows downwards: the positive side of the axis lies above the origin.
    const auto toDevice = [this](double value) { return DeviceY(value); };
    const int left = T(m_plot.left());
    const int right = T(m_plot.right());
    const double step = PasDessine(m_graduation.pasY, m_plot.top(), m_plot.bottom(), toDevice);
    for (int direction : {1, -1})
        for (double value : Graduations(step, direction, m_plot.top(), m_plot.bottom(), toDevice)) {
            const int y = T(DeviceY(value));
            if (presentation.GetEstCadre()) {
                painter.setPen(QPen(fore, 1));
                // Vertical-axis ticks point right, into the plot, from its left edge.
                painter.drawLine(left, y, left + kTickLength, y);
            }
            if (presentation.GetEstCoordonnee()) {
                painter.setPen(text);
                constexpr int kWide = 1 << 12;
                const int height = painter.fontMetrics().height();
                // The box ends kCoordinateGap left of the plot and is centred on the tick by the
                // font's height, so each value sits right-aligned against the plot.
                painter.drawText(QRect(left - kCoordinateGap - kWide, y - height / 2, kWide, height),
                                 Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, Valeur(value));
            }
            if (presentation.GetEstGrille()) {
                painter.setPen(dotted);
                painter.drawLine(left, y, right, y);
            }
        }
}

void MappingPainter::DessinerPoints(QPainter& painter, int ensemble) const {
    const auto set = ensemble == CMapping::kColonnes ? CPresentationMapping::kColumnPoints
                                                     : CPresentationMapping::kRowPoints;
    const CPresentationMappingLigne& look = m_mapping.presentation.GetPointSet(set);
    // Slot 0 holds the row points and slot 1 the column points, whatever values the set constants
    // have.
    const Points& points = m_points[ensemble == CMapping::kColonnes ? 1 : 0];
    painter.save();
    // A transparent background keeps the labels from covering what was drawn beneath them.
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(QtFonts::CreerFont(look.GetLabelFont(), FontDevice(painter)));
    painter.setPen(QtFonts::TextColour(look.GetLabelFont()));
    // An unreadable set draws nothing, even when the map counts points for it.
    const int count = ACoordonnees(ensemble) ? m_mapping.DonnerNombrePoints(ensemble) : 0;
    for (int i = 0; i < count; ++i) {
        if (!m_mapping.EstPlace(ensemble, i))
            continue;
        const QPoint position = PositionPoint(ensemble, i);
        const auto index = static_cast<std::size_t>(i);
        // A point takes its own colour and size when the computed vectors reach index i. When a
        // vector is shorter or empty, the point falls back to the set's colour and symbol size.
        const std::uint32_t colour =
            index < points.couleurs.size() ? points.couleurs[index] : look.GetCouleur();
        const std::int32_t size =
            index < points.tailles.size() ? points.tailles[index] : look.GetTailleSymbole();
        DessinSymbole::DessinerSymbole(painter, look, position.x(), position.y(),
                                       QtFonts::ToDisplayText(m_mapping.DonnerLibelle(ensemble, i)), colour,
                                       size);
    }
    painter.restore();
}

void MappingPainter::Dessiner(QPainter& painter) const {
    DessinerMapping(painter);
    // Rows come before columns, so column symbols paint over row symbols wherever they overlap.
    DessinerPoints(painter, CMapping::kLignes);
    DessinerPoints(painter, CMapping::kColonnes);
}

std::vector<std::uint8_t> MappingPainter::ImagePng(const CMapping& mapping, int margin, int scale) {
    BoiteMapping window;
    GraduationMapping graduation;
    // The picture takes no state from any view: its window, steps, colours and sizes all come from
    // the map here.
    CalculerFenetre(mapping, window, graduation);
    const Points points[2] = {
        {mapping.CalculerCouleurs(CMapping::kLignes), mapping.CalculerTailles(CMapping::kLignes)},
        {mapping.CalculerCouleurs(CMapping::kColonnes), mapping.CalculerTailles(CMapping::kColonnes)}};
    // With margin 40 and scale 2, the side is 500 + 80 = 580 units, and the image is 1160 pixels
    // square.
    const int side = static_cast<int>(kSide100) + 2 * margin;
    QImage image(side * scale, side * scale, QImage::Format_RGB32);
    // A screen's resolution, so that text keeps its size beside the drawing.
    constexpr int kScreenDotsPerMetre = 3780;
    image.setDotsPerMeterX(kScreenDotsPerMetre);
    image.setDotsPerMeterY(kScreenDotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The drawing stays in units of the 500-unit square, and the scale enlarges lines and text
        // together with the layout.
        painter.scale(scale, scale);
        // This painter is a temporary that lasts only for this statement, while `points`, which it
        // references, lives to the end of the function.
        MappingPainter(mapping, window, graduation, QRectF(margin, margin, kSide100, kSide100), points)
            .Dessiner(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
