/*
 * Builds the listings of open answers and the requests that rebuild them. Both listings read the
 * answers through ReadAnswersInField, which refuses an answer not at interview level, reports the
 * start of progress and empties the answers the study field drops; then one pass makes the rows
 * and reports on the remaining part of the progression. The listing by modality also reads the
 * closed codes at the open question's level before grouping the answers. The request builders fill
 * a CTraitement with its type, axes, questions and title, and NommerChamp copies a study field's
 * name into a table and its request.
 */
#include "openanswers/TableauxReponses.h"

#include <string>
#include <vector>

#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/Ligne.h"
#include "app/MatriceCodes.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/ReadingProgress.h"
#include "app/StringTable.h"
#include "openanswers/PoidsChamp.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

// One value column headed by the interview-number label and marked as a count. The base is the
// caller's total, which includes empty answers, so it can exceed the row count.
std::unique_ptr<CTableau> AnswerTable(int rowLevels, int rows, double total) {
    auto table = std::make_unique<CTableau>(1, rowLevels, rows, 1, CTableauBase::kMarqueParColonne);
    const CLigne column(StringTable::Text(StringTable::kNumeroInterview));
    table->SetLibelleColonne(0, 0, &column);
    table->SetMarque(0, CTableauBase::kMarqueEffectif);
    table->base = total;
    return table;
}

// The shares of a listing's progress: the open answers read, the closed codes read (by modality
// only), the rows made.
constexpr double kAnswersShare = 0.7;
// By modality, the answers take 0 to 0.4 of the progression, the codes 0.4 to 0.8 and the rows the
// rest; a plain listing gives 0 to 0.7 to the answers.
constexpr double kAnswersShareByModality = 0.4;
constexpr double kCodesShareByModality = 0.8;
// Rows made between two reports of progress.
constexpr long long kRowsPerReport = 4096;

// The progress shows before anything is read. A read stopped by the analyst leaves no error
// text, as the reading layer does. A question asked in a loop has several answers per interview,
// which no interview number tells apart: it is refused, as the dictionary refuses it.
bool ReadAnswers(CContexteEtude& context, CQuestionEtendue& open, std::vector<std::string>& answers,
                 std::string& error, const ProgressSlice& progression) {
    if (open.level != 0) {
        error = StringTable::Format(Message(StringTable::kOuverteHorsNiveauInterview, {open.GetCaption()}));
        return false;
    }
    // A false report ends the read before any data access is opened.
    if (!progression.Report(0.0))
        return false;
    CDataAccess access(context, true);
    // Built on the access and the slice, and declared before the read so that it lives through it.
    const ReadingProgress reading(access, progression);
    if (access.LireReponsesOuvertes(open, answers))
        return true;
    error = access.GetErrorText();
    return false;
}

// The answers of the interviews the study field keeps; the others read as no answer at all, so
// that they are neither listed nor counted in the total.
bool ReadAnswersInField(CContexteEtude& context, CQuestionEtendue& open, std::int32_t studyField,
                        std::vector<std::string>& answers, double& total, std::string& error,
                        const ProgressSlice& progression) {
    if (!ReadAnswers(context, open, answers, error, progression))
        return false;
    // Every answer read counts, empty ones included; with every interview kept, this stays the
    // total.
    total = static_cast<double>(answers.size());
    if (studyField == PoidsChamp::kToutesLesInterviews)
        return true;
    std::vector<double> weights;
    Message refused;
    // One weight per interview at the open question's level; a refusal is formatted into the
    // error.
    if (!PoidsChamp::Donner(context, studyField, open.level, weights, refused)) {
        error = StringTable::Format(refused);
        return false;
    }
    // Recounted: for example, with 10 answers of which the field drops 3, the total is 7 and those
    // 3 answers are emptied, whatever their text.
    total = 0.0;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (PoidsChamp::Garde(weights, i))
            total += 1.0;
        else
            answers[i].clear();
    }
    return true;
}

} // namespace

std::unique_ptr<CTableau> TableauxReponses::ConstruireTableauReponses(CContexteEtude& context,
                                                                      CQuestionEtendue& open,
                                                                      std::int32_t studyField,
                                                                      std::string& error,
                                                                      const ProgressSlice& progression) {
    std::vector<std::string> answers;
    double total = 0.0;
    if (!ReadAnswersInField(context, open, studyField, answers, total, error,
                            progression.Part(0.0, kAnswersShare)))
        return nullptr;
    // Indexes of the non-empty answers; empty ones, whether unanswered or dropped by the field,
    // get no row but still count in the base.
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (!answers[i].empty())
            listed.push_back(i);
    auto table = AnswerTable(1, static_cast<int>(listed.size()), total);
    const ProgressSlice making = progression.Part(kAnswersShare, 1.0);
    for (std::size_t row = 0; row < listed.size(); ++row) {
        // False means the analyst stopped: the half-built table is dropped with no error text.
        if (!making.ReportEvery(static_cast<long long>(row), static_cast<long long>(listed.size()),
                                kRowsPerReport))
            return nullptr;
        const CLigne label(answers[listed[row]]);
        table->SetLibelleLigne(0, static_cast<std::int32_t>(row), &label);
        // The value is the context's interview number for index i, not the index itself.
        table->SetValeur(static_cast<std::int32_t>(row), 0, context.DonnerNumeroInterview(listed[row]));
    }
    return table;
}

std::unique_ptr<CTableau>
TableauxReponses::ConstruireTableauReponsesSelon(CContexteEtude& context, CQuestionEtendue& open,
                                                 CQuestionEtendue& closed, std::int32_t studyField,
                                                 std::string& error, const ProgressSlice& progression) {
    std::vector<std::string> answers;
    double total = 0.0;
    if (!ReadAnswersInField(context, open, studyField, answers, total, error,
                            progression.Part(0.0, kAnswersShareByModality)))
        return nullptr;
    // The codes are read in their own scope, so this access and its progress end before the rows
    // are made.
    CMatriceCodes codes;
    {
        CDataAccess access(context, true);
        const ReadingProgress reading(access,
                                      progression.Part(kAnswersShareByModality, kCodesShareByModality));
        // Read at the open question's level, so that code row i belongs to the same interview as
        // answer i.
        if (!access.LireReponsesFermeesNiveau(closed, open.level, codes)) {
            error = access.GetErrorText();
            return nullptr;
        }
    }
    const int modalities = closed.GetNbreModalite();
    // Returns -1 when row i lies beyond the matrix or it has no column; only column 0 is read, so
    // an answer with several codes goes under its first one only.
    const auto firstCode = [&](std::size_t i) -> int {
        if (i >= static_cast<std::size_t>(codes.GetNbLignes()) || codes.GetNbColonnes() == 0)
            return -1;
        return codes.GetAt(static_cast<int>(i), 0);
    };
    // A negative modality count gives no groups, and therefore no rows.
    std::vector<std::vector<std::size_t>> byModality(static_cast<std::size_t>(modalities > 0 ? modalities : 0));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const int code = firstCode(i);
        // Codes outside 0 to modalities-1 drop the answer: with 3 modalities, code 3 or -1 gives
        // no row, though the answer still counts in the base.
        if (!answers[i].empty() && code >= 0 && code < modalities)
            byModality[static_cast<std::size_t>(code)].push_back(i);
    }
    int rows = 0;
    for (const auto& group : byModality)
        rows += static_cast<int>(group.size());
    // Two row levels: the modality, then the answer.
    auto table = AnswerTable(2, rows, total);
    const ProgressSlice making = progression.Part(kCodesShareByModality, 1.0);
    std::int32_t row = 0;
    for (int m = 0; m < modalities; ++m) {
        const CModaliteEtendue* modality = closed.GetModaliteEtendue(m);
        // A missing modality labels its rows with an empty line.
        const CLigne category = modality != nullptr ? CLigne(*modality) : CLigne();
        for (const std::size_t i : byModality[static_cast<std::size_t>(m)]) {
            // The row index runs across all groups, so progress goes from 0 to rows once.
            if (!making.ReportEvery(row, rows, kRowsPerReport))
                return nullptr;
            const CLigne answer(answers[i]);
            // The modality label is repeated on every row of its group.
            table->SetLibelleLigne(0, row, &category);
            table->SetLibelleLigne(1, row, &answer);
            table->SetValeur(row, 0, context.DonnerNumeroInterview(i));
            ++row;
        }
    }
    return table;
}

// Columns are left undefined, as a listing has only the interview-number column.
std::unique_ptr<CTraitement> TableauxReponses::TraitementReponses(CQuestionEtendue& open) {
    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kOuvertesListees;
    request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeOuverte);
    request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeIndefini);
    request->SetQuestionAxe(&open, CTraitement::kLignes);
    request->title = open.GetCaption();
    return request;
}

std::unique_ptr<CTraitement> TableauxReponses::TraitementReponsesSelon(CQuestionEtendue& open,
                                                                      CQuestionEtendue& closed) {
    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kOuvertesSelonModalite;
    request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeOuverte);
    request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeOuverte);
    request->SetQuestionAxe(&open, CTraitement::kLignes);
    request->SetQuestionAxe(&closed, CTraitement::kColonnes);
    // Both questions are set on the axes, each listing-type; the title joins the two captions.
    request->title = open.GetCaption() + " x " + closed.GetCaption();
    return request;
}

std::unique_ptr<CTraitement> TableauxReponses::TraitementDictionnaire(CQuestionEtendue& open, const std::string& title,
                                                                     int minimumFrequency, bool withStopWords,
                                                                     int sortKey) {
    auto request = std::make_unique<CTraitement>();
    request->type = CTraitement::kOuvertesDictionnaire;
    request->SetTypeAxe(CTraitement::kLignes, CTraitement::kAxeOuverte);
    request->SetTypeAxe(CTraitement::kColonnes, CTraitement::kAxeAucun);
    request->SetQuestionAxe(&open, CTraitement::kLignes);
    request->title = title;
    std::vector<std::unique_ptr<CCalcul>> parameters;
    // withStopWords becomes 1 or 0; each value becomes a row calculation with an empty name, and a
    // reader must take them back in this order.
    for (const int value : {minimumFrequency, withStopWords ? 1 : 0, sortKey})
        parameters.push_back(std::make_unique<CCalcul>(value, "", true));
    request->SetCalculsLignes(parameters);
    return request;
}

void TableauxReponses::NommerChamp(CTableau& table, std::int32_t studyField, const std::string& name) {
    // Every interview: the table is left untouched.
    if (studyField == PoidsChamp::kToutesLesInterviews)
        return;
    table.studyFieldCaption = name;
    // A table with no request gets only the caption.
    if (CTraitement* request = table.GetTraitement()) {
        request->studyFieldId = studyField;
        request->studyFieldName = name;
    }
}
