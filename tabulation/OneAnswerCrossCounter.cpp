#include "tabulation/OneAnswerCrossCounter.h"

#include "tabulation/AskFromMemory.h"
#include "tabulation/MoteurTableau.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define MORVANE_BLOCK_CROSS 1
#define MORVANE_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define MORVANE_AVX512_POPCOUNT __attribute__((target("avx512f,avx512bw,avx512vl,avx512vpopcntdq")))
#else
#define MORVANE_BLOCK_CROSS 0
#endif

namespace {

constexpr std::int32_t kNotKept = -1;

// By answer index below the map's size, then one entry for every other answer (an empty cell,
// a code beyond the map): `inside` for a kept answer below `count`, `beyond` for a kept one past
// it, kNotKept otherwise.
std::vector<std::int32_t> AnswerTable(const std::vector<std::uint16_t>& map, std::size_t count, std::int32_t scale,
                                      std::int32_t beyond) {
    std::vector<std::int32_t> table(map.size() + 1, kNotKept);
    for (std::size_t answer = 0; answer < map.size(); ++answer)
        if (map[answer] != CMoteurTableau::kNotKept)
            table[answer] = answer < count ? static_cast<std::int32_t>(answer) * scale : beyond;
    return table;
}

// The table entry of an answer: a negative answer (the empty cell) becomes a huge index, so that
// one comparison sends it to the last entry too.
inline std::int32_t Entry(const std::int32_t* table, std::size_t last, std::int16_t answer) {
    const auto index = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(answer));
    return table[std::min(index, last)];
}

constexpr int kBlockUnits = 32;

// The table cut to 32 entries of 16 bits, every entry past the map's last one that of an answer
// beyond it; empty when the map or the counters do not fit.
std::vector<std::int16_t> BlockTable(const std::vector<std::int32_t>& table, std::size_t slots) {
    if (table.size() > static_cast<std::size_t>(kBlockUnits) || slots > 0x7FFF)
        return {};
    std::vector<std::int16_t> block(kBlockUnits, static_cast<std::int16_t>(table.back()));
    for (std::size_t answer = 0; answer + 1 < table.size(); ++answer)
        block[answer] = static_cast<std::int16_t>(table[answer]);
    return block;
}

bool ProcessorHasBlockLookups() {
#if MORVANE_BLOCK_CROSS
    static const bool has = __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 &&
                            __builtin_cpu_supports("avx512vl") != 0;
    return has;
#else
    return false;
#endif
}

bool ProcessorCountsVectorBits() {
#if MORVANE_BLOCK_CROSS
    static const bool has = ProcessorHasBlockLookups() && __builtin_cpu_supports("avx512vpopcntdq") != 0;
    return has;
#else
    return false;
#endif
}

// Counted by bits, a cell costs about a hundredth of an operation a unit and a kept answer about
// an eighth, against some four cycles a unit counted one by one: past these bounds the bits would
// lose their lead.
constexpr std::size_t kMostCellsByBits = 256;
constexpr std::size_t kMostAnswersByBits = 64;

// The kept answers of a table made by AnswerTable (of at most 2^15 entries), each with its line or
// column: the table's entry divided by `scale`.
std::vector<OneAnswerCrossCounter::KeptAnswer> KeptAnswers(const std::vector<std::int32_t>& table, std::int32_t scale) {
    std::vector<OneAnswerCrossCounter::KeptAnswer> kept;
    for (std::size_t answer = 0; answer + 1 < table.size(); ++answer)
        if (table[answer] >= 0)
            kept.push_back({static_cast<std::int16_t>(answer), static_cast<std::int16_t>(table[answer] / scale)});
    return kept;
}

} // namespace

OneAnswerCrossCounter::OneAnswerCrossCounter(const std::vector<std::uint16_t>& rowMap, std::size_t r,
                                             const std::vector<std::uint16_t>& columnMap, std::size_t c)
    : m_r(r), m_c(c), m_stride(c + 1) {
    // Lines 0 .. r-1, then a spare line for kept answers beyond r; in each line the c columns,
    // then a spare column for kept answers beyond c.
    const auto stride = static_cast<std::int32_t>(m_stride);
    m_rowStart = AnswerTable(rowMap, r, stride, static_cast<std::int32_t>(r) * stride);
    m_columnOffset = AnswerTable(columnMap, c, 1, static_cast<std::int32_t>(c));
    if (ProcessorHasBlockLookups()) {
        m_rowStartBlock = BlockTable(m_rowStart, Slots());
        m_columnOffsetBlock = BlockTable(m_columnOffset, Slots());
        m_byBlocks = !m_rowStartBlock.empty() && !m_columnOffsetBlock.empty();
    }
    if (ProcessorCountsVectorBits() && Slots() <= kMostCellsByBits && m_rowStart.size() <= 0x8000 &&
        m_columnOffset.size() <= 0x8000) {
        m_rowAnswers = KeptAnswers(m_rowStart, stride);
        m_columnAnswers = KeptAnswers(m_columnOffset, 1);
        m_byBits = m_rowAnswers.size() + m_columnAnswers.size() <= kMostAnswersByBits;
    }
}

double OneAnswerCrossCounter::Count(const std::int16_t* rowCells, const std::int16_t* columnCells,
                                    const double* weights, int first, int last, LaneSums& lanes,
                                    std::uint8_t* marks) const {
    return marks != nullptr ? CountUnits<true>(rowCells, columnCells, weights, first, last, lanes, marks)
                            : CountUnits<false>(rowCells, columnCells, weights, first, last, lanes, nullptr);
}

template <bool Marked>
double OneAnswerCrossCounter::CountUnits(const std::int16_t* rowCells, const std::int16_t* columnCells,
                                         const double* weights, int first, int last, LaneSums& lanes,
                                         std::uint8_t* marks) const {
    // Everything the loop reads held in locals: stores through the counters (and the marks, a
    // byte array that may alias anything) would otherwise have it read again at every unit.
    const std::int32_t* rowStart = m_rowStart.data();
    const std::int32_t* columnOffset = m_columnOffset.data();
    const std::size_t lastRow = m_rowStart.size() - 1;
    const std::size_t lastColumn = m_columnOffset.size() - 1;
    double* const counters[LaneSums::kLanes] = {lanes.Counters(0), lanes.Counters(1), lanes.Counters(2),
                                                lanes.Counters(3)};
    LaneSums::Running sums{};
    first += CountBlocks<Marked>(rowCells, columnCells, weights, first, last, lanes, sums, marks);
    LaneSums::ForEachUnit(first, last, [&](int unit, auto lane) {
        const auto at = static_cast<std::size_t>(unit);
        const std::int32_t line = Entry(rowStart, lastRow, rowCells[at]);
        const std::int32_t column = Entry(columnOffset, lastColumn, columnCells[at]);
        if ((line | column) < 0)
            return;
        const double w = weights[at];
        counters[lane][line + column] += w;
        sums[lane] += w;
        if constexpr (Marked)
            marks[at] = 1;
    });
    return LaneSums::Merge(sums);
}

#if MORVANE_BLOCK_CROSS

namespace {

// The cells of 32 units, the spare last counter for a unit whose pair is not kept; and which
// units are kept.
struct BlockCounters {
    alignas(64) std::int16_t cell[kBlockUnits];
    __mmask32 kept;
};

struct BlockTables {
    __m512i rowStart;
    __m512i columnOffset;
    __m512i rowLast;
    __m512i columnLast;
    __m512i spare;
};

// The maps of a counter in registers: where each row's cells start, each column's offset, the
// last entry of each map and the spare counter.
MORVANE_AVX512 inline BlockTables MakeBlockTables(const std::int16_t* rowStartBlock, const std::int16_t* columnOffsetBlock,
                                                  std::size_t rowEntries, std::size_t columnEntries, std::size_t slots) {
    return BlockTables{
        .rowStart = _mm512_loadu_si512(rowStartBlock),
        .columnOffset = _mm512_loadu_si512(columnOffsetBlock),
        .rowLast = _mm512_set1_epi16(static_cast<short>(rowEntries - 1)),
        .columnLast = _mm512_set1_epi16(static_cast<short>(columnEntries - 1)),
        .spare = _mm512_set1_epi16(static_cast<short>(slots - 1)),
    };
}

MORVANE_AVX512 inline void LookUp(const BlockTables& tables, const std::int16_t* rows, const std::int16_t* columns,
                                  BlockCounters& out) {
    // An answer past the map (the empty cell too, as a huge unsigned value) takes the last entry.
    const __m512i rowIndex = _mm512_min_epu16(_mm512_loadu_si512(rows), tables.rowLast);
    const __m512i columnIndex = _mm512_min_epu16(_mm512_loadu_si512(columns), tables.columnLast);
    const __m512i line = _mm512_permutexvar_epi16(rowIndex, tables.rowStart);
    const __m512i column = _mm512_permutexvar_epi16(columnIndex, tables.columnOffset);
    const __m512i zero = _mm512_setzero_si512();
    out.kept = _mm512_cmpge_epi16_mask(line, zero) & _mm512_cmpge_epi16_mask(column, zero);
    _mm512_store_si512(out.cell, _mm512_mask_blend_epi16(out.kept, tables.spare, _mm512_add_epi16(line, column)));
}

// The cells of the block after the one at `at`, when there is one. A block's cells are stored
// as one vector and read back unit by unit: read at once, each read waited for the vector to reach
// the cache (the processor does not hand a vector's part on to a narrower read), and the count
// ran at two thirds of its speed. Looked up one block ahead, they are there when they are read.
MORVANE_AVX512 inline void LookUpNext(const BlockTables& tables, const std::int16_t* rows, const std::int16_t* columns,
                                      std::size_t at, bool another, BlockCounters& out) {
    if (another)
        LookUp(tables, rows + at + kBlockUnits, columns + at + kBlockUnits, out);
}

// The weights of the kept units added to the lanes' running sums, four units at a time in unit
// order: lane l takes units l, l + 4, ... of the block.
MORVANE_AVX512 inline __m256d AddKeptWeights(__m256d sums, const double* weights, __mmask32 kept) {
    // A masked addition of four doubles reads the mask's low four bits only: the mask is shifted
    // along in its own register.
    for (int group = 0; group < kBlockUnits / 4; ++group) {
        sums = _mm256_mask_add_pd(sums, static_cast<__mmask8>(kept), sums, _mm256_loadu_pd(weights + 4 * group));
        kept = _kshiftri_mask32(kept, 4);
    }
    return sums;
}

// Units counted by bits: 64 units a word, 8 words a vector, and at most 64 words at once, so that
// the bits of every line and column of the largest table counted so stay in the first-level cache.
constexpr int kUnitsAWord = 64;
constexpr int kWordsAVector = 8;
constexpr int kUnitsAVector = kUnitsAWord * kWordsAVector;
constexpr int kMostWords = 64;

// For `words` words of units from `cells` on: the bit of each unit whose answer is kept set in the
// words of its answer's place (bits[place * words + word], zero before), and in `any`.
MORVANE_AVX512 void SetPlaceBits(const std::int16_t* cells, int words,
                                 const std::vector<OneAnswerCrossCounter::KeptAnswer>& answers, std::uint64_t* bits,
                                 std::uint64_t* any) {
    for (int word = 0; word < words; ++word) {
        AskFromMemory(cells + kUnitsAWord * word, kUnitsAheadOfACount);
        AskFromMemory(cells + kUnitsAWord * word, kUnitsAheadOfACount + kUnitsAWord / 2);
        const __m512i low = _mm512_loadu_si512(cells + kUnitsAWord * word);
        const __m512i high = _mm512_loadu_si512(cells + kUnitsAWord * word + kUnitsAWord / 2);
        std::uint64_t all = 0;
        for (const OneAnswerCrossCounter::KeptAnswer& kept : answers) {
            const __m512i answer = _mm512_set1_epi16(kept.answer);
            const std::uint64_t set = static_cast<std::uint64_t>(_mm512_cmpeq_epi16_mask(low, answer)) |
                                      (static_cast<std::uint64_t>(_mm512_cmpeq_epi16_mask(high, answer)) << 32);
            bits[static_cast<std::size_t>(kept.place) * static_cast<std::size_t>(words) +
                 static_cast<std::size_t>(word)] |= set;
            all |= set;
        }
        any[word] = all;
    }
}

// The bits set in both runs of `words` words (a whole number of vectors).
MORVANE_AVX512_POPCOUNT std::uint64_t SharedBits(const std::uint64_t* a, const std::uint64_t* b, int words) {
    __m512i sum = _mm512_setzero_si512();
    for (int word = 0; word < words; word += kWordsAVector)
        sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_and_si512(_mm512_loadu_si512(a + word),
                                                                         _mm512_loadu_si512(b + word))));
    // Added from memory: GCC 12 warns of its own reduction's undefined upper half.
    alignas(64) std::array<std::uint64_t, kWordsAVector> counts{};
    _mm512_store_si512(counts.data(), sum);
    std::uint64_t shared = 0;
    for (const std::uint64_t count : counts)
        shared += count;
    return shared;
}

// The places (lines or columns) some kept answer reaches.
std::vector<std::size_t> PlacesReached(const std::vector<OneAnswerCrossCounter::KeptAnswer>& answers,
                                       std::size_t places) {
    std::vector<bool> reached(places, false);
    for (const OneAnswerCrossCounter::KeptAnswer& kept : answers)
        reached[static_cast<std::size_t>(kept.place)] = true;
    std::vector<std::size_t> list;
    for (std::size_t place = 0; place < places; ++place)
        if (reached[place])
            list.push_back(place);
    return list;
}

} // namespace

template <bool Marked>
MORVANE_AVX512_POPCOUNT int OneAnswerCrossCounter::CountBitsUnweighted(const std::int16_t* rowCells,
                                                                       const std::int16_t* columnCells, int first,
                                                                       int last, std::uint32_t* units,
                                                                       std::uint64_t& kept,
                                                                       std::uint8_t* marks) const {
    const int counted = m_byBits ? (last - first) / kUnitsAVector * kUnitsAVector : 0;
    if (counted <= 0)
        return 0;
    const std::vector<std::size_t> lines = PlacesReached(m_rowAnswers, m_r + 1);
    const std::vector<std::size_t> columns = PlacesReached(m_columnAnswers, m_c + 1);
    std::vector<std::uint64_t> lineBits((m_r + 1) * kMostWords);
    std::vector<std::uint64_t> columnBits((m_c + 1) * kMostWords);
    std::array<std::uint64_t, kMostWords> anyLine{};
    std::array<std::uint64_t, kMostWords> anyColumn{};
    std::uint64_t keptUnits = 0;
    for (int done = 0; done < counted; done += kMostWords * kUnitsAWord) {
        const int words = std::min(kMostWords, (counted - done) / kUnitsAWord);
        const auto at = static_cast<std::size_t>(first + done);
        const auto size = static_cast<std::size_t>(words);
        std::fill(lineBits.begin(), lineBits.begin() + static_cast<std::ptrdiff_t>((m_r + 1) * size), 0);
        std::fill(columnBits.begin(), columnBits.begin() + static_cast<std::ptrdiff_t>((m_c + 1) * size), 0);
        SetPlaceBits(rowCells + at, words, m_rowAnswers, lineBits.data(), anyLine.data());
        SetPlaceBits(columnCells + at, words, m_columnAnswers, columnBits.data(), anyColumn.data());
        for (const std::size_t line : lines)
            for (const std::size_t column : columns)
                units[line * m_stride + column] += static_cast<std::uint32_t>(
                    SharedBits(lineBits.data() + line * size, columnBits.data() + column * size, words));
        for (std::size_t word = 0; word < size; ++word) {
            const std::uint64_t both = anyLine[word] & anyColumn[word];
            keptUnits += static_cast<std::uint64_t>(__builtin_popcountll(both));
            if constexpr (Marked)
                _mm512_mask_storeu_epi8(marks + at + word * kUnitsAWord, both, _mm512_set1_epi8(1));
        }
    }
    kept += keptUnits;
    return counted;
}

template <bool Marked>
MORVANE_AVX512 int OneAnswerCrossCounter::CountBlocks(const std::int16_t* rowCells, const std::int16_t* columnCells,
                                                      const double* weights, int first, int last, LaneSums& lanes,
                                                      LaneSums::Running& sums, std::uint8_t* marks) const {
    const int blocks = m_byBlocks ? (last - first) / kBlockUnits : 0;
    if (blocks <= 0)
        return 0;
    const BlockTables tables = MakeBlockTables(m_rowStartBlock.data(), m_columnOffsetBlock.data(), m_rowStart.size(),
                                               m_columnOffset.size(), Slots());
    double* const counters[LaneSums::kLanes] = {lanes.Counters(0), lanes.Counters(1), lanes.Counters(2),
                                                lanes.Counters(3)};
    __m256d running = _mm256_loadu_pd(sums.data());
    BlockCounters looked[2];
    LookUp(tables, rowCells + first, columnCells + first, looked[0]);
    for (int b = 0; b < blocks; ++b) {
        const auto at = static_cast<std::size_t>(first + b * kBlockUnits);
        AskFromMemory(rowCells + at, kUnitsAheadOfACount);
        AskFromMemory(columnCells + at, kUnitsAheadOfACount);
        for (std::size_t line = 0; line < kBlockUnits; line += 8)
            AskFromMemory(weights + at, kUnitsAheadOfACount + line);
        LookUpNext(tables, rowCells, columnCells, at, b + 1 < blocks, looked[(b + 1) & 1]);
        const BlockCounters& block = looked[b & 1];
        const double* w = weights + at;
        running = AddKeptWeights(running, w, block.kept);
        if constexpr (Marked)
            _mm256_mask_storeu_epi8(marks + at, block.kept, _mm256_set1_epi8(1));
        // Each cell read back from memory, one load a unit: taken out of the vector register one
        // by one instead, they cost more than the additions.
        const volatile std::int16_t* cell = block.cell;
        for (int unit = 0; unit < kBlockUnits; unit += 4) {
            LaneSums::ForEachUnit(unit, unit + 4, [&](int u, auto lane) {
                const auto i = static_cast<std::size_t>(u);
                counters[lane][cell[i]] += w[i];
            });
        }
    }
    _mm256_storeu_pd(sums.data(), running);
    return blocks * kBlockUnits;
}

template <bool Marked>
MORVANE_AVX512 int OneAnswerCrossCounter::CountBlocksUnweighted(const std::int16_t* rowCells,
                                                                const std::int16_t* columnCells, int first, int last,
                                                                std::uint32_t* units, std::uint64_t& kept,
                                                                std::uint8_t* marks) const {
    const int blocks = m_byBlocks ? (last - first) / kBlockUnits : 0;
    if (blocks <= 0)
        return 0;
    const BlockTables tables = MakeBlockTables(m_rowStartBlock.data(), m_columnOffsetBlock.data(), m_rowStart.size(),
                                               m_columnOffset.size(), Slots());
    const std::size_t slots = Slots();
    std::uint32_t* const lane[LaneSums::kLanes] = {units, units + slots, units + 2 * slots, units + 3 * slots};
    std::uint64_t keptUnits = 0;
    BlockCounters looked[2];
    LookUp(tables, rowCells + first, columnCells + first, looked[0]);
    for (int b = 0; b < blocks; ++b) {
        const auto at = static_cast<std::size_t>(first + b * kBlockUnits);
        LookUpNext(tables, rowCells, columnCells, at, b + 1 < blocks, looked[(b + 1) & 1]);
        const BlockCounters& block = looked[b & 1];
        keptUnits += static_cast<std::uint64_t>(__builtin_popcount(block.kept));
        if constexpr (Marked)
            _mm256_mask_storeu_epi8(marks + at, block.kept, _mm256_set1_epi8(1));
        // The units not kept go to the spare last counter, which no cell shows. The cells are read
        // back from memory, as in CountBlocks.
        const volatile std::int16_t* cell = block.cell;
        for (int unit = 0; unit < kBlockUnits; unit += 4) {
            ++lane[0][cell[unit]];
            ++lane[1][cell[unit + 1]];
            ++lane[2][cell[unit + 2]];
            ++lane[3][cell[unit + 3]];
        }
    }
    kept += keptUnits;
    return blocks * kBlockUnits;
}

#else

template <bool Marked>
int OneAnswerCrossCounter::CountBitsUnweighted(const std::int16_t*, const std::int16_t*, int, int, std::uint32_t*,
                                               std::uint64_t&, std::uint8_t*) const {
    return 0;
}

template <bool Marked>
int OneAnswerCrossCounter::CountBlocksUnweighted(const std::int16_t*, const std::int16_t*, int, int, std::uint32_t*,
                                                 std::uint64_t&, std::uint8_t*) const {
    return 0;
}

template <bool Marked>
int OneAnswerCrossCounter::CountBlocks(const std::int16_t*, const std::int16_t*, const double*, int, int, LaneSums&,
                                       LaneSums::Running&, std::uint8_t*) const {
    return 0;
}

#endif

double OneAnswerCrossCounter::CountUnweighted(const std::int16_t* rowCells, const std::int16_t* columnCells,
                                              int first, int last, LaneSums& lanes, std::uint8_t* marks) const {
    // A chunk holds fewer than 2^32 units: its counts are exact in 32 bits.
    const std::size_t slots = Slots();
    std::vector<std::uint32_t> units(slots * LaneSums::kLanes, 0);
    std::uint64_t kept = 0;
    first += marks != nullptr ? CountBitsUnweighted<true>(rowCells, columnCells, first, last, units.data(), kept, marks)
                              : CountBitsUnweighted<false>(rowCells, columnCells, first, last, units.data(), kept,
                                                           nullptr);
    first += marks != nullptr
                 ? CountBlocksUnweighted<true>(rowCells, columnCells, first, last, units.data(), kept, marks)
                 : CountBlocksUnweighted<false>(rowCells, columnCells, first, last, units.data(), kept, nullptr);
    const std::int32_t* rowStart = m_rowStart.data();
    const std::int32_t* columnOffset = m_columnOffset.data();
    const std::size_t lastRow = m_rowStart.size() - 1;
    const std::size_t lastColumn = m_columnOffset.size() - 1;
    for (int unit = first; unit < last; ++unit) {
        const auto at = static_cast<std::size_t>(unit);
        const std::int32_t line = Entry(rowStart, lastRow, rowCells[at]);
        const std::int32_t column = Entry(columnOffset, lastColumn, columnCells[at]);
        if ((line | column) < 0)
            continue;
        ++units[static_cast<std::size_t>(line + column)];
        ++kept;
        if (marks != nullptr)
            marks[at] = 1;
    }
    double* counters = lanes.Counters(0);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        std::uint64_t count = 0;
        for (std::size_t lane = 0; lane < LaneSums::kLanes; ++lane)
            count += units[lane * slots + slot];
        counters[slot] += static_cast<double>(count);
    }
    return static_cast<double>(kept);
}

std::vector<double> OneAnswerCrossCounter::Matrix(const std::vector<double>& counters, double total) const {
    // A line margin takes the line's columns then its spare column; a column margin the column's
    // lines then the spare line. The spare line's spare column holds pairs kept beyond both (and,
    // counted by blocks, the units not kept): the total only.
    const std::size_t stride = m_c + 1;
    std::vector<double> matrix((m_r + 1) * stride, 0.0);
    double* const columnMargins = matrix.data() + m_r * stride;
    for (std::size_t a = 0; a < m_r; ++a) {
        const double* line = counters.data() + a * m_stride;
        double* out = matrix.data() + a * stride;
        double lineMargin = 0.0;
        for (std::size_t b = 0; b < m_c; ++b) {
            out[b] = line[b];
            lineMargin += line[b];
            columnMargins[b] += line[b];
        }
        out[m_c] = lineMargin + line[m_c];
    }
    const double* spareLine = counters.data() + m_r * m_stride;
    for (std::size_t b = 0; b < m_c; ++b)
        columnMargins[b] += spareLine[b];
    columnMargins[m_c] = total;
    return matrix;
}
