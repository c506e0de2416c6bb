#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ProgressSlice.h"

class CContexteEtude;
class CQuestionEtendue;
class CTableau;
class CTraitement;

// The listings of the open answers: one row per non-empty answer, in interview order, valued
// with the interview's own number (its key as stored, gaps included) in the column "Numéro
// d'interview"; the table's total counts every answer read, empty ones included. Under a study
// field (-1: every interview) only the answers of the interviews it keeps are listed and counted.
// Null (the reason in `error`) for a question asked in a loop, whose answers no interview number
// tells apart, and when the answers, the codes or the field cannot be read.
//
// A listing of a large survey has hundreds of thousands of rows: its reading and its rows report
// to `progression`, the reading as the response tables are walked. When the analyst stops it, the
// listing is null with no error text, and the progression says so.
class TableauxReponses {
public:
    static std::unique_ptr<CTableau> ConstruireTableauReponses(CContexteEtude& context,
                                                               CQuestionEtendue& open,
                                                               std::int32_t studyField, std::string& error,
                                                               const ProgressSlice& progression = {});
    // The answers under each modality of the closed question, in modality order: the rows of the
    // answers whose first code (at the open question's level) is that modality, labelled by the
    // modality (level 0) and the answer (level 1).
    static std::unique_ptr<CTableau>
    ConstruireTableauReponsesSelon(CContexteEtude& context, CQuestionEtendue& open, CQuestionEtendue& closed,
                                   std::int32_t studyField, std::string& error,
                                   const ProgressSlice& progression = {});

    // The requests "Visualiser les réponses" runs: type 17, the open question on the rows, titled
    // by its caption; and type 18 by the closed question, titled "%s x %s".
    static std::unique_ptr<CTraitement> TraitementReponses(CQuestionEtendue& open);
    static std::unique_ptr<CTraitement> TraitementReponsesSelon(CQuestionEtendue& open, CQuestionEtendue& closed);
    // The request of a dictionary kept in the portfolio (type 19): what the tabulation engine
    // needs to rebuild it, the minimum frequency, the stop words shown or not and the sort key as
    // the codes of three row calculations, in that order.
    static std::unique_ptr<CTraitement> TraitementDictionnaire(CQuestionEtendue& open, const std::string& title,
                                                               int minimumFrequency, bool withStopWords, int sortKey);
    // A table counted on a study field (-1: every interview, which changes nothing) names it in its
    // title block and in its request, so that it is counted on it again when the portfolio
    // computes it.
    static void NommerChamp(CTableau& table, std::int32_t studyField, const std::string& name);
};
