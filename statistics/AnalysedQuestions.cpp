/*
 * Holds what one analysis reads: active and illustrative question profiles, active and
 * illustrative interview lists, the table option and the data level. ConstruireDisjonctif and
 * ConstruireNumerique pass all of these unchanged to the shared table builders. The only thing
 * they interpret is the option, which the disjunctive builder reads as a yes/no flag for prefixed
 * column labels.
 */
#include "statistics/AnalysedQuestions.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

#include "app/Enquete.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "statistics/TableauDisjonctif.h"
#include "statistics/TableauNumerique.h"

namespace {

// The option value that labels each column "question:modality".
constexpr int kPrefixerModalites = 1;

} // namespace

AnalysedQuestions::AnalysedQuestions(const CEnquete& survey)
    : interviewsActives(static_cast<std::size_t>(std::max(survey.DonnerNbreInterviews(), 0))) {
    std::iota(interviewsActives.begin(), interviewsActives.end(), 0);
}

AnalysedQuestions::AnalysedQuestions(const CProfil& profilActif, const CProfil& profilIllustratif,
                                     std::vector<std::int32_t> actifs, std::vector<std::int32_t> illustratifs,
                                     int optionTableau, int niveauDonnees)
    : actives(profilActif), illustratives(profilIllustratif), interviewsActives(std::move(actifs)),
      interviewsIllustratives(std::move(illustratifs)), option(optionTableau), niveau(niveauDonnees) {}

void AnalysedQuestions::AjouterQuestion(CProfil& profile, CQuestionEtendue& question) {
    // A question that is not closed goes in with no modality list.
    if (!question.EstFermee()) {
        profile.Add(&question);
        return;
    }
    std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
    question.DonnerModalites(modalities, true);
    profile.Add(&question, modalities);
}

bool AnalysedQuestions::ConstruireDisjonctif(CDataAccess& access, TableauDisjonctif& table,
                                             ProgressSlice progression) const {
    return ConstruireTableauDisjonctif(access, table, interviewsActives, interviewsIllustratives, actives,
                                       illustratives, option == kPrefixerModalites, niveau, progression);
}

bool AnalysedQuestions::ConstruireNumerique(CDataAccess& access, TableauNumerique& table,
                                            ProgressSlice progression) const {
    return ConstruireTableauNumerique(access, table, interviewsActives, interviewsIllustratives, actives,
                                      illustratives, option, niveau, progression);
}
