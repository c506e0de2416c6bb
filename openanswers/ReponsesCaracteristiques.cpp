#include "openanswers/ReponsesCaracteristiques.h"

#include <algorithm>

#include "app/MatriceCodes.h"
#include "openanswers/LexicalCacheFiles.h"

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

using Reponse = ReponsesCaracteristiques::Reponse;

// Inserts before the first pair whose score is strictly greater; the last pair drops out. The
// list is in ascending order of score.
void Insert(std::vector<Reponse>& list, std::vector<bool>& filled, Reponse candidate) {
    const auto place = std::upper_bound(list.begin(), list.end(), candidate.score,
                                        [](double score, const Reponse& r) { return score < r.score; });
    if (place == list.end())
        return;
    const auto at = static_cast<std::size_t>(place - list.begin());
    list.insert(place, candidate);
    list.pop_back();
    filled.insert(filled.begin() + static_cast<std::ptrdiff_t>(at), true);
    filled.pop_back();
}

// One entry of an answer and the number of its tokens.
struct Compte {
    std::uint32_t entry;
    int count;
};

// The chi-square distance of the answer's profile x / n to each category's profile T(i, j) / c_j,
// over every entry of non-zero margin m_i: tokens x sum (x_i / n - T(i, j) / c_j)^2 / m_i. An
// entry the answer does not hold adds (T(i, j) / c_j)^2 / m_i whatever the answer, so that part
// of the sum is made once per category; an answer adds, for each entry it holds, the difference
// its count makes, p (p - 2 s) / m_i with p = x_i / n and s = T(i, j) / c_j. The cost of an answer
// is the number of its distinct entries, not of the entries of the table.
//
// The sums are carried in extended precision and the answer's entries added in the order of
// their index, so that two answers of the same entries with the same counts have the same score
// to the last bit, whatever the order of their words: ties keep the earlier answer first.
class LongScores {
public:
    LongScores(std::span<const std::int32_t> table, int M, double tokens)
        : m_table(table), m_M(M), m_rows(static_cast<int>(table.size() / (Index(M) + 1)) - 1), m_tokens(tokens),
          m_absent(Index(M), 0.0L) {
        for (int j = 0; j < M; ++j) {
            if (!Scores(j))
                continue;
            const long double column = Cell(m_rows, j);
            for (int i = 0; i < m_rows; ++i) {
                const long double margin = Cell(i, m_M);
                if (margin > 0.0L) {
                    const long double share = Cell(i, j) / column;
                    m_absent[Index(j)] += share * share / margin;
                }
            }
        }
    }
    bool Scores(int j) const { return Cell(m_rows, j) > 0.0; }
    // `answer` holds the answer's distinct entries in ascending order, `n` its tokens.
    double Score(std::span<const Compte> answer, double n, int j) const {
        const long double column = Cell(m_rows, j);
        long double sum = m_absent[Index(j)];
        for (const Compte& held : answer) {
            const int i = static_cast<int>(held.entry);
            if (held.entry >= static_cast<std::uint32_t>(m_rows))
                break;
            const long double margin = Cell(i, m_M);
            if (!(margin > 0.0L))
                continue;
            const long double p = static_cast<long double>(held.count) / n;
            const long double share = Cell(i, j) / column;
            sum += p * (p - 2.0L * share) / margin;
        }
        return static_cast<double>(m_tokens * sum);
    }

private:
    double Cell(int i, int j) const { return m_table[Index(i) * (Index(m_M) + 1) + Index(j)]; }

    std::span<const std::int32_t> m_table;
    int m_M;
    int m_rows;
    double m_tokens;
    // For each category, the sum over every entry as if the answer held none.
    std::vector<long double> m_absent;
};

// The distinct entries of the tokens with their counts, in ascending order of entry.
void Compter(std::vector<std::uint32_t>& tokens, std::vector<Compte>& out) {
    std::sort(tokens.begin(), tokens.end());
    out.clear();
    for (const std::uint32_t token : tokens) {
        if (out.empty() || out.back().entry != token)
            out.push_back(Compte{token, 0});
        ++out.back().count;
    }
}

} // namespace

std::vector<std::vector<Reponse>> ReponsesCaracteristiques::Calculer(std::span<const std::uint32_t> corpus,
                                                                     const CMatriceCodes& codes,
                                                                     std::span<const std::int32_t> table, int M, int N,
                                                                     Methode method, std::span<const int> ranks) {
    std::vector<std::vector<Reponse>> lists(Index(std::max(M, 0)));
    if (N <= 0 || M <= 0)
        return lists;
    std::vector<std::vector<bool>> filled(lists.size(), std::vector<bool>(Index(N), false));
    for (auto& list : lists)
        list.assign(Index(N), Reponse{1e10, 0});
    const auto answers = static_cast<double>(std::count(corpus.begin(), corpus.end(), LexicalCacheFiles::kFinReponse));
    const LongScores longScores(table, M, static_cast<double>(corpus.size()) - answers);

    std::vector<std::uint32_t> tokens;
    std::vector<Compte> held;
    std::vector<bool> scored(Index(M), false);
    std::uint32_t answer = 0;
    for (const std::uint32_t value : corpus) {
        if (value != LexicalCacheFiles::kFinReponse) {
            tokens.push_back(value);
            continue;
        }
        if (!tokens.empty() && answer < static_cast<std::uint32_t>(codes.GetNbLignes())) {
            const double n = static_cast<double>(tokens.size());
            if (method == kLongues)
                Compter(tokens, held);
            std::fill(scored.begin(), scored.end(), false);
            for (int c = 0; c < codes.GetNbColonnes(); ++c) {
                const int j = codes.GetAt(static_cast<int>(answer), c);
                if (j < 0 || j >= M || scored[Index(j)])
                    continue;
                scored[Index(j)] = true;
                double score = 0.0;
                if (method == kLongues) {
                    if (!longScores.Scores(j))
                        continue;
                    score = longScores.Score(held, n, j);
                } else {
                    for (const std::uint32_t token : tokens) {
                        const std::size_t cell = Index(static_cast<int>(token)) * Index(M) + Index(j);
                        score += cell < ranks.size() ? ranks[cell] : 0;
                    }
                    score /= n;
                }
                Insert(lists[Index(j)], filled[Index(j)], Reponse{score, answer});
            }
        }
        tokens.clear();
        ++answer;
    }
    for (std::size_t j = 0; j < lists.size(); ++j) {
        std::vector<Reponse> kept;
        for (std::size_t k = 0; k < lists[j].size(); ++k)
            if (filled[j][k])
                kept.push_back(lists[j][k]);
        lists[j] = std::move(kept);
    }
    return lists;
}
