#include "platform/db/NumberText.h"

#include "platform/db/Value.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

// The texts that read as numbers, with the value each writes (by hand).
TEST(NumberText, ReadsTheWholeTextAsADecimalNumber) {
    const struct {
        const char* text;
        double value;
    } read[] = {
        {"12", 12.0},       {"-12", -12.0},   {"+12", 12.0},      {" 1.5\t", 1.5},   {".5", 0.5},
        {"5.", 5.0},        {"1e3", 1000.0},  {"1E-3", 0.001},    {"-2.5e+2", -250.0},
        {"1e308", 1e308},   {"-0", 0.0},      {"0.000", 0.0},
        // Below the smallest double: 0, as R reads it.
        {"1e-400", 0.0},    {"-1e-400", 0.0},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.text);
        const std::optional<double> value = db::NumberText::Read(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }
}

TEST(NumberText, RefusesEveryTextThatIsNotAFiniteNumber) {
    for (const char* text : {"", " ", "12abc", "abc", "1,5", "1.2.3", "--1", "+-1", "-+1", "+", "-", ".", "e5",
                             "1e", "1e+", "1e1.5", "0x10", "0x1p3", "nan", "NaN", "-nan", "inf", "-inf", "Infinity",
                             "1e999", "-1e999", "1 2", "１２"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(db::NumberText::Read(text).has_value());
    }
}

// A stored answer is read by the same rule; an infinity SQLite keeps, or a "nan" typed as text,
// is no finite number.
TEST(NumberText, StoredValuesAreFiniteNumbersOrNone) {
    EXPECT_EQ(db::Value("12,5").toFiniteDouble(), 12.5);
    EXPECT_EQ(db::Value(7).toFiniteDouble(), 7.0);
    EXPECT_FALSE(db::Value(std::numeric_limits<double>::infinity()).toFiniteDouble().has_value());
    EXPECT_FALSE(db::Value(std::nan("")).toFiniteDouble().has_value());
    EXPECT_FALSE(db::Value("nan").toFiniteDouble().has_value());
    EXPECT_FALSE(db::Value("inf").toFiniteDouble().has_value());
    EXPECT_FALSE(db::Value().toFiniteDouble().has_value());
}

} // namespace
