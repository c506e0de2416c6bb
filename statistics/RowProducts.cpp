#include "statistics/RowProducts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "statistics/RowMajor.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define MORVANE_ROW_PRODUCTS_IN_REGISTERS 1
#else
#define MORVANE_ROW_PRODUCTS_IN_REGISTERS 0
#endif

namespace {

using Index = std::size_t;

// Row after row in memory; made twice, for processors with 256-bit vectors and for the others,
// each sum taking its terms in the same order either way.
__attribute__((target_clones("avx2", "default"))) void AddInMemory(const double* x0, const double* y, int k,
                                                                 int first, int last, double* __restrict row,
                                                                 double* __restrict cross, double* __restrict xy) {
    const int width = k + 1;
    for (int i = first; i < last; ++i) {
        std::copy(x0 + At(i, 0, k), x0 + At(i + 1, 0, k), row + 1);
        const double yi = y[i];
        for (int j = 0; j < width; ++j) {
            const double xij = row[j];
            xy[j] += xij * yi;
            double* sums = cross + At(j, 0, width);
            for (int l = j; l < width; ++l)
                sums[l] += xij * row[l];
        }
    }
}

#if MORVANE_ROW_PRODUCTS_IN_REGISTERS

#define MORVANE_AVX512F __attribute__((target("avx512f")))

constexpr int kLanes = 8;
constexpr int kMostColumnsInRegisters = 16;

// The lanes of vector h of a design row that hold columns c with from <= c < W.
template <int W> constexpr __mmask8 Lanes(int h, int from) {
    unsigned mask = 0;
    for (int lane = 0; lane < kLanes; ++lane) {
        const int column = h * kLanes + lane;
        if (column >= from && column < W)
            mask |= 1u << lane;
    }
    return static_cast<__mmask8>(mask);
}

// Vector h of row i's design row: the constant 1 in column 0, then the row's values. Its values
// are read by a masked load starting one value before the row (column c is x0[i k + c - 1]); the
// masked-out lanes are not read, and the address is made as a number, since for the first row it
// lies before the array.
template <int W> MORVANE_AVX512F inline __m512d DesignVector(const double* x0, int i, int h) {
    constexpr int k = W - 1;
    const std::uintptr_t start =
        reinterpret_cast<std::uintptr_t>(x0) + (At(i, 0, k) + static_cast<Index>(h * kLanes)) * sizeof(double) -
        sizeof(double);
    const __m512d constant = h == 0 ? _mm512_mask_mov_pd(_mm512_setzero_pd(), 1, _mm512_set1_pd(1.0))
                                    : _mm512_setzero_pd();
    return _mm512_mask_loadu_pd(constant, Lanes<W>(h, 1), reinterpret_cast<const double*>(start));
}

// sum + a b, rounded twice: the plain intrinsics are arithmetic on vector types, which the
// compiler may fuse into one multiply-add rounded once (it did: the sums of real values lost their
// bits); the masked ones, every lane kept, are the processor's own instructions, taken as they are.
MORVANE_AVX512F inline __m512d AddProduct(__m512d sum, __m512d a, __m512d b) {
    constexpr __mmask8 kEveryLane = 0xFF;
    return _mm512_maskz_add_pd(kEveryLane, sum, _mm512_maskz_mul_pd(kEveryLane, a, b));
}

// W columns of the design, sums[j][h] holding cross[j W + 8h ..], read and written back through
// the masks of the upper triangle.
template <int W>
MORVANE_AVX512F void AddInRegisters(const double* x0, const double* y, int first, int last, double* cross,
                                    double* xy) {
    constexpr int k = W - 1;
    constexpr int H = (W + kLanes - 1) / kLanes;
    __m512d sums[W][H];
    __m512d xySums[H];
    for (int h = 0; h < H; ++h) {
        xySums[h] = _mm512_maskz_loadu_pd(Lanes<W>(h, 0), xy + h * kLanes);
        for (int j = 0; j < W; ++j)
            sums[j][h] = _mm512_maskz_loadu_pd(Lanes<W>(h, j), cross + At(j, h * kLanes, W));
    }
    for (int i = first; i < last; ++i) {
        __m512d row[H];
#pragma GCC unroll 2
        for (int h = 0; h < H; ++h)
            row[h] = DesignVector<W>(x0, i, h);
        const __m512d yi = _mm512_set1_pd(y[i]);
        for (int h = 0; h < H; ++h)
            xySums[h] = AddProduct(xySums[h], row[h], yi);
        const double* values = x0 + At(i, 0, k);
#pragma GCC unroll 16
        for (int j = 0; j < W; ++j) {
            const __m512d xij = _mm512_set1_pd(j == 0 ? 1.0 : values[j - 1]);
#pragma GCC unroll 2
            for (int h = 0; h < H; ++h)
                sums[j][h] = AddProduct(sums[j][h], xij, row[h]);
        }
    }
    for (int h = 0; h < H; ++h) {
        _mm512_mask_storeu_pd(xy + h * kLanes, Lanes<W>(h, 0), xySums[h]);
        for (int j = 0; j < W; ++j)
            _mm512_mask_storeu_pd(cross + At(j, h * kLanes, W), Lanes<W>(h, j), sums[j][h]);
    }
}

using InRegisters = void (*)(const double*, const double*, int, int, double*, double*);

template <int... W> constexpr std::array<InRegisters, sizeof...(W)> MakeInRegisters(std::integer_sequence<int, W...>) {
    return {&AddInRegisters<W + 1>...};
}

// By the design's number of columns, from one.
constexpr std::array<InRegisters, kMostColumnsInRegisters> kInRegisters =
    MakeInRegisters(std::make_integer_sequence<int, kMostColumnsInRegisters>{});

bool ProcessorHasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") != 0;
    return has;
}

#endif

} // namespace

void AddRowProducts(const double* x0, const double* y, int k, int first, int last, double* cross, double* xy) {
    if (first >= last || k < 0)
        return;
#if MORVANE_ROW_PRODUCTS_IN_REGISTERS
    if (k + 1 <= kMostColumnsInRegisters && ProcessorHasAvx512()) {
        kInRegisters[static_cast<Index>(k)](x0, y, first, last, cross, xy);
        return;
    }
#endif
    std::vector<double> row(static_cast<Index>(k + 1), 1.0);
    AddInMemory(x0, y, k, first, last, row.data(), cross, xy);
}
