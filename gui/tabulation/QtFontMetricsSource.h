#pragma once

#include "presentation/PoliceAna.h"
#include "gui/tabulation/DigitRunWidths.h"
#include "gui/tabulation/FontMetricsSource.h"

#include <QFont>
#include <QFontMetrics>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPaintDevice;

// The measures of a table layout as Qt will draw the texts on one device (a widget, an image, a
// printer): the fonts are made for that device and texts are broken between words as the
// painter's word wrapping breaks them.
//
// A measure in a box is remembered for the life of the source: the texts of a table repeat ("0",
// "100.0 %"), a layout measures each of its texts twice (to see whether it must be broken, then
// for its height), and a printout lays out the same columns in every band of its pages.
//
// The runs of digits of a font are computed (DigitRunWidths) once their widths, built from the
// shaped advances of its digits and pairs of digits, are found to give exactly the measure of
// every run of up to three digits, and the advance Qt shapes of every run of three digits to the
// fraction of a pixel; otherwise each is measured.
class QtFontMetricsSource final : public FontMetricsSource {
public:
    // The device must outlive the source; null measures at 1.25 pixels per point.
    explicit QtFontMetricsSource(const QPaintDevice* device);

    TextExtent MeasureWrapped(const CPoliceAna& font, const std::string& text, int width) const override;
    // Not remembered: the words of a long table are many, and each is measured once. A run of
    // digits is computed when its font allows it.
    int MeasureLine(const CPoliceAna& font, const std::string& text) const override;
    const DigitRunWidths* DigitRuns(const CPoliceAna& font) const override;

private:
    struct Measure {
        std::size_t font;
        int width;
        std::string text;

        bool operator==(const Measure&) const = default;
    };
    struct MeasureHash {
        std::size_t operator()(const Measure& measure) const;
    };
    // A font of the table made for the device, and the widths of its runs of digits once asked.
    struct DeviceFont {
        CPoliceAna font;
        QFont drawing;
        QFontMetrics metrics;
        bool digitRunsAsked = false;
        // Null when each run is measured.
        std::unique_ptr<DigitRunWidths> digitRuns;
    };

    // The index of the font in m_fonts, added when new.
    std::size_t FontIndex(const CPoliceAna& font) const;
    TextExtent MeasureWithQt(std::size_t fontIndex, const std::string& text, int width) const;
    const DigitRunWidths* DigitRuns(std::size_t fontIndex) const;
    // The widths of the font's runs built from its shaped advances, if they are those Qt gives.
    std::unique_ptr<DigitRunWidths> ComputedDigitRuns(std::size_t fontIndex) const;

    const QPaintDevice* m_device;
    // A table has few distinct fonts: a short list searched in order.
    mutable std::vector<DeviceFont> m_fonts;
    mutable std::unordered_map<Measure, TextExtent, MeasureHash> m_measures;
};
