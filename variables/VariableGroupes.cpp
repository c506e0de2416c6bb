/*
 * Turns a typology run's group assignments into a computed question: Parties gives the modality
 * lists, Reponses gives each interview's code, and Generer hands both, sized to the survey's
 * interview count, to the common construction.
 */
#include "variables/VariableGroupes.h"

#include "app/ContexteEtude.h"
#include "app/StringTable.h"
#include "variables/VariableCalculee.h"

namespace {

// What the response writers take for an interview without an answer.
constexpr std::int16_t kSansReponse = -2;

} // namespace

PartiesVariable CVariableGroupes::Parties(const std::string& label, int nbGroupes) {
    PartiesVariable parts;
    parts.label = label;
    parts.kind = CVariableCalculee::kMultivarie;
    // Each group adds one code and one caption, each ending in "|"; with nbGroupes 3 the codes
    // read "1|2|3|", and zero groups leave both empty.
    for (int g = 1; g <= nbGroupes; ++g) {
        parts.definition += std::to_string(g) + "|";
        parts.themes += StringTable::Format(Message(StringTable::kGroupeNumero, {std::to_string(g)})) + "|";
    }
    return parts;
}

CReponsesCalculees CVariableGroupes::Reponses(int nbInterviews, int nbGroupes,
                                              const std::vector<std::int32_t>& interviewsLignes,
                                              const std::vector<double>& parIndividu) {
    CReponsesCalculees answers;
    answers.numerique = false;
    answers.nombreReponses = 1;
    // Every interview starts unanswered, so those absent from the run keep kSansReponse.
    answers.codes.assign(static_cast<std::size_t>(nbInterviews), kSansReponse);
    // Records come in pairs, group then distance, so row r reads parIndividu[2r]; the loop stops
    // when either vector runs out.
    for (std::size_t row = 0; row < interviewsLignes.size() && row * 2 < parIndividu.size(); ++row) {
        const std::int32_t interview = interviewsLignes[row];
        const double group = parIndividu[row * 2];
        // The negated range test also rejects a NaN group.
        if (interview < 0 || interview >= nbInterviews || !(group >= 1 && group <= nbGroupes))
            continue;
        // Codes are zero-based modality positions: group 3 is stored as 2.
        answers.codes[static_cast<std::size_t>(interview)] = static_cast<std::int16_t>(group - 1);
    }
    return answers;
}

CQuestionEtendue* CVariableGroupes::Generer(CContexteEtude& context, const std::string& label, int nbGroupes,
                                            const std::vector<std::int32_t>& interviewsLignes,
                                            const std::vector<double>& parIndividu, Message& error,
                                            ProgressSlice progression) {
    return CConstructionVariable::ConstruireAvecReponses(
        context, Parties(label, nbGroupes),
        Reponses(context.DonnerNbreInterviews(), nbGroupes, interviewsLignes, parIndividu), error, progression);
}
