// The widths of runs of digits computed from a font's advances (DigitRunWidths), where a listing
// of every answer would measure each interview number: every number must be exactly as wide as
// Qt measures it, to the pixel, or a column would change width.
#include "presentation/PoliceAna.h"
#include "support/SettingsFixture.h"
#include "tabulation/Tableau.h"
#include "gui/tabulation/AnswersTable.h"
#include "gui/tabulation/DigitRunWidths.h"
#include "gui/tabulation/QtFontMetricsSource.h"
#include "gui/tabulation/QtFonts.h"
#include "gui/tabulation/TableLayout.h"

#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every text measured by Qt, numbers included: the measure each computed width must equal.
class MeasuredByQt final : public FontMetricsSource {
public:
    explicit MeasuredByQt(const QPaintDevice* device) : m_source(device) {}
    TextExtent MeasureWrapped(const CPoliceAna& font, const std::string& text, int width) const override {
        return m_source.MeasureWrapped(font, text, width);
    }

private:
    QtFontMetricsSource m_source;
};

// A device of the resolution of a screen (96 dots per inch) or of a printer's page.
QImage Device(int dotsPerInch) {
    QImage image(10, 10, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

CPoliceAna Font(const std::string& face, double size, bool bold, bool italic) {
    CPoliceAna font;
    font.SetNom(face);
    font.SetTaille(size);
    font.SetGras(bold);
    font.SetItalique(italic);
    return font;
}

// The numbers from 1 to `last`, then every `stride`-th up to `end`, whose computed width differs
// from Qt's measure; the first few are kept to be shown.
struct Differences {
    int count = 0;
    std::vector<std::string> first;
};

Differences Compare(const QPaintDevice& device, const CPoliceAna& font, long long last, long long stride,
                    long long end) {
    const QtFontMetricsSource computed(&device);
    const MeasuredByQt measured(&device);
    Differences differences;
    for (long long number = 1; number <= end; number += number < last ? 1 : stride) {
        const std::string run = std::to_string(number);
        if (computed.MeasureLine(font, run) != measured.MeasureLine(font, run) && ++differences.count <= 5)
            differences.first.push_back(run);
    }
    return differences;
}

std::string Joined(const std::vector<std::string>& runs) {
    std::string text;
    for (const std::string& run : runs)
        text += run + " ";
    return text;
}

// Hand calculation: each digit 6.5 pixels wide, the pair "11" moved 1/64 pixel apart (as
// Liberation Serif at 13 pixels shapes it), rounded up to the pixel.
TEST(DigitRunWidths, ARunIsItsAdvancesAndItsPairsMovesRoundedUp) {
    DigitRunWidths::Advances advances{};
    advances.fill(6.5);
    DigitRunWidths::PairMoves moves{};
    moves[1][1] = 1.0 / 64;
    const DigitRunWidths runs(advances, moves);
    const struct {
        const char* run;
        double advance;
        int width;
    } kCases[] = {
        {"0", 6.5, 7},         {"10", 13.0, 13},        {"11", 13.015625, 14},
        {"111", 19.53125, 20}, {"2011", 26.015625, 27},
    };
    for (const auto& c : kCases) {
        EXPECT_DOUBLE_EQ(runs.Advance(c.run), c.advance) << c.run;
        EXPECT_EQ(runs.Width(c.run), c.width) << c.run;
    }
    EXPECT_EQ(DigitRunWidths::RunOf(7, 3), "007");
    EXPECT_EQ(DigitRunWidths::RunOf(999, 3), "999");
    EXPECT_EQ(DigitRunWidths::RunOf(0, 2), "00");
}

class DigitRunsMeasuredTest : public SettingsFixture {};

// The interview numbers of a listing of 200,000 answers, each as wide as Qt measures it in the
// fonts a table draws them with (regular, and the bold and italic a presentation may give), on a
// screen and on a printer's page. The listing's own font, the records' default face drawn with
// the family the project installs (Liberation Serif), computes its numbers.
TEST_F(DigitRunsMeasuredTest, EveryNumberOfALongListingIsAsWideAsQtMeasuresIt) {
    const QImage screen = Device(96);
    const CPoliceAna listing = Font(CPoliceAna::kDefaultFace, CPoliceAna::kDefaultSize, false, false);
    if (QtFonts::FamilyFor(CPoliceAna::kDefaultFace) == QStringLiteral("Liberation Serif")) {
        EXPECT_NE(QtFontMetricsSource(&screen).DigitRuns(listing), nullptr);
    }
    const Differences all = Compare(screen, listing, 200000, 1, 200000);
    EXPECT_EQ(all.count, 0) << Joined(all.first);

    const QImage page = Device(600);
    const struct {
        const QImage* device;
        CPoliceAna font;
    } kCases[] = {
        {&screen, Font(CPoliceAna::kDefaultFace, CPoliceAna::kDefaultSize, true, false)},
        {&screen, Font(CPoliceAna::kDefaultFace, 12.0, false, true)},
        {&page, listing},
        {&page, Font(CPoliceAna::kDefaultFace, 8.0, true, false)},
    };
    for (const auto& c : kCases) {
        const Differences differences = Compare(*c.device, c.font, 20000, 7, 200000);
        EXPECT_EQ(differences.count, 0) << c.font.GetTaille() << " points, " << c.device->logicalDpiY()
                                        << " dpi: " << Joined(differences.first);
    }
}

// Every family of the system, whatever its digits (proportional or old-style figures, kerned
// pairs): a number is as wide computed as measured, and a family whose runs cannot be computed
// has each measured.
TEST_F(DigitRunsMeasuredTest, EveryFamilyOfTheSystemGivesItsNumbersTheirMeasure) {
    const QImage screen = Device(96);
    int computed = 0;
    for (const QString& family : QFontDatabase::families()) {
        const CPoliceAna font = Font(family.toStdString(), 11.0, false, false);
        computed += QtFontMetricsSource(&screen).DigitRuns(font) != nullptr ? 1 : 0;
        const Differences differences = Compare(screen, font, 2000, 997, 10000000);
        EXPECT_EQ(differences.count, 0) << family.toStdString() << ": " << Joined(differences.first);
    }
    EXPECT_GT(computed, 0);
}

// The columns of a listing of 200,000 answers laid out with the numbers computed stand exactly
// where they stand with every number measured.
TEST_F(DigitRunsMeasuredTest, ALongListingsColumnsAreThoseOfEveryNumberMeasured) {
    const CTableau table = AnswersTable(200000, false);
    const QImage screen = Device(96);
    TableLayoutOptions options;
    options.keepWordsWhole = true;
    options.availableWidth = 200;
    const QtFontMetricsSource computed(&screen);
    const MeasuredByQt measured(&screen);
    const TableLayout withComputed = TableLayout::Outline(table, computed, options);
    const TableLayout withMeasured = TableLayout::Outline(table, measured, options);
    ASSERT_EQ(withComputed.Columns().size(), withMeasured.Columns().size());
    for (std::size_t column = 0; column < withComputed.Columns().size(); ++column) {
        EXPECT_EQ(withComputed.Columns()[column].left, withMeasured.Columns()[column].left) << column;
        EXPECT_EQ(withComputed.Columns()[column].right, withMeasured.Columns()[column].right) << column;
    }
    EXPECT_EQ(withComputed.TableRight(), withMeasured.TableRight());
}

} // namespace
