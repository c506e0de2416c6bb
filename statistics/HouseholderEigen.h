#pragma once

#include <vector>

#include "app/ProgressSlice.h"
#include "statistics/NumericKernels.h"

// The eigenvalues of a large dense symmetric matrix, and the eigenvectors of the largest ones on
// demand. The Jacobi solver needs sweep after sweep of rotations over a dense matrix; here the
// matrix is reduced once to a tridiagonal one by Householder reflections (about 4/3 n³
// operations), whose eigenvalues implicit QL iterations find in n² operations. The reduction
// works on the lower triangle by panels of columns, as LAPACK's blocked reduction does: each
// column's reflection needs one product of the trailing matrix with a vector, but the trailing
// matrix is rewritten once per panel instead of once per column, in blocks that stay in the
// processor's cache. The products and updates are shared out to the worker pool. An eigenvector
// is found by inverse iteration on the tridiagonal matrix (in n operations; within a cluster of
// close eigenvalues each is made orthogonal to the ones before it) and taken back through the
// reflections (in n² operations).
//
// The figures do not depend on the number of threads: the pieces a product is cut into depend on
// the order alone, and their sums are added in piece order; each entry of an update is made by
// one thread, its terms in panel order.
class HouseholderEigen {
public:
    // Reduces the symmetric matrix of order n (row-major, both triangles) and finds its
    // eigenvalues. Reports the reduction's progress to the slice and stops, with Annule(), when
    // the analyst asks. A matrix holding NaN or an infinity is refused; iterations that do not
    // converge within their cap stop with NoConvergence.
    EigenStatus Decomposer(std::vector<double> matrix, int n, const ProgressSlice& progression = {});
    bool Annule() const { return m_annule; }

    // The n eigenvalues, decreasing.
    const std::vector<double>& ValeursPropres() const { return m_valeurs; }
    // The unit eigenvectors of the first `count` eigenvalues (at most n): column k of an
    // n × count row-major matrix for eigenvalue k. Vectors of equal or close eigenvalues are
    // orthogonal; the sign of each is the computation's.
    std::vector<double> VecteursPropres(int count) const;

private:
    // Inverse iteration on the tridiagonal matrix for eigenvalue k, orthogonal to the vectors of
    // the eigenvalues of its cluster already found (columns first .. k - 1 of `found`).
    std::vector<double> VecteurTridiagonal(int k, int first, const std::vector<std::vector<double>>& found) const;
    // z := Q z, Q the product of the reflections.
    void Reflechir(std::vector<double>& z) const;

    int m_n = 0;
    std::vector<double> m_reduite;       // row k right of its diagonal: the vector of reflection k (from 1)
    std::vector<double> m_beta;          // the factor of each reflection (0: none)
    std::vector<double> m_diagonale;     // the tridiagonal matrix
    std::vector<double> m_sousDiagonale; // entry i couples i and i + 1
    std::vector<double> m_valeurs;
    bool m_annule = false;
};
