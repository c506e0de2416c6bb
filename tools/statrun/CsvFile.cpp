/*
 * Helpers shared by the modes of statistics-run for reading arguments and reporting refusals.
 * Range and Names turn an option's text into 0-based indexes or names. Fail and RefuseQuestion
 * write one message on err and answer 1, the data status, which callers return as is.
 */
#include "tools/statrun/CsvFile.h"

#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "platform/questionnaire/UserText.h"

#include <sstream>

namespace statrun {

// A 1-based range "A-B" or a single "A", as 0-based indexes.
std::optional<std::vector<int>> Range(const std::string& text) {
    int first = 0;
    int last = 0;
    char dash = 0;
    std::istringstream in(text);
    if (!(in >> first))
        return std::nullopt;
    last = first;
    // After the first number, a character must be '-' followed by a number: "3-" and "3x" give
    // nullopt, and "4" alone reads no dash, so last stays 4.
    if (in >> dash && (dash != '-' || !(in >> last)))
        return std::nullopt;
    // Zero, negatives and reversed bounds are refused, while "3-5" yields the indexes 2, 3 and 4.
    if (first < 1 || last < first)
        return std::nullopt;
    std::vector<int> indexes;
    for (int i = first; i <= last; ++i)
        indexes.push_back(i - 1);
    return indexes;
}

std::vector<std::string> Names(const std::string& text) {
    std::vector<std::string> names;
    std::string name;
    std::istringstream in(text);
    // Empty pieces are dropped, so "a,,b," gives a and b; the names are not trimmed.
    while (std::getline(in, name, ','))
        if (!name.empty())
            names.push_back(name);
    return names;
}

// The command's name goes first on the line.
int Fail(const std::string& text, std::ostream& err) {
    err << "statistics-run: " << text << "\n";
    return 1;
}

int Fail(const Message& message, std::ostream& err) { return Fail(StringTable::Format(message), err); }

int RefuseQuestion(const CQuestionEtendue* question, const std::string& name, QuestionKind kind, std::ostream& err) {
    Message refusal;
    const std::string named = UserText::Echo(name);
    // A missing question is refused before its kind is looked at, and the name is echoed through
    // UserText::Echo.
    if (question == nullptr)
        refusal = Message(StringTable::kStatrunQuestionAbsente, {named});
    else if (kind == QuestionKind::Numeric && !question->EstNumerique())
        refusal = Message(StringTable::kStatrunQuestionNonNumerique, {named});
    else if (kind == QuestionKind::Closed && !question->EstFermee())
        refusal = Message(StringTable::kStatrunQuestionNonFermee, {named});
    else
        return 0;
    return Fail(refusal, err);
}

} // namespace statrun
