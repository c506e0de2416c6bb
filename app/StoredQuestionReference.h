#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CEnquete;
class CQuestionEtendue;

// A question as a stored definition names it: its code, its loop keys ("%ld;" per key) and the
// code of the recode that makes it (0: the question itself). Code 0 names no question. Kept
// beside a bound question so that a definition whose question is gone still says which it was,
// and is written back as it was read.
struct StoredQuestionReference {
    std::int32_t code = 0;
    std::string keys;
    std::int32_t recode = 0;

    // The reference of the question (code 0 for none).
    static StoredQuestionReference Of(const CQuestionEtendue* question);
    // "code@keys@recode" or "code@recode"; nothing for any other form or a number that does not read.
    static std::optional<StoredQuestionReference> Read(const std::string& text);

    bool NamesAQuestion() const { return code != 0; }
    // The question of the survey it names, or null.
    CQuestionEtendue* Find(const CEnquete& survey) const;
    // "code@keys@recode", as stored.
    std::string Text() const;
    // What stands for the question once it is gone: "Question supprimée (code 3)", with its
    // recode when it has one.
    std::string GoneCaption() const;

    bool operator==(const StoredQuestionReference&) const = default;
};
