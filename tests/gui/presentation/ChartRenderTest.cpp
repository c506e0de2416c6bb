/*
 * Checks chart drawing at two levels. ChartLayout::Compute turns a ChartModel and a rectangle into
 * geometry: bars, pie slices, lines, area polygons, legend, header and footer boxes and a value
 * scale. ChartPainter::Paint draws that model into a QPainter. Each test builds a model from
 * ChartSample under a CPresentationGraphique of a given type, compares the layout with values
 * worked out by hand, then samples the painted pixels against each series' colour. The later tests
 * push awkward tables, tiny windows, 600 dpi sheets and the CChart2D widget through the same two
 * calls.
 */
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "presentation/ChartModel.h"
#include "presentation/ChartSample.h"
#include "presentation/PresentationGraphique.h"
#include "gui/presentation/Chart2D.h"
#include "gui/presentation/ChartLayout.h"
#include "gui/presentation/ChartPainter.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/TextPage.h"

namespace {

// Default size for both Layout and Render, so rectangles taken from a layout point at the matching
// pixels of a rendered image.
const QSize kSize(600, 400);

class ChartRenderTest : public SettingsFixture {
protected:
    // Only the type is set on the presentation; the tests below rely on the sample's three series
    // of three points, its title and its footer.
    ChartModel Sample(std::int16_t type)
    {
        CPresentationGraphique presentation;
        presentation.SetType(type);
        ChartModel chart;
        ChartSample::Remplir(chart, presentation);
        return chart;
    }

    // The white fill comes first because a new QImage holds uninitialised pixels, which could
    // otherwise match a series colour in CountPixels.
    static QImage Render(const ChartModel& chart, QSize size = kSize)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ChartPainter::Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart);
        return image;
    }

    // The image is never painted; it only serves as the device that Compute measures against, like
    // the painted image of the same size.
    static ChartLayout Layout(const ChartModel& chart, QSize size = kSize)
    {
        QImage image(size, QImage::Format_RGB32);
        return ChartLayout::Compute(chart, QRectF(QPointF(0, 0), QSizeF(size)), &image);
    }

    // Element 2 of the series' style is read as the packed colour value that ColorOf turns into a
    // QColor.
    static QColor SeriesColour(const ChartModel& chart, std::size_t serie)
    {
        return ChartPainter::ColorOf(static_cast<std::uint32_t>(chart.StyleOf(serie)[2]));
    }

    // Counts exact matches only, so antialiased edge pixels fall outside the count and every
    // threshold built on it is a lower bound.
    static int CountPixels(const QImage& image, const QColor& colour)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }
};

// Finite and within the bounds, flat rectangles (a bar of 0) included.
bool Inside(const QRectF& bounds, const QRectF& rect)
{
    // NaN or infinite coordinates fail here, and a one-pixel tolerance on each side lets edges
    // rounded onto the border pass.
    const bool finite = std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
                        std::isfinite(rect.height());
    return finite && rect.left() >= bounds.left() - 1 && rect.right() <= bounds.right() + 1 &&
           rect.top() >= bounds.top() - 1 && rect.bottom() <= bounds.bottom() + 1;
}

// Each of the seven types must show at least 200 pixels of each of the first three series'
// colours, and no two of their images may be identical.
TEST_F(ChartRenderTest, TheSevenTypesOnTheSampleDataDrawDifferentNonBlankPictures)
{
    std::vector<QImage> images;
    for (std::int16_t type = 0; type <= 6; ++type) {
        const ChartModel chart = Sample(type);
        const QImage image = Render(chart);
        // Every series' colour shows (a pie's three slices, three series elsewhere).
        for (std::size_t serie = 0; serie < 3; ++serie)
            EXPECT_GT(CountPixels(image, SeriesColour(chart, serie)), 200) << "type " << type << " series " << serie;
        images.push_back(image);
    }
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a], images[b]) << a << " and " << b;
}

// Bars come point by point, series within point, so bar i belongs to series i % 3.
TEST_F(ChartRenderTest, VerticalBarsStandFromZeroInProportionToTheirValues)
{
    const ChartModel chart = Sample(0);
    const ChartLayout layout = Layout(chart);
    ASSERT_EQ(layout.bars.size(), 9u);
    // Point by point, series by series: 20 25 17 | 50 40 42 | 30 35 28.
    const double values[] = {20, 25, 17, 50, 40, 42, 30, 35, 28};
    // Bar 3 holds 50, the largest value, so its height over 50 is pixels per unit; bar 0 (value
    // 20) must then be 20 times that, and every bar's bottom sits on the zero line.
    const double unit = layout.bars[3].rect.height() / 50.0;
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(layout.bars[i].rect.height(), values[i] * unit, 0.01) << i;
        EXPECT_NEAR(layout.bars[i].rect.bottom(), layout.zeroPosition, 0.01) << i;
        EXPECT_EQ(layout.bars[i].serie, i % 3);
    }
    // Left to right, inside the axes.
    for (std::size_t i = 1; i < 9; ++i)
        EXPECT_GT(layout.bars[i].rect.left(), layout.bars[i - 1].rect.left());
    // The centre of the first bar must lie inside the data rectangle, and the painted pixel there
    // must carry that bar's series colour.
    EXPECT_TRUE(layout.data.contains(layout.bars[0].rect.center()));
    // The middle of each bar is painted in its series' colour.
    const QImage image = Render(chart);
    for (const ChartLayout::Bar& bar : layout.bars)
        EXPECT_EQ(image.pixelColor(bar.rect.center().toPoint()), SeriesColour(chart, bar.serie));
}

// Type 1 swaps the axes: widths stand for values and each bar starts at zeroPosition on the left;
// type 4 piles the three series of a point.
TEST_F(ChartRenderTest, HorizontalAndStackedBarsRunAndPileAsTheirTypeSays)
{
    const ChartLayout across = Layout(Sample(1));
    ASSERT_EQ(across.bars.size(), 9u);
    EXPECT_TRUE(across.valuesHorizontal);
    const double unit = across.bars[3].rect.width() / 50.0;
    EXPECT_NEAR(across.bars[0].rect.width(), 20 * unit, 0.01);
    EXPECT_NEAR(across.bars[0].rect.left(), across.zeroPosition, 0.01);

    const ChartLayout stacked = Layout(Sample(4));
    ASSERT_EQ(stacked.bars.size(), 9u);
    // The middle stack: 50 + 40 + 42 = 132, each part on top of the one before.
    const double stackUnit = stacked.bars[3].rect.height() / 50.0;
    // Each part's bottom meets the top of the part before it, so the third part's top lies 132
    // units above zero and the scale must reach at least 132.
    EXPECT_NEAR(stacked.bars[4].rect.bottom(), stacked.bars[3].rect.top(), 0.01);
    EXPECT_NEAR(stacked.bars[5].rect.bottom(), stacked.bars[4].rect.top(), 0.01);
    EXPECT_NEAR(stacked.zeroPosition - stacked.bars[5].rect.top(), 132 * stackUnit, 0.01);
    EXPECT_GE(stacked.scale.high, 132);
}

// Angles follow Qt's convention, counterclockwise positive: slices start at 90 degrees (twelve
// o'clock) and run clockwise with negative spans; 20 of 62 gives about -116.1 degrees, so the
// second slice starts near -26.1.
TEST_F(ChartRenderTest, ThePieHasOneSlicePerPositiveValueSizedByItsShare)
{
    ChartModel chart = Sample(3);
    ChartLayout layout = Layout(chart);
    // Sample pie: the first points 20, 25, 17 of 62.
    ASSERT_EQ(layout.slices.size(), 3u);
    EXPECT_NEAR(layout.slices[0].spanDegrees, -360.0 * 20 / 62, 1e-9);
    EXPECT_NEAR(layout.slices[0].startDegrees, 90.0, 1e-9);
    EXPECT_NEAR(layout.slices[1].startDegrees, 90.0 - 360.0 * 20 / 62, 1e-9);
    // A pie's data rectangle is square.
    EXPECT_NEAR(layout.data.width(), layout.data.height(), 1e-9);

    // Negative and zero values have no slice: 1, -4, 0, 2, 1 gives quarters and a half.
    chart.CreerDonnees(5, 1);
    const double values[] = {1, -4, 0, 2, 1};
    for (std::size_t i = 0; i < 5; ++i)
        chart.series[i].y[0] = values[i];
    chart.seriesLabels = {"a", "b", "c", "d", "e"};
    layout = Layout(chart);
    ASSERT_EQ(layout.slices.size(), 3u);
    EXPECT_EQ(layout.slices[1].serie, 3u);
    EXPECT_NEAR(layout.slices[0].spanDegrees, -90, 1e-9);
    EXPECT_NEAR(layout.slices[1].spanDegrees, -180, 1e-9);
    EXPECT_NEAR(layout.slices[2].spanDegrees, -90, 1e-9);
    // The legend still names every row.
    EXPECT_EQ(layout.legendEntries.size(), 5u);

    // Nothing positive: an empty pie, no division by zero.
    for (ChartSeries& serie : chart.series)
        serie.y[0] = -1;
    // With every value negative the total is zero and the layout must hold no slice at all.
    EXPECT_TRUE(Layout(chart).slices.empty());
}

// Zone 3 is the legend here: its background is pure green, a point three pixels in from its
// top-right corner must be green, and once the zone is hidden no green pixel may remain.
TEST_F(ChartRenderTest, TheLegendIsDrawnInItsZoneOnlyWhenTheZoneIsVisible)
{
    CPresentationGraphique presentation;
    presentation.SetBackColor(3, 0x00FF00); // pure green: in no other zone nor series
    ChartModel chart;
    ChartSample::Remplir(chart, presentation);
    ChartLayout layout = Layout(chart);
    ASSERT_FALSE(layout.legend.isEmpty());
    ASSERT_EQ(layout.legendEntries.size(), 3u);
    EXPECT_EQ(layout.legendEntries[2].label.text, QStringLiteral("Colonne 3"));
    EXPECT_GT(layout.legend.left(), layout.plotArea.right());
    QImage image = Render(chart);
    const QPoint inside = (layout.legend.topRight() + QPointF(-3, 3)).toPoint();
    EXPECT_EQ(image.pixelColor(inside), QColor(0, 255, 0));

    presentation.SetVisible(3, false);
    // Appliquer reapplies the changed presentation to the existing model without refilling its
    // data.
    ChartSample::Appliquer(chart, presentation);
    layout = Layout(chart);
    EXPECT_TRUE(layout.legend.isEmpty());
    EXPECT_EQ(CountPixels(Render(chart), QColor(0, 255, 0)), 0);
}

// The sample's single title line and its base line must sit in boxes wholly above and below the
// plot area.
TEST_F(ChartRenderTest, TitleAndFooterBoxesHoldTheirLinesAtTopAndBottom)
{
    const ChartModel chart = Sample(0);
    const ChartLayout layout = Layout(chart);
    ASSERT_EQ(layout.headerLines.size(), 1u);
    EXPECT_EQ(layout.headerLines[0].text, QStringLiteral("Titre"));
    ASSERT_EQ(layout.footerLines.size(), 1u);
    EXPECT_EQ(layout.footerLines[0].text, QStringLiteral("Base : 150"));
    EXPECT_LT(layout.header.bottom(), layout.plotArea.top());
    EXPECT_GT(layout.footer.top(), layout.plotArea.bottom());
    EXPECT_TRUE(layout.header.contains(layout.headerLines[0].rect));
}

// Qt's y grows downwards, so for series 1 (20, 50, 30) the middle point has the smallest y and the
// first point the largest.
TEST_F(ChartRenderTest, LinesAndAreasFollowTheValuesAreasStacked)
{
    const ChartLayout lines = Layout(Sample(2));
    ASSERT_EQ(lines.lines.size(), 3u);
    ASSERT_EQ(lines.lines[0].points.size(), 3);
    // Series 1: 20, 50, 30; the higher the value, the smaller its y.
    EXPECT_LT(lines.lines[0].points[1].y(), lines.lines[0].points[2].y());
    EXPECT_LT(lines.lines[0].points[2].y(), lines.lines[0].points[0].y());

    const ChartLayout areas = Layout(Sample(6));
    ASSERT_EQ(areas.areaPolygons.size(), 3u);
    // The top of the last area at the middle point stands for 50 + 40 + 42 = 132.
    const double unitHeight = areas.data.height() / (areas.scale.high - areas.scale.low);
    EXPECT_NEAR(areas.zeroPosition - areas.areaPolygons[2][1].y(), 132 * unitHeight, 0.01);
}

// One awkward table: its series and point counts, the value given to every cell, and the length of
// every label, title and footer line.
struct BadTable {
    const char* name;
    std::size_t series;
    std::size_t points;
    double value;
    std::size_t labelLength;
};

TEST_F(ChartRenderTest, AwkwardTablesDrawWithoutFaultAndStayInsideTheChart)
{
    // Cases cover a single cell, many rows or columns, all zeros, values near the double's limit,
    // negatives and labels of 2000 characters, each drawn as all seven types.
    const BadTable tables[] = {
        {"one cell", 1, 1, 7, 3},
        {"500 rows", 3, 500, 5, 8},
        {"200 columns", 200, 3, 5, 8},
        {"all missing", 4, 4, 0, 3},
        {"huge", 2, 3, 1e300, 3},
        {"negative", 3, 3, -12, 3},
        {"long labels", 3, 3, 10, 2000},
    };
    for (const BadTable& table : tables) {
        for (std::int16_t type = 0; type <= 6; ++type) {
            CPresentationGraphique presentation;
            presentation.SetType(type);
            ChartModel chart;
            chart.CreerDonnees(table.series, table.points);
            for (ChartSeries& serie : chart.series)
                for (double& y : serie.y)
                    y = table.value;
            for (std::size_t p = 0; p < table.points; ++p)
                chart.pointLabels.push_back(std::string(table.labelLength, static_cast<char>('a' + p % 26)));
            for (std::size_t s = 0; s < table.series; ++s)
                chart.seriesLabels.push_back(std::string(table.labelLength, 'S'));
            // Title and one footer line take the label length too, so long text also reaches the
            // header and footer boxes.
            presentation.Appliquer(chart, std::string(table.labelLength, 'T'), {std::string(table.labelLength, 'B')});
            presentation.AppliquerSeries(chart, table.series);

            const ChartLayout layout = Layout(chart);
            const QRectF bounds(QPointF(0, 0), QSizeF(kSize));
            const std::string what = std::string(table.name) + " type " + std::to_string(type);
            for (const ChartLayout::Bar& bar : layout.bars)
                ASSERT_TRUE(Inside(bounds, bar.rect)) << what;
            for (const ChartLayout::Text& label : layout.categoryLabels)
                ASSERT_TRUE(Inside(bounds, label.rect)) << what;
            for (const ChartLayout::LegendEntry& entry : layout.legendEntries)
                ASSERT_TRUE(Inside(bounds, entry.label.rect)) << what;
            EXPECT_TRUE(bounds.contains(layout.header) || layout.header.isEmpty()) << what;
            // However many points the table has, at most 100 category labels are laid out.
            EXPECT_LE(layout.categoryLabels.size(), 100u) << what;
            EXPECT_FALSE(Render(chart).isNull()) << what;
        }
    }
}

// Sizes down to one pixel, and one only 12 pixels high, must give no bar outside the window and a
// data rectangle of non-negative size.
TEST_F(ChartRenderTest, ATinyWindowDrawsWhatFitsWithoutFault)
{
    for (const QSize size : {QSize(1, 1), QSize(3, 3), QSize(40, 30), QSize(400, 12)}) {
        for (std::int16_t type = 0; type <= 6; ++type) {
            const ChartModel chart = Sample(type);
            const ChartLayout layout = Layout(chart, size);
            const QRectF bounds(QPointF(0, 0), QSizeF(size));
            for (const ChartLayout::Bar& bar : layout.bars)
                ASSERT_TRUE(Inside(bounds, bar.rect)) << size.width() << "x" << size.height() << " type " << type;
            EXPECT_GE(layout.data.width(), 0.0);
            EXPECT_GE(layout.data.height(), 0.0);
            EXPECT_FALSE(Render(chart, size).isNull());
        }
    }
}

// A chart printed at 600 dpi (a sheet of 15.9 x 10.6 cm) looks as on a screen of 96 dpi, only finer:
// the legend's squares are as large on paper as a screen's 10 pixels (2.6 mm, so 62 dots at 600
// dpi) and filled with their series' colour, for a pie and for bars, and the category labels that
// stand whole on screen stand whole on paper.
TEST_F(ChartRenderTest, APrintedChartKeepsItsLegendSquaresAndItsLabels)
{
    // At 600 dpi the sheet holds about 23622 dots per metre; DeviceUnit gives 600 / 96 = 6.25 dots
    // per screen pixel.
    constexpr int kDpi = 600;
    constexpr double kDotsPerMetre = kDpi / 0.0254;
    // 600 x 400 scaled by 6.25 is 3750 x 2500 dots, the same chart as kSize on screen.
    QImage sheet(kSize * 6.25, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMetre)));
    sheet.setDotsPerMeterY(static_cast<int>(std::lround(kDotsPerMetre)));
    const double unit = ChartLayout::DeviceUnit(&sheet);
    ASSERT_DOUBLE_EQ(unit, kDpi / 96.0);
    for (const std::int16_t type : {std::int16_t{3}, std::int16_t{0}}) {
        SCOPED_TRACE(type == 3 ? "pie" : "bars");
        const ChartModel chart = Sample(type);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            ChartPainter::Paint(painter, QRectF(QPointF(0, 0), QSizeF(sheet.size())), chart);
        }
        // The layout is recomputed in screen units over the same sheet to find where Paint put
        // each swatch, then scaled back into dots.
        const QRectF inUnits(QPointF(0, 0), QSizeF(sheet.size()) / unit);
        const ChartLayout layout = ChartLayout::Compute(chart, inUnits, &sheet);
        ASSERT_EQ(layout.legendEntries.size(), 3u);
        for (const ChartLayout::LegendEntry& entry : layout.legendEntries) {
            // The swatch must span at least 60 dots, and with 4 dots trimmed from each edge more
            // than half of what remains must be its series colour.
            const QRect square(QRectF(entry.swatch.topLeft() * unit, entry.swatch.size() * unit).toRect());
            EXPECT_GE(square.width(), 60);
            const QImage inside = sheet.copy(square.adjusted(4, 4, -4, -4));
            EXPECT_GT(CountPixels(inside, SeriesColour(chart, entry.serie)), inside.width() * inside.height() / 2)
                << "serie " << entry.serie;
        }
        // The category labels printed must match, text for text, those laid out at screen size.
        const ChartLayout onScreen = Layout(chart);
        ASSERT_EQ(layout.categoryLabels.size(), onScreen.categoryLabels.size());
        for (std::size_t at = 0; at < layout.categoryLabels.size(); ++at)
            EXPECT_EQ(layout.categoryLabels[at].text, onScreen.categoryLabels[at].text);
    }
}

// A window is wider in screen pixels than a portrait page's width (an A4 sheet is about 730 screen
// pixels between margins): the printed chart is the window's layout scaled down, so the category
// labels the window shows whole are printed whole, not cut to the page's own width.
TEST_F(ChartRenderTest, APrintedChartShowsTheLabelsOfItsWindowWhole)
{
    ChartModel chart = Sample(0);
    const std::vector<std::string> labels = {"Très satisfait", "Plutôt satisfait", "Ni satisfait ni insatisfait",
                                             "Plutôt insatisfait", "Pas du tout satisfait", "Non réponse",
                                             "Non interrogé"};
    chart.CreerDonnees(1, labels.size());
    chart.pointLabels = labels;
    // The page is 4600 dots wide at 600 dpi, only 736 screen pixels, narrower than the 1190-pixel
    // window; the printed rectangle keeps the window's aspect, 4600 x 610 / 1190 ≈ 2358 dots high.
    const QSizeF window(1190, 610);
    constexpr int kDpi = 600;
    const QSize page(4600, 6600);
    const QRectF printed(0, 0, page.width(), page.width() * window.height() / window.width());

    TextPage asSeen(page, kDpi);
    {
        QPainter painter(&asSeen);
        // PaintAsSeen lays out at the window's size and scales the result to the printed
        // rectangle, so every label the window shows must be recorded whole.
        ChartPainter::PaintAsSeen(painter, printed, window, chart);
    }
    for (const std::string& label : labels)
        EXPECT_NE(std::find(asSeen.Texts().begin(), asSeen.Texts().end(), QString::fromStdString(label)),
                  asSeen.Texts().end())
            << label;

    // The page's own width in screen pixels is too narrow for them: this is the cut that printing
    // the chart at the page's size would give.
    TextPage atPageSize(page, kDpi);
    {
        QPainter painter(&atPageSize);
        // Painting straight at the page's size lays out in its own narrower width, so at least one
        // label must come out ending in an ellipsis.
        ChartPainter::Paint(painter, printed, chart);
    }
    EXPECT_TRUE(std::any_of(atPageSize.Texts().begin(), atPageSize.Texts().end(),
                            [](const QString& text) { return text.endsWith(QStringLiteral("…")); }));
}

// 200 legend entries cannot fit in 400 pixels: the legend must be marked cut, end with an ellipsis
// entry, list fewer than 200 and stay inside the window.
TEST_F(ChartRenderTest, ALegendTooLongForTheChartEndsWithAnEllipsis)
{
    ChartModel chart = Sample(0);
    chart.CreerDonnees(200, 2);
    chart.seriesLabels.assign(200, "Modalité");
    CPresentationGraphique presentation;
    presentation.AppliquerSeries(chart, 200);
    const ChartLayout layout = Layout(chart);
    EXPECT_TRUE(layout.legendCut);
    EXPECT_EQ(layout.legendMore.text, QStringLiteral("…"));
    EXPECT_LT(layout.legendEntries.size(), 200u);
    EXPECT_LE(layout.legend.bottom(), kSize.height());
}

// The widget's image for a size must equal Render of its model at that size, and rendering the
// widget itself must give the same pixels.
TEST_F(ChartRenderTest, TheWidgetDrawsItsModelAndGivesItsImage)
{
    CChart2D widget;
    widget.resize(kSize);
    widget.SetModel(Sample(3));
    const QImage image = widget.DonnerImage(kSize);
    EXPECT_EQ(image, Render(widget.Model()));
    QImage grabbed(kSize, QImage::Format_RGB32);
    widget.render(&grabbed);
    EXPECT_EQ(grabbed, image);
}

} // namespace
