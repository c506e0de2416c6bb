/*
 * Keeps, for one request, weight vectors and closed-answer matrices taken from the survey's
 * caches, plus the matrices of the latest crossing. Answers are found by question address and
 * level. Each has a pin count that PinAnswers and the Keep calls raise and Unpin lowers, and a
 * stamp taken from a running use counter. Whenever the kept bytes pass the bound, the unpinned
 * entry with the oldest stamp is erased until the bytes fit or no unpinned entry is left. Borrowed
 * matrices go back to the closed-answer cache and owned ones are freed with their entry, while
 * weights go back to the weight cache only in the destructor.
 */
#include "tabulation/RequestHoldings.h"

#include <algorithm>
#include <utility>

#include "app/CacheDonnees.h"
#include "app/CacheDonnees3.h"
#include "app/Enquete.h"
#include "app/MatriceCodes.h"
#include "app/VecteurPoids.h"

namespace {

// Two bytes per code, with negative sizes counted as zero: 1000 lines by 50 columns gives 100000
// bytes.
std::size_t BytesOf(const CMatriceCodes& matrix) {
    return static_cast<std::size_t>(std::max(matrix.GetNbLignes(), 0)) *
           static_cast<std::size_t>(std::max(matrix.GetNbColonnes(), 0)) * sizeof(std::int16_t);
}

} // namespace

const CMatriceCodes& RequestHoldings::HeldAnswers::Matrix() const { return owned ? *owned : *borrowed; }

RequestHoldings::RequestHoldings(CEnquete& survey, std::size_t answerBytes) : m_survey(survey), m_bound(answerBytes) {}

RequestHoldings::~RequestHoldings() {
    // Answers are returned first, then weights; without a weight cache the weight vectors are not
    // released.
    for (HeldAnswers& held : m_answers)
        GiveBack(held);
    CCacheDonnees3* cache = m_survey.GetWeightCache();
    for (const HeldWeights& held : m_weights)
        if (cache != nullptr)
            cache->Liberer(held.level, held.studyField, held.weighting, held.weights);
}

// ---- Weights ------------------------------------------------------------------------------------

CVecteurPoids* RequestHoldings::Weights(int level, std::int32_t studyField, std::int32_t weighting) const {
    const auto found = std::find_if(m_weights.begin(), m_weights.end(), [&](const HeldWeights& held) {
        return held.level == level && held.studyField == studyField && held.weighting == weighting;
    });
    return found != m_weights.end() ? found->weights : nullptr;
}

void RequestHoldings::KeepWeights(int level, std::int32_t studyField, std::int32_t weighting,
                                  CVecteurPoids* weights) {
    // A null vector is never stored, so a null answer from Weights means no vector is kept for
    // that sample.
    if (weights != nullptr)
        m_weights.push_back(HeldWeights{level, studyField, weighting, weights});
}

bool RequestHoldings::HoldsWeights(const CVecteurPoids* weights) const {
    return std::any_of(m_weights.begin(), m_weights.end(),
                       [&](const HeldWeights& held) { return held.weights == weights; });
}

// ---- Answers ------------------------------------------------------------------------------------

const CMatriceCodes* RequestHoldings::PinAnswers(const CQuestionEtendue& question, int level) {
    const auto found = std::find_if(m_answers.begin(), m_answers.end(), [&](const HeldAnswers& held) {
        return held.question == &question && held.level == level;
    });
    if (found == m_answers.end())
        return nullptr;
    ++found->pins;
    found->lastUse = ++m_uses;
    return &found->Matrix();
}

const CMatriceCodes& RequestHoldings::KeepBorrowed(const CQuestionEtendue& question, int level,
                                                   const CMatriceCodes* borrowed) {
    // The entry starts with one pin, so the caller owes one Unpin.
    return Keep(HeldAnswers{&question, level, borrowed, nullptr, BytesOf(*borrowed), 1, ++m_uses});
}

const CMatriceCodes& RequestHoldings::KeepOwned(const CQuestionEtendue& question, int level,
                                                std::unique_ptr<CMatriceCodes> owned) {
    // Sized before the pointer is moved into the entry.
    const std::size_t bytes = BytesOf(*owned);
    return Keep(HeldAnswers{&question, level, nullptr, std::move(owned), bytes, 1, ++m_uses});
}

const CMatriceCodes& RequestHoldings::Keep(HeldAnswers held) {
    m_answerBytes += held.bytes;
    m_answers.push_back(std::move(held));
    // The answers kept may move in the vector; the matrix itself does not.
    const CMatriceCodes& matrix = m_answers.back().Matrix();
    // The new entry is pinned, so only other entries can be given back here.
    KeepWithinBound();
    return matrix;
}

void RequestHoldings::Unpin(const CMatriceCodes& answers) {
    const auto found = std::find_if(m_answers.begin(), m_answers.end(),
                                    [&](const HeldAnswers& held) { return &held.Matrix() == &answers; });
    // An unknown matrix, or one with no pins, is ignored, so extra Unpin calls do nothing.
    if (found == m_answers.end() || found->pins == 0)
        return;
    --found->pins;
    KeepWithinBound();
}

void RequestHoldings::KeepWithinBound() {
    // If every entry is pinned, the loop stops with the bytes still past the bound. Example: with
    // a bound of 100, A of 60 bytes stamped 1 and B of 60 bytes stamped 2, both unpinned, make 120
    // bytes: A is erased, 60 fits, and B stays.
    while (m_answerBytes > m_bound) {
        auto oldest = m_answers.end();
        for (auto held = m_answers.begin(); held != m_answers.end(); ++held)
            if (held->pins == 0 && (oldest == m_answers.end() || held->lastUse < oldest->lastUse))
                oldest = held;
        if (oldest == m_answers.end())
            return;
        Erase(oldest);
    }
}

void RequestHoldings::GiveBackNow(const CQuestionEtendue& question, int level) {
    const auto found = std::find_if(m_answers.begin(), m_answers.end(), [&](const HeldAnswers& held) {
        return held.question == &question && held.level == level;
    });
    if (found != m_answers.end() && found->pins == 0)
        Erase(found);
}

void RequestHoldings::Erase(std::vector<HeldAnswers>::iterator held) {
    // Given back before the erase, which shifts later entries; an owned matrix is freed when its
    // entry is destroyed.
    GiveBack(*held);
    m_answerBytes -= held->bytes;
    m_answers.erase(held);
}

void RequestHoldings::GiveBack(HeldAnswers& held) {
    if (held.borrowed == nullptr)
        return;
    if (CCacheDonnees* cache = m_survey.GetClosedAnswerCache(); cache != nullptr)
        cache->Liberer(held.question, held.borrowed);
    // Cleared once given back; without a cache the matrix is dropped without being returned.
    held.borrowed = nullptr;
}

// ---- Crosses -------------------------------------------------------------------------------------

const std::vector<double>* RequestHoldings::Cross(const CrossKey& key) const {
    const auto found = std::find_if(m_crosses.begin(), m_crosses.end(),
                                    [&](const std::pair<CrossKey, std::vector<double>>& held) { return held.first == key; });
    // Keys match on every field, the kept-modality vectors included.
    return found != m_crosses.end() ? &found->second : nullptr;
}

void RequestHoldings::KeepCrosses(std::vector<std::pair<CrossKey, std::vector<double>>> crosses) {
    // Earlier crosses are dropped, not merged.
    m_crosses = std::move(crosses);
}
