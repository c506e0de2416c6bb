#pragma once

#include "app/Ligne.h"
#include "tabulation/Tableau.h"

#include <cstdint>
#include <string>

// The listing of the open answers as "Visualiser les réponses" makes it, for the tests of long
// tables.

inline constexpr const char* kAnswerPrefix = "Réponse numéro ";

inline std::string Repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The answer of row `row` in a table of varied answers: a short one, a long one of words that
// fill their lines badly (an estimate by length falls short of it, and of no other), a word too
// long for a narrow column, and one with a line break.
inline std::string VariedAnswer(std::int32_t row) {
    const std::string number = std::to_string(row + 1);
    switch (row % 4) {
    case 0:
        return kAnswerPrefix + number;
    case 1:
        return kAnswerPrefix + number + " " + Repeat("abcdefghijklm ", 30) + "fin";
    case 2:
        return kAnswerPrefix + number + " Anticonstitutionnellementanticonstitutionnellement";
    default:
        return "Oui\r\nnon " + number;
    }
}

// The listing of the table's rows of answers (a table of one row-label level and one column):
// one row label each, valued with its interview number under "Numéro d'interview".
inline void FillAnswers(CTableau& table, bool varied) {
    const CLigne column("Numéro d'interview");
    table.SetLibelleColonne(0, 0, &column);
    table.SetMarque(0, CTableauBase::kMarqueEffectif);
    for (std::int32_t row = 0; row < table.RowCount(); ++row) {
        const CLigne label(varied ? VariedAnswer(row) : kAnswerPrefix + std::to_string(row + 1));
        table.SetLibelleLigne(0, row, &label);
        table.SetValeur(row, 0, row + 1);
    }
}

// The listing of `rows` answers.
inline CTableau AnswersTable(std::int32_t rows, bool varied) {
    CTableau table(1, 1, rows, 1, CTableauBase::kMarqueParColonne);
    FillAnswers(table, varied);
    return table;
}
