#pragma once

#include <optional>
#include <string>

#include "app/Message.h"

// The one check of every export's target, made before anything is written: an export never
// replaces the open questionnaire nor a portfolio open in the program (OpenDocuments). A file is
// recognised whichever way its path is written: links followed, "." and ".." resolved, hard links
// recognised, a file not made yet compared by its canonical path.
namespace ExportTarget {

// The refusal to show, naming the target as it was given: 64040 for the questionnaire
// (`questionnairePath`, empty when none is open), 64404 for an open portfolio. None for a target
// that is neither. A portfolio saved under a name of its choice passes its own file as `saved`
// (empty when it has none yet): it may replace that file, never the questionnaire nor another
// open portfolio.
std::optional<Message> Refus(const std::string& target, const std::string& questionnairePath,
                             const std::string& saved = {});

// Whether the two paths name the same file.
bool MemeFichier(const std::string& left, const std::string& right);

} // namespace ExportTarget
