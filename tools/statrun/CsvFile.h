#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

class CQuestionEtendue;
struct Message;

namespace statrun {

// The arguments that name columns, rows or questions: a 1-based range "A-B" or a single "A", as
// 0-based indexes (nothing when it does not read as one); names separated by commas.
std::optional<std::vector<int>> Range(const std::string& text);
std::vector<std::string> Names(const std::string& text);

// The data could not be analysed: the reason on err after the command's name; answers the data
// status, 1.
int Fail(const std::string& text, std::ostream& err);
int Fail(const Message& message, std::ostream& err);

// What a mode takes of a question it is given by name.
enum class QuestionKind { Numeric, Closed };

// 0 when the question (found by `name`, null when the questionnaire has none) is of that kind;
// otherwise 1, the data status, with the reason on err.
int RefuseQuestion(const CQuestionEtendue* question, const std::string& name, QuestionKind kind, std::ostream& err);

} // namespace statrun
