#include "recodes/RakingCells.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/WorkerPool.h"

namespace {

// Combinations of answers counted in a table of one entry each; past this, and with starting
// weights, in a hash table of the combinations met.
constexpr std::uint64_t kMostCombinations = std::uint64_t{1} << 20;
// Interviews whose weights one task of the worker pool carries.
constexpr std::size_t kInterviewsPerPiece = std::size_t{1} << 16;

constexpr std::int32_t kNone = -1;

// The numbers given to the keys met, in the order met: an open-addressing table, at most half
// full.
class KeyNumbers {
public:
    // The number of the key, a new one (the count so far) when it was not met.
    std::int32_t Find(std::uint64_t key) {
        if (2 * (static_cast<std::size_t>(m_count) + 1) > m_slots.size())
            Grow();
        for (std::size_t at = Home(key, m_slots.size());; at = (at + 1) & (m_slots.size() - 1)) {
            Slot& slot = m_slots[at];
            if (slot.number == kNone) {
                slot = Slot{key, m_count};
                return m_count++;
            }
            if (slot.key == key)
                return slot.number;
        }
    }
    std::int32_t Count() const { return m_count; }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t number = kNone;
    };
    static std::size_t Home(std::uint64_t key, std::size_t size) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - std::countr_zero(size)));
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(2 * m_slots.size(), 64));
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.number != kNone)
                for (std::size_t at = Home(slot.key, m_slots.size());; at = (at + 1) & (m_slots.size() - 1))
                    if (m_slots[at].number == kNone) {
                        m_slots[at] = slot;
                        break;
                    }
    }

    std::vector<Slot> m_slots;
    std::int32_t m_count = 0;
};

// The combinations of the interviews' answers, block by block: one digit per question, the code
// plus one, below the question's modalities plus one (a code the question does not have makes no
// combination). The digits of a block are taken question by question, many interviews at once.
class Combinations {
public:
    static constexpr std::size_t kBlock = 512;

    explicit Combinations(const std::vector<RakingCells::Question>& questions) {
        for (const RakingCells::Question& question : questions) {
            const auto radix = static_cast<std::uint64_t>(std::max(question.modalities, 0)) + 1;
            m_digits.push_back({question.codes, question.stride, static_cast<std::uint32_t>(std::min(radix, kMost))});
            m_fits = m_fits && m_count <= kMost / radix;
            m_count *= radix;
        }
    }
    // Whether the combinations can be counted in 32 bits; how many there are when they can.
    bool Fit() const { return m_fits; }
    std::uint64_t Count() const { return m_count; }

    // The combinations of interviews first .. first + count - 1 (count at most kBlock) into
    // `out`; false when one has a code its question does not have.
    bool Of(std::size_t first, std::size_t count, std::uint32_t* out) const {
        std::fill(out, out + count, 0U);
        std::uint32_t beyond = 0;
        for (const Digit& question : m_digits) {
            const std::int16_t* codes = question.codes + first * question.stride;
            // A question of one answer an interview, the common case, in a loop the compiler
            // can take several interviews at a time.
            if (question.stride == 1)
                beyond |= AddDigits(codes, 1, question.radix, count, out);
            else
                beyond |= AddDigits(codes, question.stride, question.radix, count, out);
        }
        return beyond == 0;
    }

private:
    static constexpr std::uint64_t kMost = std::uint64_t{1} << 32;

    // A code below -1 becomes a huge digit: one comparison rejects it too. Made twice, for
    // processors with 256-bit vectors (whose multiplications of 32-bit numbers take eight at a
    // time) and for the others.
    __attribute__((target_clones("avx2", "default"))) static std::uint32_t AddDigits(const std::int16_t* codes, std::size_t stride, std::uint32_t radix,
                                   std::size_t count, std::uint32_t* out) {
        std::uint32_t beyond = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const auto digit = static_cast<std::uint32_t>(codes[j * stride] + 1);
            beyond |= static_cast<std::uint32_t>(digit >= radix);
            out[j] = out[j] * radix + digit;
        }
        return beyond;
    }
    struct Digit {
        const std::int16_t* codes;
        std::size_t stride;
        std::uint32_t radix;
    };
    std::vector<Digit> m_digits;
    std::uint64_t m_count = 1;
    bool m_fits = true;
};

} // namespace

bool RakingCells::Make(const std::vector<Question>& questions, std::span<const double> starts,
                       std::int32_t interviews) {
    if (!Number(questions, starts, interviews)) {
        *this = RakingCells();
        return false;
    }
    m_codes.assign(questions.size(), {});
    for (std::size_t q = 0; q < questions.size(); ++q) {
        m_codes[q].reserve(m_first.size());
        for (const std::int32_t first : m_first)
            m_codes[q].push_back(questions[q].codes[static_cast<std::size_t>(first) * questions[q].stride]);
    }
    return true;
}

bool RakingCells::Number(const std::vector<Question>& questions, std::span<const double> starts,
                         std::int32_t interviews) {
    const auto n = static_cast<std::size_t>(std::max(interviews, 0));
    const Combinations combinations(questions);
    const bool started = !starts.empty();
    if (!combinations.Fit() || (started && starts.size() != n) || (!started && combinations.Count() > kMostCombinations))
        return false;
    m_cellOf.resize(n);
    std::vector<std::uint32_t> counts;
    // Without starting weights, a cell per combination met, found in a table of them all; with
    // them, a cell per combination and starting weight met, found by their key.
    std::vector<std::int32_t> cellOfCombination(started ? 0 : static_cast<std::size_t>(combinations.Count()), kNone);
    KeyNumbers startNumbers;
    KeyNumbers cellNumbers;
    const std::size_t mostCells = n / 2;
    std::uint32_t block[Combinations::kBlock];
    for (std::size_t first = 0; first < n; first += Combinations::kBlock) {
        const std::size_t count = std::min(Combinations::kBlock, n - first);
        if (!combinations.Of(first, count, block))
            return false;
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = first + j;
            std::int32_t cell = kNone;
            if (!started) {
                std::int32_t& found = cellOfCombination[block[j]];
                if (found == kNone)
                    found = static_cast<std::int32_t>(counts.size());
                cell = found;
            } else {
                const std::int32_t start = startNumbers.Find(std::bit_cast<std::uint64_t>(starts[i]));
                if (start >= kMostStarts)
                    return false;
                cell = cellNumbers.Find(std::uint64_t{block[j]} * kMostStarts + static_cast<std::uint64_t>(start));
                if (static_cast<std::size_t>(cell) >= mostCells)
                    return false;
            }
            if (static_cast<std::size_t>(cell) == counts.size()) {
                counts.push_back(0);
                m_first.push_back(static_cast<std::int32_t>(i));
                if (started)
                    m_starts.push_back(starts[i]);
            }
            ++counts[static_cast<std::size_t>(cell)];
            m_cellOf[i] = static_cast<std::uint32_t>(cell);
        }
    }
    m_counts.assign(counts.begin(), counts.end());
    return true;
}

void RakingCells::Carry(std::span<const double> cellWeights, std::span<double> interviewWeights) const {
    WorkerPool::Shared().RunOverPieces(std::min(interviewWeights.size(), m_cellOf.size()), kInterviewsPerPiece,
                                       [&](std::size_t first, std::size_t last) {
                                           for (std::size_t i = first; i < last; ++i)
                                               interviewWeights[i] = cellWeights[m_cellOf[i]];
                                       });
}
