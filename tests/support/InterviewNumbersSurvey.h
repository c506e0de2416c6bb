#pragma once

// A survey whose interviews are stored under the numbers 100001, 100002 and 100007, as an export
// of a study field's interviews keeps them, with an open question AVIS, a closed GROUPE and a
// loop of persons whose first names PRENOM are open answers:
//
//   interview  AVIS          GROUPE   persons (PRENOM)
//   100001     chat noir     Deux     Paul, Léa
//   100002     (none)        Un
//   100007     le chat       Deux     Anne
namespace interview_numbers {

constexpr const char* kSurvey = R"(
questionnaire "Avis" language=fr
language 1036 fr "Français"
question 1 AVIS open
  caption fr "Votre avis"
question 2 GROUPE closed
  caption fr "Groupe"
  modality 1 fr "Un"
  modality 2 fr "Deux"
loop 500 PERSONNES count=3
  caption fr "Personnes"
  question 51 PRENOM open
    caption fr "Prénom"
end
records
Cle1,1;1,2;1
100001,"chat noir",2
100002,,1
100007,"le chat",2
end
records loop=500
Cle1,Cle2,Ordre,51;1
100001,1,1,Paul
100001,2,2,Léa
100007,1,1,Anne
end
)";

// What the listings refuse of PRENOM, as the dictionary refuses it.
constexpr const char* kLoopRefused =
    "La question 'Prénom' n'est pas posée une fois par interview : ses réponses ouvertes ne peuvent pas être "
    "analysées.";

} // namespace interview_numbers
