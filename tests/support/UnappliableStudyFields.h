#pragma once

// Study fields that cannot be applied to the interviews of a survey holding SEXE (two
// modalities, which every interview answers), LIEN (a closed question of a loop) and a question
// damaged by DamageSql (counting three answers where its table holds one field); two more select
// on SEXE nothing, or a stored text that is not a list of modalities. Each field joins
// its condition by OR to one on SEXE that every interview meets, so that taking the condition for
// everyone, or for no one, would pass for the field.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ChampEtude.h"
#include "app/ContexteEtude.h"
#include "recodes/StockageChampsEtude.h"

namespace test_support {

struct UnappliableStudyField {
    std::string name;
    std::string said; // how the sentence that refuses it begins
};

// Run on the questionnaire's file behind the program's back: the question then counts three
// answers.
inline std::string DamageSql(const std::string& damaged) {
    return "UPDATE Question SET AnswerCount = 3 WHERE Name = '" + damaged + "'";
}

// Stores the fields in the survey and its file: on a question no longer in the questionnaire
// (code 77), on LIEN, on the damaged question (a closed one or a numeric one), on SEXE with no
// modality selected, and on SEXE with the selection "abc;" (another program's, or damaged).
inline std::vector<UnappliableStudyField> StoreUnappliableStudyFields(CContexteEtude& context,
                                                                      const std::string& damaged) {
    const auto named = [&context](const std::string& name) {
        CQuestionEtendue* question = context.TrouverQuestionParNom(name);
        EXPECT_NE(question, nullptr) << name;
        return question;
    };
    const auto store = [&](const std::string& name, const std::function<void(CChampCondition&)>& define) {
        CChampEtude field;
        field.name = name;
        field.connectors = {0, 1, 1};
        define(field.conditions[0]);
        field.conditions[1].SetQuestion(named("SEXE"));
        field.conditions[1].SetModalites({0, 1});
        std::string error;
        EXPECT_TRUE(EnregistrerChampEtude(field, context, error)) << error;
    };
    store("Supprimée", [](CChampCondition& c) { c.SetQuestion(77, "", 0); });
    store("Enfants", [&](CChampCondition& c) {
        c.SetQuestion(named("LIEN"));
        c.SetModalites({1});
    });
    store("Endommagée", [&](CChampCondition& c) {
        CQuestionEtendue* question = named(damaged);
        c.SetQuestion(question);
        // At least one of the first modalities, or a value of at least 18.
        c.kind = question != nullptr && question->EstAModalite() ? 0 : 7;
        c.SetModalites({0});
        c.a = 18.0;
    });
    store("Sans modalité", [&](CChampCondition& c) { c.SetQuestion(named("SEXE")); });
    store("Illisible", [&](CChampCondition& c) {
        c.SetQuestion(named("SEXE"));
        c.LireListeModalites("abc;");
    });
    const std::string start = " ne peut pas être appliqué : ";
    return {
        {"Supprimée", "Le champ d'étude 'Supprimée'" + start +
                          "la question de sa condition 1 (code 77) n'est plus dans le questionnaire. Modifiez ou "
                          "supprimez cette condition."},
        {"Enfants", "Le champ d'étude 'Enfants'" + start +
                        "sa condition 1 sur la question 'LIEN' ne peut pas être évaluée. Question '"},
        {"Endommagée", "Le champ d'étude 'Endommagée'" + start + "sa condition 1 sur la question '" + damaged +
                           "' ne peut pas être évaluée. La question '" + damaged + "' compte 3 réponses, mais la "
                           "table « VEL Reponse1 » n'a pas de champ pour sa réponse 2"},
        {"Sans modalité", "Le champ d'étude 'Sans modalité'" + start +
                              "sa condition 1 sur la question 'SEXE' ne peut pas être évaluée. Elle ne sélectionne "
                              "aucune modalité."},
        {"Illisible", "Le champ d'étude 'Illisible'" + start +
                          "sa condition 1 sur la question 'SEXE' ne peut pas être évaluée. Sa sélection enregistrée "
                          "(« abc; ») ne se lit pas comme une liste de modalités."},
    };
}

} // namespace test_support
