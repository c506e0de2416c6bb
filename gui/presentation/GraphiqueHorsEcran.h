#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <vector>

#include "presentation/ChartModel.h"

class CTableauBase;
class QPainter;

// A table's chart without a window, for pictures: the RTF writer draws it into a PNG, laid out
// as the chart window it comes from shows it, so that the picture cuts no label the window shows
// whole. A chart that has no window (a portfolio's) is laid out as a window of 948 x 630 pixels:
// about the size a chart window opens at, in the proportions (158:105) of a picture's usual
// place in a document.
class CGraphiqueHorsEcran {
public:
    static constexpr int kLargeur = 948;
    static constexpr int kHauteur = 630;
    // The fewest pixels a picture has across, so that a small window's chart still prints sharp.
    static constexpr int kLargeurPngMin = 1264;

    // The table's data and presentation, titled with its title over its title lines.
    void SetTableau(const CTableauBase& table);
    const ChartModel& Model() const { return m_model; }

    // The window a picture takes the look of: `seen`, or the usual window when it has no size.
    static QSize Fenetre(QSize seen);
    // Into that rectangle of the painter, laid out as in the window (Fenetre) and scaled to fill
    // the rectangle, whose proportions should be the window's.
    void Dessiner(QPainter& painter, const QRectF& rect, QSize seen = {}) const;
    // The chart as the window shows it, as a PNG file's bytes: the window's proportions, its
    // pixels, and at least kLargeurPngMin pixels across (the fonts scaled with the rest).
    std::vector<std::uint8_t> DonnerPng(QSize seen = {}) const;

private:
    ChartModel m_model;
};
