// The texts of the string table, read as the analyst reads them: no misspelling met before in the
// program's texts, and no name opened by a quote that is not closed ("Question '%s dans le
// niveau" read "Question 'AGE dans le niveau").
#include "app/StringTable.h"
#include "support/Misspellings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every id the table gives a text; the ids are numbers of five digits at the most.
std::vector<std::string> EveryText() {
    std::vector<std::string> texts;
    for (int id = 1; id < 100000; ++id)
        if (const std::string& text = StringTable::Text(id); !text.empty())
            texts.push_back(text);
    return texts;
}

// A quote that opens a name ("'%s", after a blank or at the start) and no quote right after the
// conversion to close it.
bool HasUnclosedName(const std::string& text) {
    for (std::size_t at = text.find("'%"); at != std::string::npos; at = text.find("'%", at + 1)) {
        const bool opens = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(';
        const std::size_t end = text.find_first_of("diouxXeEfFgGsc", at + 2);
        if (opens && end != std::string::npos && (end + 1 == text.size() || text[end + 1] != '\''))
            return true;
    }
    return false;
}

TEST(StringTableTexts, NoTextHoldsAMisspellingOrAnUnclosedName) {
    const std::vector<std::string> texts = EveryText();
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& text : texts) {
        for (const auto& [wrong, right] : misspellings::kMisspellings)
            EXPECT_EQ(text.find(wrong), std::string::npos) << text << " (" << right << ")";
        EXPECT_FALSE(HasUnclosedName(text)) << text;
    }
}

} // namespace
