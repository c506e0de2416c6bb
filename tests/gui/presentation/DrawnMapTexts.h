#pragma once

#include "gui/presentation/MappingPainter.h"
#include "gui/tabulation/RecordingPaintDevice.h"
#include "statistics/Mapping.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace mapping_test {

// The texts a map draws, as the window draws it at 100 % (its square at (50, 5), 500 pixels a
// side), each with the rectangle it takes: the coordinates of the ticks and the labels of the
// points.
inline std::vector<RecordingPaintDevice::DrawnText> TextesDessines(const CMapping& mapping) {
    BoiteMapping window;
    GraduationMapping graduation;
    MappingPainter::CalculerFenetre(mapping, window, graduation);
    const MappingPainter::Points points[2] = {
        {mapping.CalculerCouleurs(CMapping::kLignes), mapping.CalculerTailles(CMapping::kLignes)},
        {mapping.CalculerCouleurs(CMapping::kColonnes), mapping.CalculerTailles(CMapping::kColonnes)}};
    const QImage screen(600, 555, QImage::Format_RGB32);
    RecordingPaintDevice page(screen);
    {
        QPainter painter(&page);
        const QRectF plot(MappingPainter::kLeft, MappingPainter::kTop, MappingPainter::kSide100,
                          MappingPainter::kSide100);
        MappingPainter(mapping, window, graduation, plot, points).Dessiner(painter);
    }
    return page.texts;
}

} // namespace mapping_test
