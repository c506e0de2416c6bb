#pragma once

#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/Recodage.h"
#include "app/TblRecode.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One request of every table type of docs/request-format.md on the demo questionnaire: the
// golden requests of tests/golden (qesrun-NAME.req), and a text of its own for each type they
// leave out. The sub-total recode types read SATISFG, a grouping of SATISF that
// AddSubTotalRecode writes into a copy of the demo.
namespace request_type_cases {

struct RequestCase {
    const char* name;
    const char* text; // null: the golden request tests/golden/qesrun-NAME.req
};

inline const std::vector<RequestCase>& Cases() {
    static const std::vector<RequestCase> cases = {
        {"flat", nullptr},                 // 1
        {"cross", nullptr},                // 2
        {"cross-values", nullptr},         // 2
        {"statistics-age", nullptr},       // 3
        {"statistics-revenu", nullptr},    // 3
        {"mean", nullptr},                 // 7
        {"profiles-simple", nullptr},      // 4
        {"profiles-statistical", nullptr}, // 5
        {"profiles-comparison", nullptr},  // 10
        {"profiles-crossed", nullptr},     // 8
        {"profiles-mean", nullptr},        // 13
        {"profiles-open", nullptr},        // 21
        {"advanced", nullptr},             // 14
        {"open-dictionary", nullptr},      // 19
        {"open-segments", nullptr},        // 20
        {"open-by-category", nullptr},     // 18
        {"grouped", "type regroupement\nlignes SATISFG\ncalculs 0 1\n"},
        {"ranking", "type classement\nlignes CLASSEMENT\n"},
        {"grouped-cross", "type croise-regroupement\nlignes SATISFG\ncolonnes SEXE total\ncalculs 0 2\n"},
        {"mixed", "type mixte\nlignes TRANCHE total stat:0 stat:1\n"},
        {"importance", "type taux-importance\nlignes MARQUES total\ncolonnes REGION\n"},
        {"answers", "type reponses\nlignes SERVICE\ntitre Avis sur le service\n"},
    };
    return cases;
}

inline std::string Text(const RequestCase& request) {
    if (request.text != nullptr)
        return request.text;
    std::ifstream in(std::filesystem::path(MORVANE_SOURCE_DIR) / "tests" / "golden" /
                         (std::string("qesrun-") + request.name + ".req"),
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Adds SATISFG to the questionnaire of the context (not opened yet): satisfied and dissatisfied
// answers, each a group over its modalities of SATISF. False when it cannot be written.
inline bool AddSubTotalRecode(CContexteEtude& context) {
    CDBQuestionnaire file(context);
    if (!file.Open(false) || !CTblRecode::CreerTable(file.GetDatabase()))
        return false;
    CTblRecode table(file.GetDatabase(), 404);
    table.Open();
    table.AddNew();
    table.m_Type = CRecodage::kModalite;
    table.m_CodeQuestion = 10;
    table.m_CodeRecodageQuestion = 0;
    table.m_Libelle = "SATISFG";
    table.m_Regroupement =
        "0;0;Satisfaits|1;1;Très|2;1;Plutôt|0;0;Réservés|3;1;Neutres|4;1;Insatisfaits|5;1;Pas du tout|";
    table.Update();
    return true;
}

} // namespace request_type_cases
