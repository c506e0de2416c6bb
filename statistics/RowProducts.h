#pragma once

// The cross products and X'y of a regression's rows, added row after row to sums that a chunk of
// rows owns: for each row i of rows first to last - 1, whose design row is 1 followed by the k
// values x0[i k] .. x0[i k + k - 1], and each column pair j <= l of the design,
//     cross[j (k + 1) + l] += x_ij * x_il      and      xy[j] += x_ij * y[i].
// Each sum takes its terms in row order, one multiplication and one addition each (never fused),
// so that it has the same bits on every processor; the lower triangle of `cross` is left as it is.
//
// A design of at most 16 columns, where the processor has AVX-512, keeps every sum in registers
// for the whole chunk: added in memory, each product paid a load and a store, and the triangle's
// short lines most of a vector's lanes.
void AddRowProducts(const double* x0, const double* y, int k, int first, int last, double* cross, double* xy);
