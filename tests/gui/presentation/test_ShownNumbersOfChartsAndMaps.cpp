// The numbers a chart and a map draw (the values of the ticks, the x values naming the points of
// a chart) take the decimal separator of the analyst's locale, as the tables beside them do:
// "0,2" on a French desktop, "0.2" under C. The charts took France's comma whatever the locale and
// the maps the point whatever the locale. No thousands separator: a tick of 1000 reads "1000".
#include "MappingTestSupport.h"
#include "gui/presentation/ChartLayout.h"
#include "gui/presentation/MappingPainter.h"
#include "presentation/ChartModel.h"
#include "support/ShownNumbers.h"
#include "support/TextPage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using mapping_test::MappingEssai;
using test_support::Shown;

std::vector<std::string> TickTexts(const ChartModel& chart) {
    const QSize size(600, 400);
    QImage image(size, QImage::Format_RGB32);
    const ChartLayout layout = ChartLayout::Compute(chart, QRectF(QPointF(0, 0), QSizeF(size)), &image);
    std::vector<std::string> texts;
    for (const ChartLayout::Tick& tick : layout.valueTicks)
        texts.push_back(tick.label.text.toStdString());
    return texts;
}

ChartModel Bars(const std::vector<double>& values) {
    ChartModel chart;
    chart.kind = ChartKind::Bars;
    chart.CreerDonnees(1, values.size());
    for (std::size_t point = 0; point < values.size(); ++point) {
        chart.series[0].x[point] = static_cast<double>(point + 1);
        chart.series[0].y[point] = values[point];
    }
    return chart;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class ShownNumbersOfChartsAndMapsTest : public mapping_test::MappingWindowTest {
protected:
    const test_support::ShownNumbersOfTheRun m_program;
};

// The eigenvalue shares of "Sélection du nombre d'axes" (0.3 and 0.8) beside the table of the
// same shares: ticks every 0.2 from 0 (hand reading of the scale); then counts up to 1000.
TEST_F(ShownNumbersOfChartsAndMapsTest, AChartsTicksShowTheAnalystsSeparatorAndNoThousandsSeparator) {
    const std::vector<std::string> shares = TickTexts(Bars({0.3, 0.8}));
    EXPECT_TRUE(Holds(shares, Shown("0.2")));
    EXPECT_TRUE(Holds(shares, Shown("0.8")));
    EXPECT_TRUE(Holds(shares, "0"));
    const std::vector<std::string> counts = TickTexts(Bars({250, 1000}));
    EXPECT_TRUE(Holds(counts, "1000"));
    for (const std::string& text : counts)
        EXPECT_EQ(text.find_first_of(" ,.\u00a0"), std::string::npos) << text;
}

// A chart of a table whose columns have no label names each point by its x value.
TEST_F(ShownNumbersOfChartsAndMapsTest, APointWithoutLabelIsNamedByItsXValue) {
    ChartModel chart = Bars({4, 6});
    chart.series[0].x = {0.5, 1.5};
    EXPECT_EQ(chart.PointLabel(0), Shown("0.5"));
    EXPECT_EQ(chart.PointLabel(1), Shown("1.5"));
}

// The window [-0.4, 0.3] of these points has ticks at -0.3 to 0.2 every 0.1 (the map test of the
// tick marks); the window [-2000, 2000] ticks every 1000 (0.2 x 1500 = 300: a step of 100, a
// tick of 1000 among them).
TEST_F(ShownNumbersOfChartsAndMapsTest, AMapsTicksShowTheAnalystsSeparatorAndNoThousandsSeparator) {
    const struct {
        std::vector<MappingEssai::Point> points;
        std::vector<std::string> ticks;
    } cases[] = {
        {{{"A", -0.35, -0.35}, {"B", 0.28, 0.28}}, {Shown("-0.3"), Shown("-0.1"), Shown("0.1"), Shown("0.2")}},
        {{{"A", -1500, -1500}, {"B", 1500, 1500}}, {"-1000", "1000"}},
    };
    for (const auto& c : cases) {
        MappingEssai essai(c.points);
        CMappingView& view = Open(essai.mapping);
        TextPage page(QSize(600, 555), 96);
        {
            QPainter painter(&page);
            view.Painter(view.GetRectangle()).Dessiner(painter);
        }
        std::set<std::string> drawn;
        for (const QString& text : page.Texts())
            drawn.insert(text.toStdString());
        for (const std::string& tick : c.ticks)
            EXPECT_EQ(drawn.count(tick), 1u) << tick;
        for (const std::string& text : drawn)
            EXPECT_EQ(text.find_first_of(test_support::FrenchRun() ? ". \u00a0" : ", \u00a0"), std::string::npos)
                << text;
    }
}

} // namespace
