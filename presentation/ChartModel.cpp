/*
 * Fills and reads the chart's data for the painter. CreerDonnees lays out zeroed series, and the
 * accessors answer a series or point that does not exist with a neutral value (0, the default
 * style, an empty name) instead of failing, so the painter may ask about any index below
 * PointCount.
 */
#include "presentation/ChartModel.h"

#include <algorithm>
#include <cmath>

#include "app/DecimalSeparator.h"

namespace {

// Beyond this the sum of a few hundred values could overflow a double.
constexpr double kLargestDrawnValue = 1e300;

} // namespace

void ChartModel::CreerDonnees(std::size_t seriesCount, std::size_t pointCount)
{
    std::vector<ChartSeries> data(seriesCount);
    for (ChartSeries& serie : data) {
        serie.x.resize(pointCount);
        for (std::size_t point = 0; point < pointCount; ++point)
            serie.x[point] = static_cast<double>(point);
        serie.y.assign(pointCount, 0.0);
    }
    series = std::move(data);
}

std::size_t ChartModel::PointCount() const
{
    std::size_t count = 0;
    for (const ChartSeries& serie : series)
        count = std::max(count, serie.y.size());
    return count;
}

double ChartModel::DrawnValue(std::size_t serie, std::size_t point) const
{
    if (serie >= series.size() || point >= series[serie].y.size())
        return 0.0;
    const double value = series[serie].y[point];
    if (!std::isfinite(value))
        return 0.0;
    // Clamping keeps sums finite: 300 values of 1e300 sum to 3e302, still below the double maximum
    // of about 1.8e308.
    return std::clamp(value, -kLargestDrawnValue, kLargestDrawnValue);
}

CPresGraphSerie::Style ChartModel::StyleOf(std::size_t serie) const
{
    if (seriesStyles.empty()) {
        CPresGraphSerie::Style style{};
        CPresGraphSerie{}.DonnerStyle(style);
        return style;
    }
    // Styles cycle: with three styles, series 4 takes style 1.
    return seriesStyles[serie % seriesStyles.size()];
}

std::string ChartModel::SeriesLabel(std::size_t serie) const
{
    return serie < seriesLabels.size() ? seriesLabels[serie] : std::string();
}

std::string ChartModel::PointLabel(std::size_t point) const
{
    if (!pointLabels.empty())
        return point < pointLabels.size() ? pointLabels[point] : std::string();
    // The first series long enough to have this point gives its x value; when none has it, the
    // index itself is shown.
    double x = static_cast<double>(point);
    for (const ChartSeries& serie : series) {
        if (point < serie.x.size()) {
            x = serie.x[point];
            break;
        }
    }
    return DecimalSeparator::ShowG(x);
}
