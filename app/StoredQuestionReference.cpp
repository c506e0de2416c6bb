/*
 * Converts between a question and the "code@keys@recode" text that stored definitions use to name
 * it, and finds the named question in a survey. Read accepts both the three-part and the two-part
 * form. Text always writes three parts, so "5@0" is written back as "5@@0". GoneCaption gives the
 * display text used once the question no longer exists.
 */
#include "app/StoredQuestionReference.h"

#include <vector>

#include "app/Enquete.h"
#include "app/StringTable.h"
#include "platform/questionnaire/StaticTools.h"

StoredQuestionReference StoredQuestionReference::Of(const CQuestionEtendue* question) {
    StoredQuestionReference reference;
    CEnquete::DonnerReferenceQuestion(question, reference.code, reference.keys, reference.recode);
    return reference;
}

std::optional<StoredQuestionReference> StoredQuestionReference::Read(const std::string& text) {
    std::vector<std::string> parts;
    // Splits at each '@'. "5@2;@0" gives three parts, and "5@0" gives two, with no keys.
    CStaticTools::LireChaineSeparateurString(text, '@', parts);
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    StoredQuestionReference reference;
    // The first and last parts must be numbers for the reference to be read. The middle part is
    // kept as text without any check.
    if (!CStaticTools::EstLong(parts.front(), reference.code) || !CStaticTools::EstLong(parts.back(), reference.recode))
        return std::nullopt;
    if (parts.size() == 3)
        reference.keys = parts[1];
    return reference;
}

CQuestionEtendue* StoredQuestionReference::Find(const CEnquete& survey) const {
    // Code 0 names no question, so the survey is not searched and the result is null.
    return NamesAQuestion() ? survey.TrouverQuestion(code, keys, recode) : nullptr;
}

std::string StoredQuestionReference::Text() const {
    return std::to_string(code) + '@' + keys + '@' + std::to_string(recode);
}

std::string StoredQuestionReference::GoneCaption() const {
    // A recode other than 0 picks the message that shows both numbers. For example, code 12 with
    // recode 3 gives "Question supprimée (code 12, recodage 3)", while recode 0 gives "Question
    // supprimée (code 12)".
    if (recode != 0)
        return StringTable::Format(
            Message(StringTable::kQuestionRecodeeSupprimee, {std::to_string(code), std::to_string(recode)}));
    return StringTable::Format(Message(StringTable::kQuestionSupprimee, {std::to_string(code)}));
}
