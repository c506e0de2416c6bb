/*
 * Builds the numeric table declared in TableauNumerique.h in a local table and moves it into the
 * caller's table only after every column is read and the missing values are treated, so any early
 * false leaves the caller's table untouched. The questions are listed active first, then
 * illustrative, and the list's size before and after the second profile gives the two column
 * counts. Each question's values at the level are read whole, then picked out by each row's
 * interview. Missing values are then either dropped with their rows or replaced column by column.
 */
#include "statistics/TableauNumerique.h"

#include <cstddef>

#include "app/DataAccess.h"
#include "app/ReadingProgress.h"
#include "app/QuestionEtendue.h"
#include "app/VecteurDouble.h"
#include "tabulation/Profil.h"

namespace {

// Only these two exact markers count as missing; any other value, negative ones included, is a
// present value.
bool IsMissing(double value) { return value == CVecteurDouble::kNoAnswer || value == CVecteurDouble::kNotAsked; }

// Appends without clearing, so the active profile must be listed first; null questions are
// skipped, so a profile can give fewer columns than its GetCount.
void ListQuestions(const CProfil& profile, std::vector<CQuestionEtendue*>& questions) {
    for (int l = 0; l < profile.GetCount(); ++l)
        if (CQuestionEtendue* question = profile.GetQuestion(l))
            questions.push_back(question);
}

// Mean of the column's present values over the active rows; 0 without any.
double ActiveMean(const TableauNumerique& t, std::size_t column, std::size_t width) {
    double sum = 0.0;
    int count = 0;
    // Only the first lignesActives rows are read, so illustrative values never move the mean:
    // active values 2, 4 and one missing give 3.
    for (std::size_t row = 0; row < static_cast<std::size_t>(t.lignesActives); ++row) {
        const double value = t.cellules[row * width + column];
        if (!IsMissing(value)) {
            sum += value;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

// Any mode other than kRemplacerParMoyenne replaces with 0; each column's mean is taken from that
// column alone, so replacing earlier columns cannot change it.
void Replace(TableauNumerique& t, int mode) {
    const std::size_t width = t.libellesColonnes.size();
    const std::size_t rows = t.interviews.size();
    for (std::size_t column = 0; column < width; ++column) {
        const double replacement = mode == kRemplacerParMoyenne ? ActiveMean(t, column, width) : 0.0;
        for (std::size_t row = 0; row < rows; ++row) {
            double& value = t.cellules[row * width + column];
            if (IsMissing(value))
                value = replacement;
        }
    }
}

// Compacts in place: kept never passes row, so a copy never overwrites a row still to be read.
// Active rows come first, so counting kept rows below the old lignesActives gives the new split.
// With 3 active and 2 illustrative rows, active row 1 and row 4 incomplete, 3 rows stay: 2 active,
// 1 illustrative.
void RemoveIncompleteRows(TableauNumerique& t) {
    const std::size_t width = t.libellesColonnes.size();
    std::size_t kept = 0;
    int activeKept = 0;
    for (std::size_t row = 0; row < t.interviews.size(); ++row) {
        bool complete = true;
        for (std::size_t column = 0; column < width; ++column)
            complete = complete && !IsMissing(t.cellules[row * width + column]);
        if (!complete)
            continue;
        for (std::size_t column = 0; column < width; ++column)
            t.cellules[kept * width + column] = t.cellules[row * width + column];
        t.interviews[kept] = t.interviews[row];
        // This still compares against the old active count; both counts are only rewritten after
        // the loop.
        if (row < static_cast<std::size_t>(t.lignesActives))
            ++activeKept;
        ++kept;
    }
    t.lignesIllustratives = static_cast<int>(kept) - activeKept;
    t.lignesActives = activeKept;
    t.interviews.resize(kept);
    t.cellules.resize(kept * width);
}

} // namespace

bool ConstruireTableauNumerique(CDataAccess& access, TableauNumerique& tableau,
                                const std::vector<std::int32_t>& interviewsActives,
                                const std::vector<std::int32_t>& interviewsIllustratives, const CProfil& profilActif,
                                const CProfil& profilIllustratif, int modeValeursManquantes, int niveau,
                                ProgressSlice progression) {
    TableauNumerique built;
    std::vector<CQuestionEtendue*> questions;
    ListQuestions(profilActif, questions);
    built.colonnesActives = static_cast<int>(questions.size());
    ListQuestions(profilIllustratif, questions);
    built.colonnesIllustratives = static_cast<int>(questions.size()) - built.colonnesActives;
    for (CQuestionEtendue* question : questions)
        built.libellesColonnes.push_back(question->GetCaption());
    built.interviews = interviewsActives;
    built.interviews.insert(built.interviews.end(), interviewsIllustratives.begin(), interviewsIllustratives.end());
    built.lignesActives = static_cast<int>(interviewsActives.size());
    built.lignesIllustratives = static_cast<int>(interviewsIllustratives.size());
    const std::size_t width = questions.size();
    // With no questions the width is 0: no column is read, no progress is reported, and the table
    // keeps its rows but has no cells.
    built.cellules.assign(built.interviews.size() * width, 0.0);

    for (std::size_t column = 0; column < width; ++column) {
        CVecteurDouble values;
        {
            // The reading's progress object lives only in this block, around the read of this one
            // question, with the column's piece of the slice: column 1 of 4 gets piece 1 of 4.
            const ReadingProgress reading(access, progression.Piece(static_cast<long long>(column),
                                                                    static_cast<long long>(width)));
            if (!access.LireValeursNumeriquesNiveau(*questions[column], niveau, values))
                return false;
        }
        for (std::size_t row = 0; row < built.interviews.size(); ++row) {
            const std::int32_t interview = built.interviews[row];
            // One interview outside the values read fails the whole build.
            if (interview < 0 || interview >= values.GetSize())
                return false;
            built.cellules[row * width + column] = values.GetAt(interview);
        }
        // Reported as the fraction of columns done, 2 of 4 giving 0.5; a false report ends the
        // build without touching the caller's table.
        if (!progression.Report(static_cast<double>(column + 1) / static_cast<double>(width)))
            return false;
    }
    if (modeValeursManquantes == kSupprimerInterview)
        RemoveIncompleteRows(built);
    else
        Replace(built, modeValeursManquantes);
    tableau = std::move(built);
    return true;
}
