/*
 * Measures texts for a table layout with Qt font metrics on one device. Each distinct CPoliceAna
 * gets one device font, kept in a list that only grows, and each wrapped measure is cached under
 * its font index, box width and text. MeasureWrapped and MeasureLine both pass through FontIndex,
 * which makes the device font on first use. For a run of digits, MeasureLine takes the width from
 * that font's DigitRunWidths tables, but only when the tables agreed with Qt on every checked run;
 * otherwise Qt measures the text.
 */
#include "gui/tabulation/QtFontMetricsSource.h"

#include "gui/tabulation/QtFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRect>
#include <algorithm>
#include <functional>
#include <limits>

namespace {
// Tall enough for any text: the measure must never be cut by the box's height.
constexpr int kUnboundedHeight = std::numeric_limits<int>::max() / 4;
// The longest runs the computed widths are checked on: every pair a kerning table moves, and every
// neighbourhood of three digits a font's substitutions or positionings could look at.
constexpr int kCheckedRunLength = 3;

// The run of `value` as DigitRunWidths::RunOf spells it with `length` digits, as a QString for
// Qt's metrics.
QString RunText(long long value, int length) {
    return QString::fromStdString(DigitRunWidths::RunOf(value, length));
}

} // namespace

QtFontMetricsSource::QtFontMetricsSource(const QPaintDevice* device) : m_device(device) {}

// Starts from the text's hash and folds in the font index and then the box width, so measures
// differing only in width hash apart.
std::size_t QtFontMetricsSource::MeasureHash::operator()(const Measure& measure) const {
    std::size_t seed = std::hash<std::string>{}(measure.text);
    for (const std::size_t part : {measure.font, static_cast<std::size_t>(measure.width)})
        seed ^= part + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
    return seed;
}

// A new font is appended and never removed, so an index once given stays valid for the cached
// measures keyed by it.
std::size_t QtFontMetricsSource::FontIndex(const CPoliceAna& font) const {
    for (std::size_t index = 0; index < m_fonts.size(); ++index)
        if (m_fonts[index].font == font)
            return index;
    const QFont drawing = QtFonts::CreerFont(font, m_device);
    const QFontMetrics metrics = m_device ? QFontMetrics(drawing, m_device) : QFontMetrics(drawing);
    m_fonts.push_back(DeviceFont{font, drawing, metrics, false, nullptr});
    return m_fonts.size() - 1;
}

TextExtent QtFontMetricsSource::MeasureWrapped(const CPoliceAna& font, const std::string& text,
                                               int width) const {
    // Widths of zero or below are measured in a 1-wide box, so widths -5, 0 and 1 share one cache
    // entry.
    const int boxWidth = std::max(width, 1);
    const std::size_t fontIndex = FontIndex(font);
    // try_emplace stores an empty extent first and Qt is called only when the key is new; a
    // repeated text gets the stored extent back.
    const auto [known, added] = m_measures.try_emplace(Measure{fontIndex, boxWidth, text}, TextExtent{});
    if (added)
        known->second = MeasureWithQt(fontIndex, text, boxWidth);
    return known->second;
}

int QtFontMetricsSource::MeasureLine(const CPoliceAna& font, const std::string& text) const {
    const std::size_t fontIndex = FontIndex(font);
    // A digit run whose font has no tables falls through to a one-line Qt measure, as does any
    // other text.
    if (IsDigitRun(text))
        if (const DigitRunWidths* runs = DigitRuns(fontIndex))
            return runs->Width(text);
    return MeasureWithQt(fontIndex, text, kOneLineWidth).width;
}

const DigitRunWidths* QtFontMetricsSource::DigitRuns(const CPoliceAna& font) const {
    return DigitRuns(FontIndex(font));
}

const DigitRunWidths* QtFontMetricsSource::DigitRuns(std::size_t fontIndex) const {
    // The flag keeps a failed computation, left null, from being tried again on every call.
    if (!m_fonts[fontIndex].digitRunsAsked) {
        m_fonts[fontIndex].digitRunsAsked = true;
        m_fonts[fontIndex].digitRuns = ComputedDigitRuns(fontIndex);
    }
    return m_fonts[fontIndex].digitRuns.get();
}

std::unique_ptr<DigitRunWidths> QtFontMetricsSource::ComputedDigitRuns(std::size_t fontIndex) const {
    const QFont& drawing = m_fonts[fontIndex].drawing;
    // QFontMetricsF gives fractional advances, so the tables are built from sub-pixel widths.
    const QFontMetricsF shaped = m_device ? QFontMetricsF(drawing, m_device) : QFontMetricsF(drawing);
    DigitRunWidths::Advances advances{};
    DigitRunWidths::PairMoves pairMoves{};
    for (std::size_t digit = 0; digit < advances.size(); ++digit)
        advances[digit] = shaped.horizontalAdvance(RunText(static_cast<long long>(digit), 1));
    // pair / 10 is the first digit and pair % 10 the second; the move is the shaped width of the
    // two-digit run less both single advances, e.g. pair 47 gives the run's advance minus
    // advances[4] and advances[7].
    for (std::size_t pair = 0; pair < 100; ++pair)
        pairMoves[pair / 10][pair % 10] = shaped.horizontalAdvance(RunText(static_cast<long long>(pair), 2)) -
                                          advances[pair / 10] - advances[pair % 10];
    auto runs = std::make_unique<DigitRunWidths>(advances, pairMoves);
    // Checks all 10, 100 and 1000 runs of one, two and three digits against Qt's wrapped integer
    // width, and the three-digit runs also against the fractional advance. A single mismatch
    // returns null, and that font's runs are then measured.
    long long count = 1;
    for (int length = 1; length <= kCheckedRunLength; ++length) {
        count *= 10;
        for (long long value = 0; value < count; ++value) {
            const std::string run = DigitRunWidths::RunOf(value, length);
            if (runs->Width(run) != MeasureWithQt(fontIndex, run, kOneLineWidth).width)
                return nullptr;
            if (length == kCheckedRunLength &&
                runs->Advance(run) != shaped.horizontalAdvance(QString::fromStdString(run)))
                return nullptr;
        }
    }
    return runs;
}

// Qt lays the display text out top-left in a box `width` wide and too tall to cut it, breaking
// between words; the bounding rectangle gives the used width and height.
TextExtent QtFontMetricsSource::MeasureWithQt(std::size_t fontIndex, const std::string& text, int width) const {
    const QRect box(0, 0, width, kUnboundedHeight);
    const QRect used = m_fonts[fontIndex].metrics.boundingRect(
        box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QtFonts::ToDisplayText(text));
    return TextExtent{used.width(), used.height()};
}
