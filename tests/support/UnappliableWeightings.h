#pragma once

// Weightings that cannot be applied as they were defined, on a survey holding SEXE (two
// modalities, "Homme" and "Femme", which every interview answers), LIEN (a closed question of two
// modalities in a loop), a closed question damaged by DamageSql (UnappliableStudyFields.h) and a
// numeric question some interview did not answer.
// Each has a target on SEXE whose values reach the interview count, so that dropping what is
// wrong with it, or reading it as no weighting, would still give a plausible table.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/Redressement.h"
#include "app/StoredQuestionReference.h"
#include "recodes/EditionRedressement.h"

namespace test_support {

struct UnappliableWeighting {
    std::string name;
    std::string said; // the whole sentence that refuses it
};

// Stores the weightings in the survey and its file: a target on a question no longer in the
// questionnaire (code 77), on a recode of SEXE no longer in it (99), an initial-weight question
// no longer in it (code 78), one with a missing answer (`withMissing`), a target on the damaged
// question, one on LIEN, a target giving no value to "Femme", and targets summing short of the
// total.
inline std::vector<UnappliableWeighting> StoreUnappliableWeightings(CContexteEtude& context,
                                                                    const std::string& damaged,
                                                                    const std::string& withMissing) {
    const auto reference = [&context](const std::string& name) {
        const CQuestionEtendue* question = context.TrouverQuestionParNom(name);
        EXPECT_NE(question, nullptr) << name;
        return StoredQuestionReference::Of(question);
    };
    const int n = context.DonnerNbreInterviews();
    const std::string men = std::to_string(n / 2);
    const std::string women = std::to_string(n - n / 2);
    const std::string sexe = reference("SEXE").Text();
    const std::string sexeTarget = sexe + "|1|2|" + men + "@" + women + "@#";
    const auto store = [&](const std::string& name, const std::string& initial, const std::string& targets) {
        CRedressement weighting;
        weighting.name = name;
        weighting.NTotal = n;
        weighting.definition = initial + "~0@@0|0|1|#" + targets;
        std::string error;
        EXPECT_TRUE(EnregistrerRedressement(weighting, context, error)) << error;
    };
    const std::string none = "0@@0";
    store("Cible supprimée", none, sexeTarget + "77@@0|1|2|1@1@#");
    store("Regroupement supprimé", none, sexeTarget + std::to_string(reference("SEXE").code) + "@@99|1|2|1@1@#");
    store("Poids supprimé", "78@@0", sexeTarget);
    store("Poids sans réponse", reference(withMissing).Text(), sexeTarget);
    store("Cible endommagée", none, sexeTarget + reference(damaged).Text() + "|1|2|1@1@#");
    // Every interview wanted in LIEN's first modality, none in its others (the not-asked one takes no value).
    std::string lien = reference("LIEN").Text() + "|1|2|" + std::to_string(n) + "@";
    if (const CQuestionEtendue* question = context.TrouverQuestionParNom("LIEN"))
        for (int k = 1; k < question->GetNbreModalite(); ++k)
            lien += question->GetCodeModalite(k) == -2 ? "" : "0@";
    store("Cible d'une boucle", none, sexeTarget + lien + "#");
    store("Cible sans valeur", none, sexe + "|1|2|" + men + "@@#");
    store("Cible incomplète", none, sexe + "|1|2|" + men + "@" + std::to_string(n / 4) + "@#");

    const auto caption = [&context](const std::string& name) {
        const CQuestionEtendue* question = context.TrouverQuestionParNom(name);
        return question != nullptr ? question->GetCaption() : name;
    };
    const std::string start = "' ne peut pas être calculé : ";
    return {
        {"Cible supprimée", "Le redressement 'Cible supprimée" + start +
                                "la question d'un de ses objectifs (code 77) n'est plus dans le questionnaire. "
                                "Modifiez ou supprimez cet objectif."},
        {"Regroupement supprimé",
         "Le redressement 'Regroupement supprimé" + start + "le regroupement d'un de ses objectifs (question de code " +
             std::to_string(reference("SEXE").code) +
             ", regroupement 99) n'est plus dans le questionnaire. Modifiez ou supprimez cet objectif."},
        {"Poids supprimé", "Le redressement 'Poids supprimé" + start +
                               "sa question de poids initial (code 78) n'est plus dans le questionnaire. "
                               "Choisissez-en une autre, ou aucune."},
        {"Poids sans réponse", "Le redressement 'Poids sans réponse" + start + "sa question de poids initial '" +
                                   caption(withMissing) + "' a des valeurs négatives ou manquantes."},
        {"Cible endommagée", "Le redressement 'Cible endommagée" + start + "son objectif sur la question '" +
                                 caption(damaged) +
                                 "' ne peut pas être évalué : elle n'est plus une question fermée à une seule "
                                 "réponse. Modifiez ou supprimez cet objectif."},
        {"Cible d'une boucle", "Le redressement 'Cible d'une boucle" + start + "son objectif sur la question '" +
                                   caption("LIEN") + "' ne peut pas être évalué. La question '" + caption("LIEN") +
                                   "' n'est pas compatible avec le niveau '" + context.DonnerNiveau(0)->GetCaption() +
                                   "'."},
        {"Cible sans valeur", "Le redressement 'Cible sans valeur" + start + "la question '" + caption("SEXE") +
                                  "' n'a pas de valeur désirée pour sa modalité 'Femme'. Ses objectifs doivent "
                                  "être définis à nouveau."},
        {"Cible incomplète", "Le redressement 'Cible incomplète" + start + "les valeurs désirées de la question '" +
                                 caption("SEXE") + "' totalisent " + std::to_string(n / 2 + n / 4) +
                                 " au lieu de " + std::to_string(n) +
                                 ". Ses objectifs doivent être définis à nouveau."},
    };
}

} // namespace test_support
