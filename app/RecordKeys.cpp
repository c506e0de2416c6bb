/*
 * Holds fixed-length integer keys flattened row after row in one vector, each row m_keyLength
 * values. SortAndCheckUnique puts the rows in ascending lexicographic order, and Find's binary
 * search relies on that order.
 */
#include "app/RecordKeys.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// Compares only the first `length` values, for example {1,5} < {1,6} < {2,0}.
bool Less(const std::int32_t* a, const std::int32_t* b, int length) {
    return std::lexicographical_compare(a, a + length, b, b + length);
}

} // namespace

CRecordKeys::CRecordKeys(int keyLength) : m_keyLength(std::max(keyLength, 0)) {}

CRecordKeys::CRecordKeys(std::initializer_list<RecordKey> keys) {
    // The set sorts the keys and drops exact duplicates. The length comes from the first key as
    // written, and shorter keys are padded with 0. For example, {{2,1},{1}} gives rows {1,0} then
    // {2,1}.
    const std::set<RecordKey> ordered(keys);
    if (ordered.empty())
        return;
    m_keyLength = static_cast<int>(keys.begin()->size());
    for (RecordKey key : ordered) {
        key.resize(static_cast<std::size_t>(m_keyLength), 0);
        Append(key.data());
    }
}

void CRecordKeys::Reset(int keyLength) {
    m_keyLength = std::max(keyLength, 0);
    m_values.clear();
}

void CRecordKeys::Assign(int keyLength, std::vector<std::int32_t> values) {
    m_keyLength = std::max(keyLength, 0);
    m_values.assign(values.begin(), values.end());
}

// The caller fills the returned rows; a later growth of the vector invalidates the pointer.
std::int32_t* CRecordKeys::Resize(std::size_t count) {
    m_values.resize(count * static_cast<std::size_t>(m_keyLength));
    return m_values.data();
}

// Frees spare room only when it exceeds an eighth of the size. With 80 values, a capacity of 95
// shrinks (15 > 10) and 88 stays.
void CRecordKeys::ShrinkToFit() {
    if (m_values.capacity() - m_values.size() > m_values.size() / 8)
        m_values.shrink_to_fit();
}

void CRecordKeys::Reserve(std::size_t count) {
    m_values.reserve(count * static_cast<std::size_t>(m_keyLength));
}

bool CRecordKeys::SortAndCheckUnique() {
    const std::size_t count = size();
    const int length = m_keyLength;
    bool ordered = true;
    // When the rows are already strictly ascending, one pass suffices and nothing is copied.
    for (std::size_t row = 1; row < count && ordered; ++row)
        ordered = Less(Key(row - 1), Key(row), length);
    if (ordered)
        return true;
    // Row indexes are sorted rather than values, because each key spans `length` values; equal
    // keys keep their input order.
    std::vector<std::size_t> rows(count);
    std::iota(rows.begin(), rows.end(), std::size_t{0});
    std::stable_sort(rows.begin(), rows.end(),
                     [&](std::size_t a, std::size_t b) { return Less(Key(a), Key(b), length); });
    decltype(m_values) sorted;
    sorted.reserve(m_values.size());
    for (const std::size_t row : rows)
        sorted.insert(sorted.end(), Key(row), Key(row) + length);
    m_values = std::move(sorted);
    // A duplicate now sits next to its twin. The result is false, but the rows stay sorted.
    for (std::size_t row = 1; row < count; ++row)
        if (!Less(Key(row - 1), Key(row), length))
            return false;
    return true;
}

// A lower-bound search. In {1,0},{2,1},{3,4}, looking for {2,1} narrows to row 1 and matches it. A
// missing key gives -1.
int CRecordKeys::Find(const std::int32_t* key) const {
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (Less(Key(middle), key, m_keyLength))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == size() || !std::equal(Key(low), Key(low) + m_keyLength, key))
        return -1;
    return static_cast<int>(low);
}

bool CRecordKeys::operator==(const CRecordKeys& other) const {
    // Two empty sets are equal whatever their key lengths.
    if (empty() || other.empty())
        return empty() && other.empty();
    return m_keyLength == other.m_keyLength && m_values == other.m_values;
}
