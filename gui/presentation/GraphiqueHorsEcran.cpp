/*
 * Builds a chart model from a table and paints it, either into a caller's rectangle or into a PNG
 * made off screen whose layout follows the size of the window it stands for. SetTableau must run
 * first, because Dessiner and DonnerPng only read the stored model.
 */
#include "gui/presentation/GraphiqueHorsEcran.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

#include "gui/presentation/ChartPainter.h"
#include "gui/presentation/TableauChartSource.h"
#include "tabulation/TableauBase.h"

void CGraphiqueHorsEcran::SetTableau(const CTableauBase& table)
{
    const CPresentationGraphique& presentation = table.GetPresentationGraphique();
    ChartModel model;
    presentation.ConstruireDonnees(model, TableauChartSource(table));
    std::vector<std::string> lines;
    table.DonnerLignesTitre(lines);
    presentation.Appliquer(model, table.title, lines);
    // The stored model is replaced only once the new one is complete, with its data, title and
    // title lines.
    m_model = std::move(model);
}

QSize CGraphiqueHorsEcran::Fenetre(QSize seen)
{
    return seen.width() > 0 && seen.height() > 0 ? seen : QSize(kLargeur, kHauteur);
}

void CGraphiqueHorsEcran::Dessiner(QPainter& painter, const QRectF& rect, QSize seen) const
{
    ChartPainter::PaintAsSeen(painter, rect, QSizeF(Fenetre(seen)), m_model);
}

std::vector<std::uint8_t> CGraphiqueHorsEcran::DonnerPng(QSize seen) const
{
    const QSize window = Fenetre(seen);
    // The scale only ever enlarges the picture. A window 632 wide gives 2.0 and a picture 1264
    // pixels across. A window 1500 wide keeps 1.0 and its own pixels.
    const double scale = std::max(1.0, static_cast<double>(kLargeurPngMin) / window.width());
    const QSize pixels(qRound(window.width() * scale), std::max(1, qRound(window.height() * scale)));
    QImage image(pixels, QImage::Format_RGB32);
    // This ratio makes the image's device-independent size equal to the window. The painter
    // therefore lays the chart out in window units, while fonts and lines gain the extra pixels.
    image.setDevicePixelRatio(static_cast<double>(pixels.width()) / window.width());
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Dessiner(painter, QRectF(QPointF(0, 0), image.deviceIndependentSize()), window);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
