#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OpenAnswersFixture.h"
#include "app/MatriceCodes.h"
#include "openanswers/ReponsesCaracteristiques.h"

// The lexical table of the segments and the characteristic answers of random corpora, against a
// plain reading of the same answers written here: each segment looked for at every word of every
// answer, each answer's distance summed over every entry, each rank counted.

namespace {

using Table = std::vector<std::int32_t>;
using R = ReponsesCaracteristiques;

// GROUPE has the categories Un, Deux, Trois; an interview that did not answer it is read in its
// fourth modality, "not asked" (see LexicalTablesTest.TableOfFormsByCategory).
constexpr int kNotAsked = 3;

// Random answers over a few words, each interview in no category, one or two.
struct RandomSurvey {
    std::vector<std::vector<std::string>> words;
    std::vector<std::vector<int>> categories; // 0-based, the first one first

    // The codes of GROUPE as the study reads them: the categories, or "not asked" alone.
    std::vector<int> Codes(std::size_t k) const {
        return categories[k].empty() ? std::vector<int>{kNotAsked} : categories[k];
    }

    // The lines of the records: key, answer, the two columns of GROUPE (1-based).
    std::string Records() const {
        std::string text;
        for (std::size_t k = 0; k < words.size(); ++k) {
            std::string answer;
            for (const std::string& word : words[k])
                answer += (answer.empty() ? "" : (k % 3 == 0 ? ", " : " ")) + word;
            text += std::to_string(k + 1) + ",\"" + answer + "\"";
            for (std::size_t c = 0; c < 2; ++c)
                text += "," + (c < categories[k].size() ? std::to_string(categories[k][c] + 1) : std::string());
            text += "\n";
        }
        return text;
    }
};

// Short answers over two, three or five words; every fifth trial one or two long answers among
// them, whose segments overlap and nest. Every survey also holds a word repeated four times (its
// segments overlap themselves) and an empty answer.
RandomSurvey Draw(std::mt19937& random, int trial) {
    static const std::vector<std::string> kVocabulary = {"a", "b", "c", "d", "e"};
    const std::size_t used = trial % 3 == 0 ? 2 : trial % 3 == 1 ? 3 : 5;
    RandomSurvey survey;
    const std::size_t answers = 4 + random() % 12;
    for (std::size_t k = 0; k < answers; ++k) {
        const bool longAnswer = trial % 5 == 4 && k < 2;
        std::vector<std::string> words;
        for (std::uint32_t w = longAnswer ? 30 + random() % 30 : random() % 8; w > 0; --w)
            words.push_back(kVocabulary[random() % used]);
        std::vector<int> categories;
        const std::uint32_t count = random() % 4 == 0 ? 0 : random() % 3 == 0 ? 2 : 1;
        const int first = static_cast<int>(random() % 3);
        if (count >= 1)
            categories.push_back(first);
        if (count == 2)
            categories.push_back((first + 1 + static_cast<int>(random() % 2)) % 3);
        survey.words.push_back(words);
        survey.categories.push_back(categories);
    }
    survey.words.push_back({"a", "a", "a", "a"});
    survey.categories.push_back({0});
    survey.words.push_back({});
    survey.categories.push_back({1});
    return survey;
}

// Each segment counted at every word of every answer where its forms follow one another, in the
// column of the answer's first code; then the tokens of each column.
Table SegmentTableByScan(const COuvCorpus& corpus, const RandomSurvey& survey,
                         const std::vector<std::vector<std::int32_t>>& forms, int M) {
    const auto width = static_cast<std::size_t>(M) + 1;
    const auto S = static_cast<std::size_t>(corpus.GetNbreSegments());
    Table table((S + 1) * width, 0);
    const auto add = [&](std::size_t row, std::size_t k, std::int32_t count) {
        table[row * width + static_cast<std::size_t>(survey.Codes(k)[0])] += count;
        table[row * width + static_cast<std::size_t>(M)] += count;
    };
    for (std::size_t s = 0; s < S; ++s) {
        const std::vector<std::int32_t>& sequence = corpus.DonnerSegment(static_cast<int>(s))->Sequence();
        for (std::size_t k = 0; k < forms.size(); ++k)
            for (std::size_t p = 0; p + sequence.size() <= forms[k].size(); ++p)
                if (std::equal(sequence.begin(), sequence.end(), forms[k].begin() + static_cast<std::ptrdiff_t>(p)))
                    add(s, k, 1);
    }
    for (std::size_t k = 0; k < forms.size(); ++k)
        add(S, k, static_cast<std::int32_t>(forms[k].size()));
    return table;
}

// What the characteristic answers are computed from, counted from the answers' entries: the
// count of each entry in each column of the first code, and the whole corpus's tokens.
struct Counts {
    int E;
    int M;
    std::vector<std::vector<long double>> cells; // E x M
    std::vector<long double> columns;            // M
    std::vector<long double> margins;            // E
    long double tokens = 0;

    Counts(const RandomSurvey& survey, const std::vector<std::vector<std::int32_t>>& entries, int rows, int categories)
        : E(rows), M(categories), cells(static_cast<std::size_t>(rows), std::vector<long double>(static_cast<std::size_t>(categories), 0)),
          columns(static_cast<std::size_t>(categories), 0), margins(static_cast<std::size_t>(rows), 0) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto j = static_cast<std::size_t>(survey.Codes(k)[0]);
            for (const std::int32_t e : entries[k]) {
                cells[static_cast<std::size_t>(e)][j] += 1;
                columns[j] += 1;
                margins[static_cast<std::size_t>(e)] += 1;
                tokens += 1;
            }
        }
    }
    // The test value of entry e in column j, as a proportion test of its share of the column.
    long double Z(std::size_t e, std::size_t j) const {
        long double N = 0;
        for (const long double c : columns)
            N += c;
        const long double p = N > 0 ? margins[e] / N : 0;
        const long double variance = columns[j] > 0 ? p * (1 - p) / columns[j] : 0;
        return variance > 0 ? (cells[e][j] / columns[j] - p) / std::sqrt(variance) : 0;
    }
};

struct Scored {
    long double score;
    std::uint32_t answer;
};

// For each category, every answer of a token scored in each of its categories.
std::vector<std::vector<Scored>> ScoresByReference(const RandomSurvey& survey,
                                                   const std::vector<std::vector<std::int32_t>>& entries,
                                                   const Counts& counts, R::Methode method) {
    std::vector<std::vector<Scored>> scored(static_cast<std::size_t>(counts.M));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto n = static_cast<long double>(entries[k].size());
        if (entries[k].empty())
            continue;
        for (const int category : survey.Codes(k)) {
            const auto j = static_cast<std::size_t>(category);
            long double score = 0;
            if (method == R::kLongues) {
                if (!(counts.columns[j] > 0))
                    continue;
                for (std::size_t e = 0; e < static_cast<std::size_t>(counts.E); ++e) {
                    if (!(counts.margins[e] > 0))
                        continue;
                    const auto x = static_cast<long double>(
                        std::count(entries[k].begin(), entries[k].end(), static_cast<std::int32_t>(e)));
                    const long double d = x / n - counts.cells[e][j] / counts.columns[j];
                    score += d * d / counts.margins[e];
                }
                score *= counts.tokens;
            } else {
                // The rank of an entry: how many entries have a clearly larger test value.
                for (const std::int32_t held : entries[k]) {
                    const long double z = counts.Z(static_cast<std::size_t>(held), j);
                    for (std::size_t e = 0; e < static_cast<std::size_t>(counts.E); ++e)
                        score += counts.Z(e, j) > z + 1e-12L ? 1 : 0;
                }
                score /= n;
            }
            scored[j].push_back(Scored{score, static_cast<std::uint32_t>(k)});
        }
    }
    return scored;
}

std::vector<std::int32_t> Sorted(std::vector<std::int32_t> entries) {
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The listed answers are the `count` smallest scores: each score the reference's for its answer,
// ascending, equal scores by answer, none left out that scores clearly less than the last
// listed. Two answers of the same entries, in any order, score the same to the last bit.
void ExpectSmallestScores(const std::vector<R::Reponse>& listed, const std::vector<Scored>& reference, int count,
                          const std::vector<std::vector<std::int32_t>>& entries, const std::string& where) {
    const auto tolerance = [](long double x) { return 1e-12L * std::max<long double>(1, std::fabs(x)); };
    const auto scoreOf = [&](std::uint32_t answer) {
        return std::find_if(reference.begin(), reference.end(), [&](const Scored& s) { return s.answer == answer; });
    };
    ASSERT_EQ(listed.size(), std::min(static_cast<std::size_t>(count), reference.size())) << where;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const auto expected = scoreOf(listed[k].answer);
        ASSERT_NE(expected, reference.end()) << where << ": answer " << listed[k].answer << " not scored";
        EXPECT_NEAR(static_cast<long double>(listed[k].score), expected->score, tolerance(expected->score))
            << where << ": answer " << listed[k].answer;
        if (k > 0) {
            EXPECT_TRUE(listed[k - 1].score < listed[k].score ||
                        (listed[k - 1].score == listed[k].score && listed[k - 1].answer < listed[k].answer))
                << where << ": position " << k;
        }
        for (std::size_t t = 0; t < k; ++t) {
            if (Sorted(entries[listed[t].answer]) == Sorted(entries[listed[k].answer])) {
                EXPECT_EQ(listed[t].score, listed[k].score) << where << ": answers " << listed[t].answer << " and "
                                                            << listed[k].answer;
            }
        }
    }
    if (listed.empty())
        return;
    const long double last = listed.back().score;
    for (const Scored& s : reference) {
        if (s.score < last - tolerance(last)) {
            EXPECT_NE(std::find_if(listed.begin(), listed.end(), [&](const R::Reponse& r) { return r.answer == s.answer; }),
                      listed.end())
                << where << ": answer " << s.answer << " left out";
        }
    }
}

class CategoryTablesOfRandomCorporaTest : public OpenAnswersTest {
protected:
    // The survey written and opened in place of the previous one, and its engine.
    std::unique_ptr<COuvCorpus> Open(const RandomSurvey& survey) {
        context.FermerEtude();
        OpenFixture((Header(true) + survey.Records() + "end\n").c_str(), "aleatoire");
        return Corpus();
    }
    // Each answer's words as the indexes of their forms.
    std::vector<std::vector<std::int32_t>> Forms(const COuvCorpus& corpus, const RandomSurvey& survey) {
        std::vector<std::vector<std::int32_t>> forms;
        for (const auto& words : survey.words) {
            forms.emplace_back();
            for (const std::string& word : words) {
                int index = -1;
                EXPECT_TRUE(corpus.ChercherForme(word, index)) << word;
                forms.back().push_back(index);
            }
        }
        return forms;
    }
};

TEST_F(CategoryTablesOfRandomCorporaTest, SegmentTableCountsEveryPlaceOfEachSegment) {
    std::mt19937 random(20260314);
    for (int trial = 0; trial < 40; ++trial) {
        const RandomSurvey survey = Draw(random, trial);
        auto corpus = Open(survey);
        ASSERT_TRUE(corpus->ChargerSegments());
        int M = 0;
        const auto table = corpus->ConstruireTableLexicaleSegments(Named("GROUPE"), M);
        ASSERT_TRUE(table.has_value());
        ASSERT_EQ(M, 4);
        const Table expected = SegmentTableByScan(*corpus, survey, Forms(*corpus, survey), M);
        EXPECT_EQ(*table, expected) << "trial " << trial;
        // The same segments read back from their file.
        auto again = Corpus();
        ASSERT_TRUE(again->ChargerFichierSegments()) << "trial " << trial;
        const auto read = again->ConstruireTableLexicaleSegments(Named("GROUPE"), M);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, expected) << "trial " << trial;
    }
}

// Raw and, in every other trial, lemmatised with a lemma of the forms a and b.
TEST_F(CategoryTablesOfRandomCorporaTest, CharacteristicAnswersAreTheClosestOfEachCategory) {
    std::mt19937 random(20260315);
    for (int trial = 0; trial < 40; ++trial) {
        const RandomSurvey survey = Draw(random, trial);
        auto corpus = Open(survey);
        const std::vector<std::vector<std::int32_t>> forms = Forms(*corpus, survey);
        std::vector<std::vector<std::int32_t>> lemmatised = forms;
        int a = -1;
        int b = -1;
        if (trial % 2 == 1 && corpus->ChercherForme("a", a) && corpus->ChercherForme("b", b)) {
            const int lemma = corpus->CreerLemme({a, b});
            ASSERT_GE(lemma, 0);
            for (auto& answer : lemmatised)
                for (std::int32_t& entry : answer)
                    if (entry == a || entry == b)
                        entry = lemma;
        }
        CMatriceCodes codes;
        ASSERT_TRUE(corpus->LireCategories(Named("GROUPE"), codes));
        for (const bool lemmatise : {false, true}) {
            int M = 0;
            const auto table = corpus->ConstruireTableLexicale(lemmatise, Named("GROUPE"), M);
            ASSERT_TRUE(table.has_value());
            const auto& entries = lemmatise ? lemmatised : forms;
            const std::vector<std::uint32_t> text =
                lemmatise ? corpus->CorpusLemmatise()
                          : std::vector<std::uint32_t>(corpus->DonnerCorpus().begin(), corpus->DonnerCorpus().end());
            std::vector<double> values = corpus->CalculerSpecificites(*table, M);
            const std::vector<int> ranks = COuvCorpus::Classer(values, corpus->GetNbreFormes(), M);
            const Counts counts(survey, entries, corpus->GetNbreFormes(), M);
            for (const R::Methode method : {R::kLongues, R::kCourtes}) {
                const auto reference = ScoresByReference(survey, entries, counts, method);
                for (const int count : {1, 3, 100}) {
                    const auto lists = R::Calculer(text, codes, *table, M, count, method, ranks);
                    ASSERT_EQ(lists.size(), static_cast<std::size_t>(M));
                    for (std::size_t j = 0; j < lists.size(); ++j)
                        ExpectSmallestScores(lists[j], reference[j], count, entries,
                                             "trial " + std::to_string(trial) + (lemmatise ? " lemmatised" : " raw") +
                                                 " method " + std::to_string(method) + " N " +
                                                 std::to_string(count) + " category " + std::to_string(j));
                }
            }
        }
    }
}

} // namespace
