/*
 * Builds the lexical contingency tables of an open question against the categories of a closed
 * one, turns them into specificity test values and per-category ranks, and assembles the count
 * tables for the dictionary and the segment inventory. Each table builder first reads the category
 * codes through LireCategories, then walks the corpus, a flat sequence of entry indices in which
 * kFinReponse closes each answer, so that the running answer number indexes the rows of the codes.
 * Count tables have M + 1 columns and one extra row: the last column holds row margins and the
 * last row holds column totals. CalculerSpecificites or CalculerSpecificitesSegments read such a
 * table, and Classer ranks their values per category.
 */
#include "openanswers/OuvCorpus.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/Ligne.h"
#include "app/MatriceCodes.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "openanswers/CorpusPlaces.h"
#include "tabulation/Tableau.h"

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// The category of each answer from the first column of the codes: beyond the last row the last
// category stays; -5 (no category) where there is none at all.
class Categories {
public:
    // The codes are held by reference, so the matrix must outlive this object; only column 0 of
    // each row is read.
    Categories(const CMatriceCodes& codes, int M) : m_codes(codes), m_modalities(M) {}
    // The category of answer k, or -1 when it counts nowhere.
    int Of(std::size_t k) const {
        const int rows = m_codes.GetNbLignes();
        if (rows == 0 || m_codes.GetNbColonnes() == 0)
            return -1;
        // With 3 rows, answers 0, 1 and 2 read their own row, and answers 3 onwards all read row
        // 2.
        const int row = k < Index(rows) ? static_cast<int>(k) : rows - 1;
        const int code = m_codes.GetAt(row, 0);
        // A code outside 0..M-1 gives -1, so that answer is left out of every count.
        return code >= 0 && code < m_modalities ? code : -1;
    }

private:
    const CMatriceCodes& m_codes;
    int m_modalities;
};

// z of a proportion x / n against p: (x / n - p) / sqrt(p (1 - p) / n); 0 where n or the
// variance is not strictly positive.
double TestValue(double x, double n, double p) {
    if (!(n > 0.0))
        return 0.0;
    const double variance = p * (1.0 - p) / n;
    if (!(variance > 0.0))
        return 0.0;
    return (x / n - p) / std::sqrt(variance);
}

std::vector<double> TestValues(std::span<const std::int32_t> table, int rows, int M,
                               const std::vector<double>& columnTotals, double N) {
    const std::size_t width = Index(M) + 1;
    std::vector<double> values(Index(rows) * Index(M), 0.0);
    for (int i = 0; i < rows; ++i) {
        const double p = N > 0.0 ? table[Index(i) * width + Index(M)] / N : 0.0;
        for (int j = 0; j < M; ++j)
            values[Index(i) * Index(M) + Index(j)] = TestValue(table[Index(i) * width + Index(j)], columnTotals[Index(j)], p);
    }
    return values;
}

} // namespace

// Reads the closed answers of the explained question at the open question's level; the rows of
// codes are then indexed by answer number, and on failure the reason goes to m_error.
bool COuvCorpus::LireCategories(CQuestionEtendue& explained, CMatriceCodes& codes) {
    CDataAccess access(m_survey, true);
    if (!access.LireReponsesFermeesNiveau(explained, m_question.level, codes)) {
        m_error = Message::Text(access.GetErrorText());
        return false;
    }
    return true;
}

std::optional<std::vector<std::int32_t>> COuvCorpus::ConstruireTableLexicale(bool lemmatise, CQuestionEtendue& explained,
                                                                             int& M) {
    CMatriceCodes codes;
    if (!LireCategories(explained, codes))
        return std::nullopt;
    M = explained.GetNbreModalite();
    const int E = GetNbreFormes();
    const std::size_t width = Index(M) + 1;
    // E rows of forms plus a total row, each with M counts and a margin.
    std::vector<std::int32_t> table((Index(E) + 1) * width, 0);
    const Categories categories(codes, M);
    std::size_t answer = 0;
    // The first answer's category is taken before any separator, and each kFinReponse moves to the
    // next answer, so the tokens of answer k count in the category of row k.
    int category = categories.Of(0);
    for (const std::uint32_t value : m_corpus) {
        if (value == kFinReponse) {
            category = categories.Of(++answer);
            continue;
        }
        // Tokens of an answer without a category, or with an index of E or more, are dropped.
        if (category >= 0 && value < Index(E))
            ++table[value * width + Index(category)];
    }
    // Margins and totals are summed over the plain forms only, before lemmas are merged: a lemma
    // row then gets its margin from its forms, and the total row does not count the same tokens
    // twice.
    for (int i = 0; i < m_plainForms; ++i) {
        for (int j = 0; j < M; ++j) {
            const std::int32_t count = table[Index(i) * width + Index(j)];
            table[Index(i) * width + Index(M)] += count;
            table[Index(E) * width + Index(j)] += count;
            table[Index(E) * width + Index(M)] += count;
        }
    }
    // Each valid lemma adds the full rows of its forms, margin included, and zeroes them; a form
    // listed by two lemmas goes to the first, since the second then finds its row empty. The total
    // row is not changed.
    if (lemmatise) {
        for (int l = m_plainForms; l < E; ++l) {
            const auto* lemma = dynamic_cast<const CFormeLemmatisee*>(m_entries[Index(l)].get());
            if (lemma == nullptr || lemma->valid != 1)
                continue;
            for (const std::int32_t g : lemma->Formes()) {
                for (std::size_t column = 0; column < width; ++column) {
                    table[Index(l) * width + column] += table[Index(g) * width + column];
                    table[Index(g) * width + column] = 0;
                }
            }
        }
    }
    return table;
}

std::optional<std::vector<std::int32_t>> COuvCorpus::ConstruireTableLexicaleSegments(CQuestionEtendue& explained, int& M) {
    CMatriceCodes codes;
    if (!LireCategories(explained, codes))
        return std::nullopt;
    M = explained.GetNbreModalite();
    const int S = GetNbreSegments();
    const std::size_t width = Index(M) + 1;
    // Segment rows hold segment counts, while the last row holds the token counts of each
    // category.
    std::vector<std::int32_t> table((Index(S) + 1) * width, 0);
    const Categories categories(codes, M);
    // Each segment lists the answer of every place of its sequence (the search finds them all and
    // the Sgm file keeps them): its row is counted from that list, never by looking for the
    // sequence in the corpus again, which costs the frequency of its first form per segment.
    for (int s = 0; s < S; ++s) {
        const auto row = table.begin() + static_cast<std::ptrdiff_t>(Index(s) * width);
        for (const std::uint32_t answer : m_segments[Index(s)]->Occurrences()) {
            if (const int category = categories.Of(answer); category >= 0) {
                ++row[category];
                ++row[M];
            }
        }
    }
    // The total row counts every token of each answer that has a category, so segments are tested
    // against the token distribution of the corpus.
    std::size_t answer = 0;
    int category = categories.Of(0);
    for (const std::uint32_t value : m_corpus) {
        if (value == kFinReponse) {
            category = categories.Of(++answer);
        } else if (category >= 0) {
            ++table[Index(S) * width + Index(category)];
            ++table[Index(S) * width + Index(M)];
        }
    }
    return table;
}

std::optional<std::vector<double>> COuvCorpus::ConstruireTableLexicaleCorrespondance(const std::vector<int>& entries,
                                                                                    CQuestionEtendue& explained, int& M) {
    CMatriceCodes codes;
    if (!LireCategories(explained, codes))
        return std::nullopt;
    M = explained.GetNbreModalite();
    // One row per requested entry and M columns, with no margin column or total row; an entry that
    // DonnerForme does not find keeps a row of zeros, so the rows stay aligned with entries.
    std::vector<double> table(entries.size() * Index(M), 0.0);
    const Categories categories(codes, M);
    const CorpusPlaces places(m_corpus, m_plainForms);
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const CForme* entry = DonnerForme(entries[row]);
        if (entry == nullptr)
            continue;
        // A lemmatised entry counts through each of its forms; any other entry counts as itself.
        std::vector<std::int32_t> forms;
        if (dynamic_cast<const CFormeLemmatisee*>(entry) != nullptr)
            entry->DonnerFormes(forms);
        else
            forms.assign(1, entries[row]);
        // Each answer that places reports for a form adds 1 in that answer's category.
        for (const std::int32_t form : forms)
            for (const std::uint32_t answer : places.Answers(form))
                if (const int category = categories.Of(answer); category >= 0)
                    table[row * Index(M) + Index(category)] += 1.0;
    }
    return table;
}

std::vector<double> COuvCorpus::CalculerSpecificites(std::span<const std::int32_t> table, int M) const {
    const std::size_t width = Index(M) + 1;
    // The row count comes from the table size, so the table must be (E + 1) by (M + 1), as
    // ConstruireTableLexicale builds it; the total row itself is not read here.
    const int E = static_cast<int>(table.size() / width) - 1;
    std::vector<double> totals(Index(M), 0.0);
    double N = 0.0;
    // Column totals are recomputed from the form rows, and N is their sum; rows zeroed by
    // lemmatisation add nothing.
    for (int j = 0; j < M; ++j) {
        for (int i = 0; i < E; ++i)
            totals[Index(j)] += table[Index(i) * width + Index(j)];
        N += totals[Index(j)];
    }
    return TestValues(table, E, M, totals, N);
}

std::vector<double> COuvCorpus::CalculerSpecificitesSegments(std::span<const std::int32_t> table, int M) const {
    const std::size_t width = Index(M) + 1;
    const int S = static_cast<int>(table.size() / width) - 1;
    std::vector<double> totals(Index(M), 0.0);
    // Segments take their column totals and N from the token total row, not from the segment rows.
    for (int j = 0; j < M; ++j)
        totals[Index(j)] = table[Index(S) * width + Index(j)];
    return TestValues(table, S, M, totals, table[Index(S) * width + Index(M)]);
}

// For each category j, rows are ranked by decreasing value from 0, and ties share the rank of the
// first of them while the next rank skips past them: values 3.1, 2.0 and 3.1 give ranks 0, 2 and
// 0. Every ranked value is overwritten with kDone, so values is consumed. Ranks are laid out like
// values.
std::vector<int> COuvCorpus::Classer(std::vector<double>& values, int rows, int M) {
    constexpr double kDone = -1e8;
    std::vector<int> ranks(values.size(), 0);
    std::vector<int> order(Index(rows));
    for (int j = 0; j < M; ++j) {
        for (int i = 0; i < rows; ++i)
            order[Index(i)] = i;
        const auto value = [&](int i) -> double& { return values[Index(i) * Index(M) + Index(j)]; };
        // The stable sort keeps equal values in row order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return value(a) > value(b); });
        int rank = 0;
        for (std::size_t k = 0; k < order.size();) {
            const double best = value(order[k]);
            // A column's ranking stops at the first value not above kDone, NaN included.
            if (!(best > kDone))
                break;
            std::size_t end = k;
            while (end < order.size() && value(order[end]) == best)
                ++end;
            for (std::size_t t = k; t < end; ++t) {
                ranks[Index(order[t]) * Index(M) + Index(j)] = rank;
                value(order[t]) = kDone;
            }
            rank += static_cast<int>(end - k);
            k = end;
        }
    }
    return ranks;
}

// ---- Tables of the dispatcher ----------------------------------------------------------------

namespace {

// Builds a one-column table of frequencies, with one row per item labelled by its text in the
// given order, and the number of answers as its base.
std::unique_ptr<CTableau> CountTable(const std::vector<CForme*>& items, int titleId, const std::string& caption,
                                     double answers) {
    const auto rows = static_cast<std::int32_t>(items.size());
    auto table = std::make_unique<CTableau>(1, 1, rows, 1, CTableauBase::kMarqueParColonne);
    table->title = StringTable::Format(Message(titleId, {caption}));
    const CLigne column(StringTable::Text(StringTable::kEffectif));
    table->SetLibelleColonne(0, 0, &column);
    table->SetMarque(0, CTableauBase::kMarqueEffectif);
    table->base = answers;
    for (std::int32_t row = 0; row < rows; ++row) {
        const CLigne label(items[Index(row)]->text);
        table->SetLibelleLigne(0, row, &label);
        table->SetValeur(row, 0, items[Index(row)]->frequency);
    }
    return table;
}

} // namespace

std::unique_ptr<CTableau> COuvCorpus::ConstruireTableauDictionnaire(int minimumFrequency, bool withStopWords,
                                                                    int sortKey) {
    // Stop words that cannot be told apart cannot be left out: a table with them would be taken
    // for one without.
    if (!withStopWords && m_stopWordsError.id != 0) {
        m_error = m_stopWordsError;
        return nullptr;
    }
    std::vector<CForme*> items;
    // Only entries with valid equal to 1 and at least the minimum frequency are listed, and stop
    // words only when they are asked for.
    for (const auto& entry : m_entries)
        if (entry->valid == 1 && entry->frequency >= minimumFrequency && (withStopWords || entry->stopWord == 0))
            items.push_back(entry.get());
    Trier(items, sortKey);
    return CountTable(items, StringTable::kDictionnaireDe, m_question.GetCaption(), m_answerCount);
}

std::unique_ptr<CTableau> COuvCorpus::ConstruireTableauSegments(int minimumFrequency, int sortKey) {
    std::vector<CForme*> items;
    for (const int s : SegmentsListes(minimumFrequency, sortKey))
        items.push_back(m_segments[Index(s)].get());
    return CountTable(items, StringTable::kInventaireSegmentsDe, m_question.GetCaption(), m_answerCount);
}

std::vector<int> COuvCorpus::SegmentsListes(int minimumFrequency, int sortKey) const {
    std::vector<int> listed;
    for (int s = 0; s < GetNbreSegments(); ++s)
        if (m_segments[Index(s)]->frequency >= minimumFrequency)
            listed.push_back(s);
    // The stable sort keeps segments that Avant does not order in index order.
    std::stable_sort(listed.begin(), listed.end(), [&](int a, int b) {
        return Avant(*m_segments[Index(a)], *m_segments[Index(b)], sortKey);
    });
    return listed;
}
