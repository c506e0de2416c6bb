#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Message.h"

struct FormulaError;

// The cause of a formula error in French words, by its code (FormulaError), for the messages
// that tell the analyst why a formula was refused; an unknown code gives "erreur N".
std::string FormulaErrorText(std::int32_t code);

// The two texts of a command that tell why a formula was refused: it cannot be computed, or its
// answers cannot be read (FormulaError::kLectureImpossible). Each takes the command's own leading
// arguments (a study field's name), then the cause in French words, the code and the position,
// then the length when the texts show it, and for the reading the reader's own text last.
struct FormulaErrorTexts {
    int computed;
    int reading;
    bool withLength;
};

// The message telling why the formula was refused, made the same way for every command that
// evaluates one.
Message FormulaErrorMessage(const FormulaError& error, const FormulaErrorTexts& texts,
                            std::vector<std::string> leading = {});
