#include "recodes/DefautRedressement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "app/DecimalSeparator.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"
#include "app/WorkerPool.h"
#include "recodes/ObjectifRedressement.h"

namespace {

using Cause = DefautRedressement::Cause;

// Desired values typed by hand add up to their total up to this share of it.
constexpr double kTotalTolerance = 1e-9;

struct Sentences {
    Cause cause;
    int dialogId;
    std::size_t dialogArguments; // the first arguments of the cause, as the dialog's sentence takes them
    int runId;                   // takes the weighting's name, then every argument of the cause
};

constexpr std::array<Sentences, 4> kSentences = {{
    {Cause::ValeurDesireeManquante, StringTable::kValeurDesireeManquante, 2,
     StringTable::kRedressementValeurDesireeManquante},
    {Cause::ObjectifsMalTotalises, StringTable::kObjectifsMalTotalises, 3,
     StringTable::kRedressementObjectifsMalTotalises},
    {Cause::ModaliteSansInterview, StringTable::kRedressementNeConvergePas, 1,
     StringTable::kRedressementModaliteSansInterview},
    {Cause::PoidsInitialInvalide, StringTable::kPoidsInitialInvalide, 1, StringTable::kRedressementPoidsInitialInvalide},
}};

const Sentences& SentencesOf(Cause cause) {
    return *std::find_if(kSentences.begin(), kSentences.end(), [cause](const Sentences& s) { return s.cause == cause; });
}

std::string Number(double value) { return DecimalSeparator::ShowG(value, 15); }

static_assert(CVecteurDouble::kNoAnswer < 0.0 && CVecteurDouble::kNotAsked < 0.0,
              "a missing initial weight is refused as a negative one");

// Interviews whose initial weights are checked and summed together. The cut is fixed, so that the
// sum is the same on any number of threads.
constexpr std::size_t kWeightsPerPiece = std::size_t{1} << 16;

struct CheckedSum {
    double sum = 0.0;
    bool valid = true;
};

// Whether every value can be a weight: a number, neither negative nor infinite (the missing
// values are negative), with their sum in four interleaved partial sums (value i in sum i mod 4).
// No early exit and no branch: the checks ride along in the shadow of the additions, whose four
// chains overlap instead of waiting on one another.
CheckedSum CheckAndSum(std::span<const double> values) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    bool valid = true;
    double lanes[4] = {};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        valid &= (value >= 0.0) & (value < kInfinity);
        lanes[i & 3] += value;
    }
    return {(lanes[0] + lanes[1]) + (lanes[2] + lanes[3]), valid};
}

// The same over a survey's weights, its pieces checked and summed on the worker threads, then
// their sums added in the pieces' order: a million weights summed in one chain took several
// milliseconds of the first table of every weighted session.
bool AllWeights(std::span<const double> values, double& sum) {
    std::vector<CheckedSum> pieces((values.size() + kWeightsPerPiece - 1) / kWeightsPerPiece);
    WorkerPool::Shared().RunOverPieces(values.size(), kWeightsPerPiece, [&](std::size_t first, std::size_t last) {
        pieces[first / kWeightsPerPiece] = CheckAndSum(values.subspan(first, last - first));
    });
    bool valid = true;
    double total = 0.0;
    for (const CheckedSum& piece : pieces) {
        valid &= piece.valid;
        total += piece.sum;
    }
    sum = total;
    return valid;
}

std::optional<DefautRedressement> CheckValues(const CObjectifRedressement& target, double total, bool observed) {
    const CQuestionEtendue& question = *target.GetQuestion();
    const std::string caption = question.GetCaption();
    for (int k = 0; k < target.DonnerNombreModalites(); ++k)
        if (!target.HasDesiredValue(k))
            return DefautRedressement(Cause::ValeurDesireeManquante, {caption, target.DonnerLibelleModalite(k)});
    const double sum = target.DonnerTotalDesire();
    if (total > 0.0 && std::fabs(sum - total) > kTotalTolerance * std::max(1.0, std::fabs(total)))
        return DefautRedressement(Cause::ObjectifsMalTotalises, {caption, Number(sum), Number(total)});
    if (observed)
        for (int k = 0; k < target.DonnerNombreModalites(); ++k)
            if (target.DonnerValeurDesiree(k) > 0.0 && target.DonnerValeurObservee(k) == 0.0)
                return DefautRedressement(Cause::ModaliteSansInterview, {caption, target.DonnerLibelleModalite(k)});
    return std::nullopt;
}

} // namespace

Message DefautRedressement::PourLeDialogue() const {
    const Sentences& sentences = SentencesOf(m_cause);
    const std::size_t count = std::min(sentences.dialogArguments, m_arguments.size());
    return Message(sentences.dialogId, std::vector<std::string>(m_arguments.begin(), m_arguments.begin() + count));
}

Message DefautRedressement::PourLeCalcul(const std::string& weightingName) const {
    std::vector<std::string> arguments = {weightingName};
    arguments.insert(arguments.end(), m_arguments.begin(), m_arguments.end());
    return Message(SentencesOf(m_cause).runId, std::move(arguments));
}

std::optional<DefautRedressement> VerifierObjectifs(const CObjectifRedressement& target, double total, bool observed) {
    if (target.Unusable() != nullptr)
        return std::nullopt;
    if (target.GetQuestion() != nullptr)
        if (auto refused = CheckValues(target, total, observed))
            return refused;
    if (target.GetMode() == CObjectifRedressement::kModeSimple)
        return std::nullopt;
    for (int c = 0; c < target.DonnerNombreObjectifs(); ++c) {
        const double childTotal = target.GetMode() == CObjectifRedressement::kModeEclate
                                      ? target.DonnerPourcentageDesire(c) * total * 0.01
                                      : total;
        if (auto refused = VerifierObjectifs(*target.DonnerObjectif(c), childTotal, observed))
            return refused;
    }
    return std::nullopt;
}

std::optional<DefautRedressement> VerifierPoidsInitiaux(const CQuestionEtendue& question,
                                                        std::span<const double> values, double* sum) {
    double total = 0.0;
    if (!AllWeights(values, total))
        return DefautRedressement(Cause::PoidsInitialInvalide, {question.GetCaption()});
    if (sum != nullptr)
        *sum = total;
    return std::nullopt;
}
