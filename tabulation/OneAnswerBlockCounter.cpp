#include "tabulation/OneAnswerBlockCounter.h"

#include "app/MatriceCodes.h"
#include "tabulation/AskFromMemory.h"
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

// Which answers are kept, made once per chunk: the bounds of the kept modalities when they
// follow each other, else each of them, broadcast to every lane.
struct KeptAnswers {
    __m256i below;
    __m256i above;
    __m256i list[kMostModalities];
    std::size_t count;
};

template <RespondentTest R>
MORVANE_AVX2 inline void MakeKeptAnswers(KeptAnswers& out, const std::int16_t* kept, std::size_t keptCount) {
    out.count = keptCount;
    if constexpr (R == RespondentTest::Range) {
        out.below = _mm256_set1_epi16(static_cast<short>(kept[0] - 1));
        out.above = _mm256_set1_epi16(static_cast<short>(kept[keptCount - 1] + 1));
    } else {
        for (std::size_t j = 0; j < keptCount; ++j)
            out.list[j] = _mm256_set1_epi16(kept[j]);
    }
}

// The units whose answer is kept: within the range of the kept modalities when they follow
// each other, else one of them.
template <RespondentTest R>
MORVANE_AVX2 inline __m256i KeptMask(__m256i answers, const KeptAnswers& kept) {
    if constexpr (R == RespondentTest::Range) {
        return _mm256_and_si256(_mm256_cmpgt_epi16(answers, kept.below), _mm256_cmpgt_epi16(kept.above, answers));
    } else {
        __m256i any = _mm256_setzero_si256();
        for (std::size_t j = 0; j < kept.count; ++j)
            any = _mm256_or_si256(any, _mm256_cmpeq_epi16(answers, kept.list[j]));
        return any;
    }
}

// The counters of a chunk by answer, from the empty cell up: in each of the four lanes of
// LaneSums, a pair per answer, its weighted count and its number of units of non-zero weight, that
// one addition of two doubles brings up to date. The unweighted counts are whole numbers, exact
// in any order. Lanes lie `Stride` pairs apart, a constant, so that a unit's pair is addressed
// from its answer alone.
template <std::size_t Stride> class AnswerCounters {
public:
    AnswerCounters() : m_pairs(2 * kLanes * Stride, 0.0) {}

    // Lane 0's pairs, indexed by the answer itself (from kLowestAnswer); lane l's are Stride
    // pairs further each.
    double* Pairs() { return m_pairs.data() + 2 * kCountersBelowZero; }

    // Modality k's counts added to the chunk's lanes: weighted lane by lane, unweighted in lane 0.
    void AddTo(LaneSums& lanes, std::size_t modalityCount, std::size_t k) const {
        const std::size_t at = 2 * (k + kCountersBelowZero);
        double counted = 0.0;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            lanes.Counters(lane)[k] += m_pairs[2 * lane * Stride + at];
            counted += m_pairs[2 * lane * Stride + at + 1];
        }
        lanes.Counters(0)[modalityCount + k] += counted;
    }

private:
    std::vector<double> m_pairs;
};

// Strides: most questions have a few modalities, whose counters stay in a few cache lines.
constexpr std::size_t kShortStride = 64;
constexpr std::size_t kLongStride = kMostCounters + kCountersBelowZero;

// Unit I of a block added to its answer's pair in its lane, `pair` holding its weight and 1 (0
// when its weight is 0); with `Checked`, only when its answer has a pair.
template <std::size_t Stride, int I, bool Checked>
[[gnu::always_inline]] inline void AddUnit(double* pairs, const std::int16_t* codes, __m128d pair,
                                           int modalityCount) {
    // Widened once, so that the pair's place takes no more than a doubling and an address.
    const std::ptrdiff_t answer = codes[I];
    if (Checked && (answer < kLowestAnswer || answer >= modalityCount))
        return;
    double* counters = pairs + static_cast<std::ptrdiff_t>(2 * (I % kLanes * Stride)) + 2 * answer;
    _mm_storeu_pd(counters, _mm_add_pd(_mm_loadu_pd(counters), pair));
}

// The four units of a quarter of a block, in unit order, their weights and counts paired.
template <std::size_t Stride, bool Checked, int Q>
MORVANE_AVX2 inline void AddQuarter(double* pairs, const std::int16_t* codes, __m256d weights,
                                    int modalityCount) {
    const __m256d counts = _mm256_and_pd(_mm256_cmp_pd(weights, _mm256_setzero_pd(), _CMP_NEQ_UQ), _mm256_set1_pd(1.0));
    const __m256d even = _mm256_unpacklo_pd(weights, counts); // units 0 and 2 of the quarter
    const __m256d odd = _mm256_unpackhi_pd(weights, counts);  // units 1 and 3
    AddUnit<Stride, 4 * Q, Checked>(pairs, codes, _mm256_castpd256_pd128(even), modalityCount);
    AddUnit<Stride, 4 * Q + 1, Checked>(pairs, codes, _mm256_castpd256_pd128(odd), modalityCount);
    AddUnit<Stride, 4 * Q + 2, Checked>(pairs, codes, _mm256_extractf128_pd(even, 1), modalityCount);
    AddUnit<Stride, 4 * Q + 3, Checked>(pairs, codes, _mm256_extractf128_pd(odd, 1), modalityCount);
}

// The sixteen units of a block, in unit order.
template <std::size_t Stride, bool Checked>
MORVANE_AVX2 inline void AddBlock(double* pairs, const std::int16_t* codes, __m256d w0, __m256d w1, __m256d w2,
                                  __m256d w3, int modalityCount) {
    AddQuarter<Stride, Checked, 0>(pairs, codes, w0, modalityCount);
    AddQuarter<Stride, Checked, 1>(pairs, codes, w1, modalityCount);
    AddQuarter<Stride, Checked, 2>(pairs, codes, w2, modalityCount);
    AddQuarter<Stride, Checked, 3>(pairs, codes, w3, modalityCount);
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
    // Everything the loop reads held in locals: the additions to the pairs are stores that the
    // compiler must take as able to change any memory.
    double* const pairs = counters.Pairs();
    const std::int16_t* const codesStart = in.codes;
    const double* const weightsStart = in.weights;
    const int blocks = in.blocks;
    const int modalityCount = in.modalityCount;
    KeptAnswers kept;
    MakeKeptAnswers<R>(kept, in.kept, in.keptCount);
    const __m256i belowLowest = _mm256_set1_epi16(static_cast<short>(kLowestAnswer - 1));
    const __m256i pastLast = _mm256_set1_epi16(static_cast<short>(std::min(modalityCount, 0x7FFF)));
    __m256d respondentSums = _mm256_setzero_pd();
    __m256d allSums = _mm256_setzero_pd();
    for (int block = 0; block < blocks; ++block) {
        const std::int16_t* codes = codesStart + static_cast<std::ptrdiff_t>(block) * kBlock;
        const double* w = weightsStart + static_cast<std::ptrdiff_t>(block) * kBlock;
        AskFromMemory(codes, kUnitsAheadOfACount);
        AskFromMemory(w, kUnitsAheadOfACount);
        AskFromMemory(w, kUnitsAheadOfACount + 8);
        const __m256i answers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(codes));
        const __m256d weights[4] = {_mm256_loadu_pd(w), _mm256_loadu_pd(w + 4), _mm256_loadu_pd(w + 8),
                                    _mm256_loadu_pd(w + 12)};
        const __m256i inRange = _mm256_and_si256(_mm256_cmpgt_epi16(answers, belowLowest),
                                                 _mm256_cmpgt_epi16(pastLast, answers));
        if (_mm256_movemask_epi8(inRange) == -1)
            AddBlock<Stride, false>(pairs, codes, weights[0], weights[1], weights[2], weights[3], modalityCount);
        else
            AddBlock<Stride, true>(pairs, codes, weights[0], weights[1], weights[2], weights[3], modalityCount);
        // A block whose every answer is kept, the common case, adds every weight.
        const __m256i keptMask = KeptMask<R>(answers, kept);
        if (_mm256_movemask_epi8(keptMask) == -1)
            for (const __m256d& quarter : weights)
                respondentSums = _mm256_add_pd(respondentSums, quarter);
        else
            respondentSums = AddWhere(respondentSums, keptMask, weights);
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
