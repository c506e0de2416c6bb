/*
 * Sums rows of a row-major table of doubles or bytes, either the rows listed or every row split by
 * group. The rows are cut by ParPieces into pieces of kLignesParPiece rows, and each piece writes
 * only its own slot of a partial buffer. Afterwards the slots are added in piece order. The public
 * overloads only forward to the templates Sum and SumByGroup.
 */
#include "statistics/SommeLignes.h"

#include <algorithm>
#include <cstddef>

#include "app/WorkerPool.h"

namespace {

template <typename T>
void SumRange(double* out, const std::int32_t* rows, long long count, const T* table, int stride, int columns) {
    std::fill(out, out + columns, 0.0);
    for (long long r = 0; r < count; ++r) {
        // rows[r] names a row of the table, not a position in it; the product is taken in
        // std::size_t so that a large row number times the stride cannot overflow an int.
        const T* row = table + static_cast<std::size_t>(rows[r]) * static_cast<std::size_t>(stride);
        for (int j = 0; j < columns; ++j)
            out[j] += static_cast<double>(row[j]);
    }
}

template <typename T>
void Sum(double* out, const std::vector<std::int32_t>& rows, const T* table, int stride, int columns) {
    const long long count = static_cast<long long>(rows.size());
    // Rounds up: 70000 listed rows give (70000 + 32767) / 32768 = 3 pieces.
    const long long pieces = (count + kLignesParPiece - 1) / kLignesParPiece;
    // Covers an empty list too: with 0 pieces SumRange runs over no rows and `out` comes back as
    // zeros.
    if (pieces <= 1) {
        SumRange(out, rows.data(), count, table, stride, columns);
        return;
    }
    std::vector<double> partial(static_cast<std::size_t>(pieces) * static_cast<std::size_t>(columns));
    // ParPieces cuts at the same kLignesParPiece, so `first` is always a multiple of it and first
    // / kLignesParPiece is the piece's own slot; for example, first 65536 writes slot 2.
    ParPieces(count, kLignesParPiece, [&](long long first, long long last) {
        SumRange(partial.data() + static_cast<std::size_t>(first / kLignesParPiece) * static_cast<std::size_t>(columns),
                 rows.data() + first, last - first, table, stride, columns);
    });
    // The partial sums are added in piece order, whichever thread finished first.
    std::fill(out, out + columns, 0.0);
    for (long long p = 0; p < pieces; ++p)
        for (int j = 0; j < columns; ++j)
            out[j] += partial[static_cast<std::size_t>(p) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(j)];
}

template <typename T>
void SumByGroup(double* sums, double* counts, int k, const std::int32_t* groupOfRow, int rows, const T* table,
                int stride, int columns) {
    const std::size_t width = static_cast<std::size_t>(k) * static_cast<std::size_t>(columns);
    // With no rows there are 0 pieces; the buffers still get one zeroed slot through std::max, so
    // `sums` and `counts` come out as zeros.
    const long long pieces = (rows + kLignesParPiece - 1) / kLignesParPiece;
    std::vector<double> partialSums(static_cast<std::size_t>(std::max(pieces, 1LL)) * width, 0.0);
    std::vector<double> partialCounts(static_cast<std::size_t>(std::max(pieces, 1LL)) * static_cast<std::size_t>(k), 0.0);
    ParPieces(rows, kLignesParPiece, [&](long long first, long long last) {
        const std::size_t piece = static_cast<std::size_t>(first / kLignesParPiece);
        double* pieceSums = partialSums.data() + piece * width;
        double* pieceCounts = partialCounts.data() + piece * static_cast<std::size_t>(k);
        for (long long i = first; i < last; ++i) {
            // g indexes the piece's sums and counts unchecked, so every entry of groupOfRow must
            // lie in 0 .. k - 1.
            const std::int32_t g = groupOfRow[i];
            // Unlike SumRange, row i of the table itself is read; groupOfRow gives one group per
            // table row.
            const T* row = table + static_cast<std::size_t>(i) * static_cast<std::size_t>(stride);
            double* sum = pieceSums + static_cast<std::size_t>(g) * static_cast<std::size_t>(columns);
            for (int j = 0; j < columns; ++j)
                sum[j] += static_cast<double>(row[j]);
            pieceCounts[g] += 1.0;
        }
    });
    std::fill(sums, sums + width, 0.0);
    std::fill(counts, counts + k, 0.0);
    for (long long p = 0; p < std::max(pieces, 1LL); ++p) {
        for (std::size_t c = 0; c < width; ++c)
            sums[c] += partialSums[static_cast<std::size_t>(p) * width + c];
        for (int g = 0; g < k; ++g)
            counts[g] += partialCounts[static_cast<std::size_t>(p) * static_cast<std::size_t>(k) + static_cast<std::size_t>(g)];
    }
}

} // namespace

void SommesParGroupe(double* sums, double* counts, int k, const std::int32_t* groupOfRow, int rows,
                     const double* table, int stride, int columns) {
    SumByGroup(sums, counts, k, groupOfRow, rows, table, stride, columns);
}

void SommesParGroupe(double* sums, double* counts, int k, const std::int32_t* groupOfRow, int rows,
                     const std::uint8_t* table, int stride, int columns) {
    SumByGroup(sums, counts, k, groupOfRow, rows, table, stride, columns);
}

void ParPieces(long long count, long long pieceSize, const std::function<void(long long, long long)>& work) {
    if (count <= 0)
        return;
    // pieceSize must be positive, since it divides here.
    const long long pieces = (count + pieceSize - 1) / pieceSize;
    // A single piece runs on the calling thread, with no hand-off to the pool.
    if (pieces == 1) {
        work(0, count);
        return;
    }
    WorkerPool::Shared().Run(static_cast<int>(pieces), [&](int piece) {
        const long long first = static_cast<long long>(piece) * pieceSize;
        // The last piece is clipped to count: with 70000 rows, piece 2 runs 65536 .. 70000.
        work(first, std::min(count, first + pieceSize));
    });
}

void SommeLignes(double* out, const std::vector<std::int32_t>& rows, const double* table, int stride, int columns) {
    Sum(out, rows, table, stride, columns);
}

void SommeLignes(double* out, const std::vector<std::int32_t>& rows, const std::uint8_t* table, int stride,
                 int columns) {
    Sum(out, rows, table, stride, columns);
}
