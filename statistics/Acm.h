#pragma once

#include <cstdint>
#include <vector>

#include "app/Message.h"
#include "app/ProgressSlice.h"
#include "statistics/HouseholderEigen.h"
#include "statistics/ResultatsCorrespondances.h"

// Multiple correspondence analysis of a disjunctive 0/1 byte table: n active and n' illustrative
// interviews by p active and q illustrative modalities, row-major, active first. The table is
// borrowed for the engine's life.
//
// The trivial part is taken out of the matrix before it is diagonalised, so its eigenvalue is 0
// and sorts last; all p eigenvalues are reported. A modality nobody among the active interviews
// chose takes no part in the matrix.
//
// An interview holds few modalities among many, so the sums run over the ones of each row:
// the cost grows with the answers given, not with the table's width squared.
//
// The matrix diagonalised is the smaller of the two that carry the same non-zero eigenvalues: the
// p × p one of the modalities, or, when there are more active modalities than active interviews
// (a question of thousands of modalities), the one of the interviews that chose something, of
// their order; the modalities' axes are then taken from the interviews' ones. Its memory and its
// time are bounded by the smaller side of the table.
class CAcm {
public:
    CAcm(int n, int nIllustratifs, int p, int q, const std::uint8_t* tableau);

    // Calculer reports its progress into the slice given, every block of rows; when the analyst
    // cancels it fails with no message (EstAnnule).
    void SetProgression(ProgressSlice progression) { m_progression = progression; }
    bool EstAnnule() const { return m_annule; }

    bool Calculer();
    // At most p axes; false before a successful Calculer.
    bool DonnerResultats(int axes, ResultatsCorrespondances& resultats) const;

    const Message& GetErreur() const { return m_erreur; }
    // The p eigenvalues, decreasing (after Calculer).
    const std::vector<double>& ValeursPropres() const { return m_valeursPropres; }

private:
    // The columns among [first, last) holding a 1 in row i.
    void Ones(int i, int first, int last, std::vector<int>& out) const;
    // The two ways to the eigenvalues (and the eigenvectors of the modalities).
    bool CalculerParModalites();
    bool CalculerParInterviews();
    // The unit eigenvectors of the modalities on the first `axes` axes, p × axes row-major; 0 on
    // an axis without inertia when they come from the interviews' matrix.
    std::vector<double> VecteursAxes(int axes) const;

    int m_n;
    int m_nIllustratifs;
    int m_p;
    int m_q;
    const std::uint8_t* m_tableau; // borrowed
    bool m_calcule = false;
    std::vector<double> m_margesLignes;
    std::vector<double> m_margesColonnes;
    double m_total = 0.0;
    std::vector<double> m_valeursPropres; // p
    std::vector<double> m_v;              // p × p eigenvectors, by the modalities' matrix
    std::vector<int> m_lignesDiagonalisees; // by the interviews': the active rows holding a modality
    HouseholderEigen m_interviews;          // and their matrix
    bool m_parInterviews = false;
    Message m_erreur;
    ProgressSlice m_progression;
    bool m_annule = false;
};
