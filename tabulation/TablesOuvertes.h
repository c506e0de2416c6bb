#pragma once

#include <cstdint>
#include <memory>

#include "app/ProgressSlice.h"

class CContexteEtude;
class CQuestionEtendue;
class CTableau;

// The tables of open answers that the dispatcher asks for: the answers listed, the answers by
// category of a closed question, the dictionary of forms and the inventory of repeated segments.
// The lexical engine that builds them lives above this folder and registers its implementation
// at start-up (EnregistrerOuvertes); a program without it says it has none of these tables.
//
// Each is computed on the interviews of the study field (-1: every interview), its base being the
// field's number of interviews; none is weighted, and each counts at its question's level. Each
// answers a new table, or null when nothing can be built (a question whose answers cannot be
// read, a corpus that cannot be opened, a field that cannot be applied); the reason has then been
// shown through the context.
//
// The listings of the answers, a row per answer, report their reading and their rows to
// `progression`; stopped there by the analyst, they answer null and say nothing.
class TablesOuvertes {
public:
    virtual ~TablesOuvertes() = default;

    virtual std::unique_ptr<CTableau> ConstruireTableauReponses(CContexteEtude& context,
                                                                CQuestionEtendue& open,
                                                                std::int32_t studyField,
                                                                const ProgressSlice& progression) = 0;
    virtual std::unique_ptr<CTableau>
    ConstruireTableauReponsesSelon(CContexteEtude& context, CQuestionEtendue& open, CQuestionEtendue& closed,
                                   std::int32_t studyField, const ProgressSlice& progression) = 0;
    virtual std::unique_ptr<CTableau> ConstruireTableauDictionnaire(CContexteEtude& context, CQuestionEtendue& open,
                                                                    int minimumFrequency, bool withStopWords,
                                                                    int sortKey, std::int32_t studyField) = 0;
    virtual std::unique_ptr<CTableau> ConstruireTableauSegments(CContexteEtude& context, CQuestionEtendue& open,
                                                                int minimumFrequency, int sortKey,
                                                                std::int32_t studyField) = 0;

    // Installs the implementation (null uninstalls); the previous one is freed.
    static void Enregistrer(std::unique_ptr<TablesOuvertes> tables);
    // The one installed, or null.
    static TablesOuvertes* Donner();
};
