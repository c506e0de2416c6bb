// The regression's cross products against the plain loop that sums each product in row order,
// to the last bit: designs of 1 to 20 columns (either side of those kept in registers), chunks
// that start at the first row or inside the data, sums that start from earlier values, and
// values of every size and sign. The lower triangle is left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "statistics/RowProducts.h"

namespace {

struct Sums {
    std::vector<double> cross;
    std::vector<double> xy;
};

Sums PlainSums(const std::vector<double>& x0, const std::vector<double>& y, int k, int first, int last, Sums sums) {
    const int width = k + 1;
    std::vector<double> row(static_cast<std::size_t>(width), 1.0);
    for (int i = first; i < last; ++i) {
        for (int c = 0; c < k; ++c)
            row[static_cast<std::size_t>(c + 1)] = x0[static_cast<std::size_t>(i * k + c)];
        for (int j = 0; j < width; ++j) {
            const double xij = row[static_cast<std::size_t>(j)];
            // Kept apart so that no compiler fuses them: the sums are defined without fusing.
            volatile double product = xij * y[static_cast<std::size_t>(i)];
            sums.xy[static_cast<std::size_t>(j)] += product;
            for (int l = j; l < width; ++l) {
                product = xij * row[static_cast<std::size_t>(l)];
                sums.cross[static_cast<std::size_t>(j * width + l)] += product;
            }
        }
    }
    return sums;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(RowProducts, AgreeWithThePlainSumsToTheLastBit) {
    std::mt19937_64 random(41);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::uniform_int_distribution<int> scale(-30, 30);
    for (int k = 0; k <= 19; ++k) {
        SCOPED_TRACE(k);
        const int rows = 1'003;
        std::vector<double> x0(static_cast<std::size_t>(rows * k));
        std::vector<double> y(static_cast<std::size_t>(rows));
        for (double& v : x0)
            v = std::ldexp(value(random), scale(random));
        for (double& v : y)
            v = std::ldexp(value(random), scale(random));
        const int width = k + 1;
        // Sums already holding values, the lower triangle's among them, as a second chunk finds them.
        Sums start{std::vector<double>(static_cast<std::size_t>(width * width)),
                   std::vector<double>(static_cast<std::size_t>(width))};
        for (double& v : start.cross)
            v = value(random);
        for (double& v : start.xy)
            v = value(random);
        for (const auto& [first, last] : {std::pair{0, rows}, std::pair{17, 530}, std::pair{rows - 1, rows}}) {
            Sums kernel = start;
            AddRowProducts(x0.data(), y.data(), k, first, last, kernel.cross.data(), kernel.xy.data());
            const Sums plain = PlainSums(x0, y, k, first, last, start);
            EXPECT_TRUE(SameBits(kernel.cross, plain.cross)) << "rows " << first << " to " << last;
            EXPECT_TRUE(SameBits(kernel.xy, plain.xy)) << "rows " << first << " to " << last;
        }
    }
}

} // namespace
