/*
 * Reads one code per interview for a weighting target's question, and only for a question at level
 * 0. The closed answers are borrowed from the data access's cache, and the first column is copied
 * for each interview. The matrix is handed back through MemoriserReponsesFermees whether or not
 * its shape was usable. Each failure leaves a formatted sentence in `reason`.
 */
#include "recodes/LireCodesObjectif.h"

#include "app/DataAccess.h"
#include "app/Enquete.h"
#include "app/MatriceCodes.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"

namespace {

std::string Sentence(int id, std::vector<std::string> arguments) {
    return StringTable::Format(Message(id, std::move(arguments)));
}

} // namespace

bool LireCodesObjectif(CQuestionEtendue& question, CDataAccess& access, const CEnquete& survey,
                       std::vector<std::int16_t>& codes, std::string& reason) {
    const std::int32_t interviews = survey.DonnerNbreInterviews();
    if (question.level != 0) {
        const CQuestionNiveau* level = survey.DonnerNiveau(0);
        // The sentence names the question and the caption of level 0, or the generic interviews
        // text when the survey has no level 0.
        reason = Sentence(StringTable::kQuestionHorsNiveau,
                          {question.GetCaption(), level != nullptr ? level->GetCaption()
                                                                   : StringTable::Text(StringTable::kInterviews)});
        return false;
    }
    // Clearing it means any text found after a failed read comes from this read.
    access.SetErrorText({});
    // The answers are only read: borrowed from the answer cache, not copied.
    CMatriceCodes* matrix = nullptr;
    if (!access.LireReponsesFermees(question, matrix)) {
        // When the data layer gives no text, a generic sentence names the question.
        reason = !access.GetErrorText().empty() ? access.GetErrorText()
                                                : Sentence(StringTable::kLectureImpossible, {question.name});
        return false;
    }
    // The matrix must hold exactly one row per interview and at least one column: 500 interviews
    // need 500 rows.
    const bool complete = matrix->GetNbLignes() == interviews && matrix->GetNbColonnes() >= 1;
    if (complete) {
        const std::int16_t* cells = matrix->DonnerCellules();
        const auto width = static_cast<std::size_t>(matrix->GetNbColonnes());
        codes.resize(static_cast<std::size_t>(interviews));
        for (std::size_t i = 0; i < codes.size(); ++i)
            codes[i] = cells[i * width];
    }
    // The matrix is returned to the cache on both paths; an incomplete one leaves `codes`
    // untouched.
    access.MemoriserReponsesFermees(question, matrix);
    if (!complete)
        reason = Sentence(StringTable::kQuestionSansReponseParInterview, {question.GetCaption()});
    return complete;
}
