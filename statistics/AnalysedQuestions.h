#pragma once

#include <cstdint>
#include <vector>

#include "app/ProgressSlice.h"
#include "tabulation/Profil.h"

class CDataAccess;
class CEnquete;
class CQuestionEtendue;
struct TableauDisjonctif;
struct TableauNumerique;

// What an analysis of questions reads, and the one way its data table is made of it. Every
// analysis window (factor analyses, typologies, classifications) and statistics-run make their
// table here, so that one request gives one table, hence the same numbers, in both.
//
// A closed question gives a column per chosen modality. An interview without an answer to it reads
// as its "Non interrogé" modality: it counts in that column when the modality is chosen, as it
// counts in a cross table. A numeric question gives one column, its missing values (-999999.99,
// -888888.88) treated as the option says.
class AnalysedQuestions {
public:
    // Every interview of the survey active, none illustrative, at the interview level: an analysis
    // window as it opens.
    explicit AnalysedQuestions(const CEnquete& survey);
    // A window's choices as they stand.
    AnalysedQuestions(const CProfil& profilActif, const CProfil& profilIllustratif, std::vector<std::int32_t> actifs,
                      std::vector<std::int32_t> illustratifs, int optionTableau, int niveauDonnees);

    // A question added whole, as the profile dialogs add one: a closed question with every one of
    // its modalities, "Non interrogé" included; any other question alone.
    static void AjouterQuestion(CProfil& profile, CQuestionEtendue& question);

    // The table of the closed questions' chosen modalities, or of the numeric questions' values, as
    // ConstruireTableauDisjonctif and ConstruireTableauNumerique make it (their failures and
    // progress).
    bool ConstruireDisjonctif(CDataAccess& access, TableauDisjonctif& table, ProgressSlice progression = {}) const;
    bool ConstruireNumerique(CDataAccess& access, TableauNumerique& table, ProgressSlice progression = {}) const;

    CProfil actives;
    CProfil illustratives;
    std::vector<std::int32_t> interviewsActives;
    std::vector<std::int32_t> interviewsIllustratives;
    // The option of the data table, as the options dialog of the windows gives it: for numeric
    // questions what becomes of a missing value (ModeValeursManquantes); for closed questions, 1
    // labels each column "question:modality", any other value the modality alone.
    int option = 0;
    int niveau = 0;
};
