#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CEnquete;
class CMatriceCodes;
class CQuestionEtendue;
class CVecteurPoids;

// What the counting kernels of one request borrowed from the survey's caches, kept until the
// request ends: the weight vector of every sample counted on, and the answers of the questions
// read. A table of many blocks (a crossed profile, an advanced table, the search for significant
// tables) then reads each question and builds each weight vector once, where the survey's caches,
// of a few slots, would have it read again at every block, and the plain vector of ones (which
// the weight cache never keeps) built again at every block.
//
// The crosses counted by a row question's crossing with several columns are kept too, until the
// next such crossing: the search for significant tables computes the table of every pair it lists
// right after the row's crossing counted it, and the table then takes the same matrix instead of
// counting the pair again.
//
// The answers kept are bounded by kAnswerBytes: past it, the least recently used answers that no
// kernel is using are given back. Answers in use are pinned (PinAnswers, Keep...) until Unpin.
// Everything is given back to the survey's caches when the holdings end; the caches must outlive
// them (one request, inside the opened survey).
class RequestHoldings {
public:
    static constexpr std::size_t kAnswerBytes = std::size_t{256} << 20;

    // Answers kept past `answerBytes` (kAnswerBytes but in tests) are given back when unused.
    explicit RequestHoldings(CEnquete& survey, std::size_t answerBytes = kAnswerBytes);
    ~RequestHoldings();
    RequestHoldings(const RequestHoldings&) = delete;
    RequestHoldings& operator=(const RequestHoldings&) = delete;

    const CEnquete& Survey() const { return m_survey; }

    // ---- Weights, borrowed from the survey's weight cache ----
    // The vector kept for the sample, null when none.
    CVecteurPoids* Weights(int level, std::int32_t studyField, std::int32_t weighting) const;
    void KeepWeights(int level, std::int32_t studyField, std::int32_t weighting, CVecteurPoids* weights);
    bool HoldsWeights(const CVecteurPoids* weights) const;

    // ---- Closed answers of a question carried to a level ----
    // The answers kept, pinned; null when none are kept.
    const CMatriceCodes* PinAnswers(const CQuestionEtendue& question, int level);
    // Keeps answers borrowed from the survey's closed-answer cache, or owned (carried to another
    // level), and answers them pinned.
    const CMatriceCodes& KeepBorrowed(const CQuestionEtendue& question, int level, const CMatriceCodes* borrowed);
    const CMatriceCodes& KeepOwned(const CQuestionEtendue& question, int level, std::unique_ptr<CMatriceCodes> owned);
    // Ends one use of pinned answers; past the bound, answers no one uses are given back.
    void Unpin(const CMatriceCodes& answers);
    // Gives back now the answers of the question at the level, unless a kernel is using them: the
    // request will not read them again soon, and their memory serves the next question read.
    void GiveBackNow(const CQuestionEtendue& question, int level);
    // The bytes of the answers kept now.
    std::size_t AnswerBytes() const { return m_answerBytes; }

    // ---- Crosses counted ----
    // A pair of questions counted on a sample, with the modalities of each side it kept (the
    // matrix depends on them alone, not on the lines they go to).
    struct CrossKey {
        const CQuestionEtendue* rows = nullptr;
        const CQuestionEtendue* columns = nullptr;
        int level = 0;
        std::int32_t studyField = -1;
        std::int32_t weighting = -1;
        std::vector<bool> rowKept;
        std::vector<bool> columnKept;
        bool operator==(const CrossKey&) const = default;
    };
    // The matrix counted for the key, null when none is kept.
    const std::vector<double>* Cross(const CrossKey& key) const;
    // Keeps the matrices of one crossing, in place of those kept before.
    void KeepCrosses(std::vector<std::pair<CrossKey, std::vector<double>>> crosses);

private:
    struct HeldWeights {
        int level;
        std::int32_t studyField;
        std::int32_t weighting;
        CVecteurPoids* weights;
    };
    struct HeldAnswers {
        const CQuestionEtendue* question;
        int level;
        const CMatriceCodes* borrowed; // given back to the cache, or
        std::unique_ptr<CMatriceCodes> owned;
        std::size_t bytes;
        int pins;
        std::uint64_t lastUse;
        const CMatriceCodes& Matrix() const;
    };

    const CMatriceCodes& Keep(HeldAnswers held);
    void GiveBack(HeldAnswers& held);
    void Erase(std::vector<HeldAnswers>::iterator held);
    void KeepWithinBound();

    CEnquete& m_survey;
    const std::size_t m_bound;
    std::vector<HeldWeights> m_weights;
    std::vector<HeldAnswers> m_answers;
    std::vector<std::pair<CrossKey, std::vector<double>>> m_crosses;
    std::size_t m_answerBytes = 0;
    std::uint64_t m_uses = 0;
};
