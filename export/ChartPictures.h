#pragma once

#include <cstdint>
#include <vector>

class CTableauBase;

// What draws a table's chart as a PNG picture for the RTF writer. Charts are painted with the
// windows, above the exports: the program installs its painter at start-up and removes it before
// it goes.
class ChartPictures {
public:
    // The size, in screen pixels, of the chart window whose look a picture takes. A chart without
    // a window (a portfolio's) gives none: the painter lays it out as a window of its usual size.
    struct Window {
        int width = 0;
        int height = 0;
    };

    virtual ~ChartPictures() = default;
    // The chart laid out as the window shows it (its labels cut, or whole, as there), in a
    // picture of the window's proportions.
    virtual std::vector<std::uint8_t> DessinerGraphique(const CTableauBase& table, Window window) = 0;

    // Not owned; null for none.
    static void Install(ChartPictures* pictures);
    static ChartPictures* Installed();

protected:
    ChartPictures() = default;
    ChartPictures(const ChartPictures&) = default;
    ChartPictures& operator=(const ChartPictures&) = default;
};
