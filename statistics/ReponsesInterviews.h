#pragma once

#include <cstdint>
#include <vector>

#include "statistics/MappingSource.h"

class CContexteEtude;

// The answers of the interviews a map's row points stand for, read from the survey: the modality
// or the value of each row point for any question, which colour or size the points. The analysis
// that drew the map answers through it, and so does a copy of the map that outlives the analysis
// (a portfolio's), which keeps one of its own: it needs only the survey, open as long as the copy.
//
// Row point i is the unit `interviews[i]` of the level. A closed question gives the index of the
// unit's first answer, or -5 for none and for the question's reserved no-answer modality; a
// numeric question gives the unit's value, or the non-response past the data read.
class ReponsesInterviews : public CMappingSource {
public:
    ReponsesInterviews(CContexteEtude& survey, std::vector<std::int32_t> interviews, int level);

    bool DonnerQuestion() const override { return true; }
    std::vector<double> DonnerModalite(CQuestionEtendue& question) const override;
    std::vector<double> DonnerValeur(CQuestionEtendue& question) const override;

private:
    CContexteEtude& m_survey;
    std::vector<std::int32_t> m_interviews;
    int m_level;
};
