/*
 * Gives a map's row points their modality or numeric value for any question. Each call reads the
 * whole question at the stored level, then picks the stored units in order. An empty unit list or
 * a failed read gives an empty vector.
 */
#include "statistics/ReponsesInterviews.h"

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/QuestionEtendue.h"
#include "app/VecteurDouble.h"

namespace {

constexpr double kReponseReservee = -5.0;

} // namespace

ReponsesInterviews::ReponsesInterviews(CContexteEtude& survey, std::vector<std::int32_t> interviews,
                                       int level)
    : m_survey(survey), m_interviews(std::move(interviews)), m_level(level) {}

std::vector<double> ReponsesInterviews::DonnerModalite(CQuestionEtendue& question) const {
    if (m_interviews.empty())
        return {};
    CDataAccess access(m_survey, true);
    CMatriceCodes codes;
    if (!access.LireReponsesFermeesNiveau(question, m_level, codes))
        return {};
    const int modalities = question.GetNbreModalite();
    // With a no-answer modality, the last index is reserved: 5 modalities make code 4 answer -5.
    // Without one, -1 matches no code read.
    const int reserved = question.hasNoAnswer != 0 ? modalities - 1 : -1;
    std::vector<double> values;
    values.reserve(m_interviews.size());
    for (const std::int32_t interview : m_interviews) {
        const int code =
            interview < codes.GetNbLignes() && codes.GetNbColonnes() > 0 ? codes.GetAt(interview, 0) : -5;
        const bool named = code >= 0 && code < modalities && code != reserved;
        values.push_back(named ? static_cast<double>(code) : kReponseReservee);
    }
    return values;
}

std::vector<double> ReponsesInterviews::DonnerValeur(CQuestionEtendue& question) const {
    if (m_interviews.empty())
        return {};
    CDataAccess access(m_survey, true);
    CVecteurDouble read;
    if (!access.LireValeursNumeriquesNiveau(question, m_level, read))
        return {};
    std::vector<double> values;
    values.reserve(m_interviews.size());
    for (const std::int32_t interview : m_interviews)
        values.push_back(interview < read.GetSize() ? read.GetAt(interview) : CVecteurDouble::kNoAnswer);
    return values;
}
