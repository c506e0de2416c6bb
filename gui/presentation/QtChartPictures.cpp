/*
 * Draws a table's chart off screen at the requested window size and returns it as PNG bytes.
 */
#include "gui/presentation/QtChartPictures.h"

#include "gui/presentation/GraphiqueHorsEcran.h"

std::vector<std::uint8_t> QtChartPictures::DessinerGraphique(const CTableauBase& table, Window window)
{
    CGraphiqueHorsEcran chart;
    chart.SetTableau(table);
    return chart.DonnerPng(QSize(window.width, window.height));
}
