#pragma once

#include <algorithm>
#include <string>
#include <string_view>

class CPoliceAna;
class DigitRunWidths;

// The size a text takes once drawn.
struct TextExtent {
    int width = 0;
    int height = 0;
};

// Measures texts as the device a table is laid out for will draw them, so that the layout itself
// stays free of any drawing library and can be checked with made-up metrics.
class FontMetricsSource {
public:
    virtual ~FontMetricsSource() = default;

    // The extent of the text drawn with the font in a box `width` wide: lines break at the line
    // breaks of the text and between words; a word wider than the box is not broken and makes the
    // extent wider than the box. A width below 1 counts as 1. An empty text is one line high.
    virtual TextExtent MeasureWrapped(const CPoliceAna& font, const std::string& text, int width) const = 0;

    // The width of the text drawn with the font on one line, as MeasureWrapped measures it in a box
    // wide enough for any word. A layout measures every word of a table this way once (to make no
    // column narrower than its words): a source that remembers its measures may leave these out.
    virtual int MeasureLine(const CPoliceAna& font, const std::string& text) const {
        return MeasureWrapped(font, text, kOneLineWidth).width;
    }

    // The widths of the runs of digits ("0" to "9") drawn with the font, computed to the pixel that
    // MeasureLine gives each, where the font allows it; null when each must be measured. A
    // listing's column of interview numbers has as many numbers as rows. Valid while the source
    // lives.
    virtual const DigitRunWidths* DigitRuns(const CPoliceAna& /*font*/) const { return nullptr; }

    // Whether the text is a run of digits, whose width DigitRuns may give.
    static bool IsDigitRun(std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    // Wide enough for any word of a cell: a word measured in it stands on one line.
    static constexpr int kOneLineWidth = 1 << 20;
};
