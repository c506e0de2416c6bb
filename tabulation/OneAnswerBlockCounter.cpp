#include "tabulation/OneAnswerBlockCounter.h"

#include "app/MatriceCodes.h"
#include "tabulation/MoteurTableau.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define MORVANE_VECTOR_COUNTS 1
#else
#define MORVANE_VECTOR_COUNTS 0
#endif

namespace {

// Kept modalities that do not follow each other, past this many, are left to the unit-by-unit
// count: the respondents' test then compares each answer with every one of them.
constexpr std::size_t kMostModalities = 16;
// A question of more modalities is left to the unit-by-unit count too: each chunk would clear
// counters for all of them.
constexpr std::size_t kMostCounters = 1024;

} // namespace

#if MORVANE_VECTOR_COUNTS

#define MORVANE_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int kBlock = OneAnswerBlockCounter::kBlockUnits;
constexpr auto kLanes = LaneSums::kLanes;
// The unweighted counts are whole numbers, exact in any order: they take more lanes than the
// weighted ones, so that a common answer's counter is seldom stored and read again at once.
constexpr std::size_t kCountLanes = 8;
// Every answer from the empty cell up has a counter of its own: a block whose answers all lie
// there is counted without a test per answer.
constexpr int kLowestAnswer = CMatriceCodes::kEmptyCell;
// The counters below answer 0's.
constexpr auto kCountersBelowZero = static_cast<std::size_t>(-kLowestAnswer);

// Which units add to the respondents: those whose answer lies in a range of kept modalities, or
// is one of a list of them.
enum class RespondentTest { Range, List };

// The 64-bit masks of units 4Q .. 4Q + 3 of a mask of sixteen units in 16-bit lanes.
template <int Q> MORVANE_AVX2 inline __m256i QuarterOf(__m256i mask) {
    __m128i half;
    if constexpr (Q < 2)
        half = _mm256_castsi256_si128(mask);
    else
        half = _mm256_extracti128_si256(mask, 1);
    if constexpr (Q % 2 == 1)
        half = _mm_srli_si128(half, 8);
    return _mm256_cvtepi16_epi64(half);
}

// The weights of the units of the mask added to the four lanes, units in order: lane l takes unit
// l, then l + 4, l + 8 and l + 12; an unmasked unit adds +0, which changes no sum.
MORVANE_AVX2 inline __m256d AddWhere(__m256d sums, __m256i mask, const __m256d (&weights)[4]) {
    sums = _mm256_add_pd(sums, _mm256_and_pd(_mm256_castsi256_pd(QuarterOf<0>(mask)), weights[0]));
    sums = _mm256_add_pd(sums, _mm256_and_pd(_mm256_castsi256_pd(QuarterOf<1>(mask)), weights[1]));
    sums = _mm256_add_pd(sums, _mm256_and_pd(_mm256_castsi256_pd(QuarterOf<2>(mask)), weights[2]));
    return _mm256_add_pd(sums, _mm256_and_pd(_mm256_castsi256_pd(QuarterOf<3>(mask)), weights[3]));
}

// Whether every one of sixteen weights is something (not 0).
MORVANE_AVX2 inline bool AllWeighSomething(const __m256d (&weights)[4]) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d anyZero = _mm256_or_pd(
        _mm256_or_pd(_mm256_cmp_pd(weights[0], zero, _CMP_EQ_OQ), _mm256_cmp_pd(weights[1], zero, _CMP_EQ_OQ)),
        _mm256_or_pd(_mm256_cmp_pd(weights[2], zero, _CMP_EQ_OQ), _mm256_cmp_pd(weights[3], zero, _CMP_EQ_OQ)));
    return _mm256_movemask_pd(anyZero) == 0;
}

// The units whose answer is kept: within the range of the kept modalities when they follow
// each other, else one of them (`list` holds each broadcast to every lane).
template <RespondentTest R>
MORVANE_AVX2 inline __m256i KeptMask(__m256i answers, const std::int16_t* kept, std::size_t keptCount,
                                     const __m256i (&list)[kMostModalities]) {
    if constexpr (R == RespondentTest::Range) {
        const auto below = static_cast<short>(kept[0] - 1);
        const auto above = static_cast<short>(kept[keptCount - 1] + 1);
        return _mm256_and_si256(_mm256_cmpgt_epi16(answers, _mm256_set1_epi16(below)),
                                _mm256_cmpgt_epi16(_mm256_set1_epi16(above), answers));
    } else {
        __m256i any = _mm256_setzero_si256();
        for (std::size_t j = 0; j < keptCount; ++j)
            any = _mm256_or_si256(any, _mm256_cmpeq_epi16(answers, list[j]));
        return any;
    }
}

// The counters of a chunk by answer, from the empty cell up: the weighted ones in the four lanes
// of LaneSums, the unweighted ones in their own lanes. Lanes lie `Stride` counters apart, a
// constant, so that a unit's counter is addressed from its answer alone.
template <std::size_t Stride> class AnswerCounters {
public:
    AnswerCounters() : m_weighted(kLanes * Stride, 0.0), m_counted(kCountLanes * Stride, 0) {}

    // Lane 0's counters, indexed by the answer itself (from kLowestAnswer); lane l's are Stride
    // further each.
    double* Weighted() { return m_weighted.data() + kCountersBelowZero; }
    std::uint32_t* Counted() { return m_counted.data() + kCountersBelowZero; }

    // Modality k's counts added to the chunk's lanes: weighted lane by lane, unweighted in lane 0.
    void AddTo(LaneSums& lanes, std::size_t modalityCount, std::size_t k) const {
        const std::size_t at = k + kCountersBelowZero;
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            lanes.Counters(lane)[k] += m_weighted[lane * Stride + at];
        std::uint64_t counted = 0;
        for (std::size_t lane = 0; lane < kCountLanes; ++lane)
            counted += m_counted[lane * Stride + at];
        lanes.Counters(0)[modalityCount + k] += static_cast<double>(counted);
    }

private:
    std::vector<double> m_weighted;
    std::vector<std::uint32_t> m_counted;
};

// Strides: most questions have a few modalities, whose counters stay in a few cache lines.
constexpr std::size_t kShortStride = 64;
constexpr std::size_t kLongStride = kMostCounters + kCountersBelowZero;

// Unit I of a block added to its answer's counters in its lanes; with `Checked`, only when its
// answer has a counter. Its weight counts it unweighted when it is not 0, unless the caller
// knows every weight of the block is.
template <std::size_t Stride, int I, bool EveryUnitWeighs, bool Checked>
[[gnu::always_inline]] inline void AddUnit(double* weighted, std::uint32_t* counted, const std::int16_t* codes,
                                           const double* weights, int modalityCount) {
    const int answer = codes[I];
    if (Checked && (answer < kLowestAnswer || answer >= modalityCount))
        return;
    const double weight = weights[I];
    weighted[static_cast<std::ptrdiff_t>(I % kLanes * Stride) + answer] += weight;
    counted[static_cast<std::ptrdiff_t>(I % kCountLanes * Stride) + answer] +=
        EveryUnitWeighs ? 1U : static_cast<std::uint32_t>(weight != 0.0);
}

// The sixteen units of a block, in unit order.
template <std::size_t Stride, bool EveryUnitWeighs, bool Checked, int... I>
[[gnu::always_inline]] inline void AddBlock(double* weighted, std::uint32_t* counted, const std::int16_t* codes,
                                            const double* weights, int modalityCount,
                                            std::integer_sequence<int, I...>) {
    (AddUnit<Stride, I, EveryUnitWeighs, Checked>(weighted, counted, codes, weights, modalityCount), ...);
}

struct BlockInput {
    const std::int16_t* codes;
    const double* weights;
    int blocks;
    int modalityCount;
    const std::int16_t* kept; // every kept modality, in increasing order
    std::size_t keptCount;
};

// Every block of a chunk: each unit's weight added to its answer's counter in its lane, where it
// is stored and read again (a table of a few modalities costs no more than a long one), and the
// respondents and sums taken in the vector lanes. A chunk has at most 65,536 units: the 32-bit
// unweighted counters cannot overflow.
template <RespondentTest R, std::size_t Stride>
MORVANE_AVX2 void CountBlocks(const BlockInput& in, AnswerCounters<Stride>& counters, LaneSums::Running& respondents,
                              LaneSums::Running& sums) {
    double* weighted = counters.Weighted();
    std::uint32_t* counted = counters.Counted();
    constexpr auto kUnits = std::make_integer_sequence<int, kBlock>{};
    __m256i list[kMostModalities];
    if constexpr (R == RespondentTest::List)
        for (std::size_t j = 0; j < in.keptCount; ++j)
            list[j] = _mm256_set1_epi16(in.kept[j]);
    const __m256i belowLowest = _mm256_set1_epi16(static_cast<short>(kLowestAnswer - 1));
    const __m256i pastLast = _mm256_set1_epi16(static_cast<short>(std::min(in.modalityCount, 0x7FFF)));
    __m256d respondentSums = _mm256_setzero_pd();
    __m256d allSums = _mm256_setzero_pd();
    for (int block = 0; block < in.blocks; ++block) {
        const std::int16_t* codes = in.codes + static_cast<std::ptrdiff_t>(block) * kBlock;
        const double* w = in.weights + static_cast<std::ptrdiff_t>(block) * kBlock;
        const __m256i answers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes));
        const __m256d weights[4] = {_mm256_loadu_pd(w), _mm256_loadu_pd(w + 4), _mm256_loadu_pd(w + 8),
                                    _mm256_loadu_pd(w + 12)};
        const __m256i inRange = _mm256_and_si256(_mm256_cmpgt_epi16(answers, belowLowest),
                                                 _mm256_cmpgt_epi16(pastLast, answers));
        if (_mm256_movemask_epi8(inRange) == -1 && AllWeighSomething(weights))
            AddBlock<Stride, true, false>(weighted, counted, codes, w, in.modalityCount, kUnits);
        else
            AddBlock<Stride, false, true>(weighted, counted, codes, w, in.modalityCount, kUnits);
        respondentSums = AddWhere(respondentSums, KeptMask<R>(answers, in.kept, in.keptCount, list), weights);
        for (const __m256d& quarter : weights)
            allSums = _mm256_add_pd(allSums, quarter);
    }
    alignas(32) std::array<double, 4> lane{};
    _mm256_store_pd(lane.data(), respondentSums);
    for (std::size_t l = 0; l < kLanes; ++l)
        respondents[l] += lane[l];
    _mm256_store_pd(lane.data(), allSums);
    for (std::size_t l = 0; l < kLanes; ++l)
        sums[l] += lane[l];
}

// The blocks counted, then the kept modalities' counters added to the chunk's lanes.
template <std::size_t Stride>
MORVANE_AVX2 void CountWith(const BlockInput& in, bool contiguous, LaneSums& lanes, LaneSums::Running& respondents,
                            LaneSums::Running& sums) {
    AnswerCounters<Stride> counters;
    if (contiguous)
        CountBlocks<RespondentTest::Range>(in, counters, respondents, sums);
    else
        CountBlocks<RespondentTest::List>(in, counters, respondents, sums);
    for (std::size_t j = 0; j < in.keptCount; ++j)
        counters.AddTo(lanes, static_cast<std::size_t>(in.modalityCount), static_cast<std::size_t>(in.kept[j]));
}

bool ProcessorHasVectorCounts() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

} // namespace

#endif

OneAnswerBlockCounter::OneAnswerBlockCounter(const std::vector<std::uint16_t>& map, std::size_t modalityCount)
    : m_modalityCount(modalityCount) {
    for (std::size_t k = 0; k < map.size() && k < modalityCount; ++k)
        if (map[k] != CMoteurTableau::kNotKept)
            m_kept.push_back(static_cast<std::int16_t>(k));
    m_contiguous =
        !m_kept.empty() && static_cast<std::size_t>(m_kept.back() - m_kept.front()) + 1 == m_kept.size();
#if MORVANE_VECTOR_COUNTS
    m_applies = !m_kept.empty() && (m_contiguous || m_kept.size() <= kMostModalities) &&
                modalityCount <= kMostCounters && ProcessorHasVectorCounts();
#endif
}

int OneAnswerBlockCounter::Count(const std::int16_t* codes, const double* weights, int units, LaneSums& lanes,
                                 LaneSums::Running& respondents, LaneSums::Running& sums) const {
    const int blocks = units / kBlockUnits;
    if (!m_applies || blocks <= 0)
        return 0;
#if MORVANE_VECTOR_COUNTS
    const BlockInput input{.codes = codes,
                           .weights = weights,
                           .blocks = blocks,
                           .modalityCount = static_cast<int>(m_modalityCount),
                           .kept = m_kept.data(),
                           .keptCount = m_kept.size()};
    if (m_modalityCount + kCountersBelowZero <= kShortStride)
        CountWith<kShortStride>(input, m_contiguous, lanes, respondents, sums);
    else
        CountWith<kLongStride>(input, m_contiguous, lanes, respondents, sums);
    return blocks * kBlockUnits;
#else
    (void)codes;
    (void)weights;
    (void)lanes;
    (void)respondents;
    (void)sums;
    return 0;
#endif
}
