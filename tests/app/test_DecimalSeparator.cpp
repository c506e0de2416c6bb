// The one decision on the decimal separator of the numbers the program shows: taken from the
// process's locale at start-up, "." until then (the command-line tools never take it), never a
// thousands separator, and "." kept on a thread that writes a document for another program.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/DecimalSeparator.h"
#include "support/LocaleGuard.h"
#include "support/ShownNumbers.h"

namespace {

using test_support::ForgetTheRunsSeparator;
using test_support::LocaleGuard;

// Takes the decision under the named locale, the process's own locale restored after.
char DecisionUnder(const char* locale) {
    const LocaleGuard guard(locale);
    EXPECT_TRUE(guard.Active()) << locale << " is not installed (make deps generates fr_FR.UTF-8)";
    DecimalSeparator::TakeFromLocale();
    return DecimalSeparator::Shown();
}

TEST(DecimalSeparatorTest, TheToolsAndTheProgramBeforeItsStartUpShowAPoint) {
    // Whatever the run's locale: nothing took the decision in this process.
    EXPECT_EQ(DecimalSeparator::Shown(), '.');
    EXPECT_EQ(DecimalSeparator::ShowG(48.6), "48.6");
}

TEST(DecimalSeparatorTest, TheSeparatorIsTheLocalesOwn) {
    const struct {
        const char* locale;
        char separator;
    } cases[] = {{"fr_FR.UTF-8", ','}, {"C", '.'}, {"C.UTF-8", '.'}, {"POSIX", '.'}};
    for (const auto& c : cases)
        EXPECT_EQ(DecisionUnder(c.locale), c.separator) << c.locale;
    ForgetTheRunsSeparator();
}

// The figures of the brief examples, written with each separator: printf's "%g" and "%.Nf" with
// the decimal point replaced, no thousands separator, exponents and signs kept.
TEST(DecimalSeparatorTest, NumbersAreWrittenAsPrintfWritesThemWithTheSeparator) {
    const struct {
        double value;
        int precision; // -1: "%.1f"
        const char* point;
        const char* comma;
    } cases[] = {
        {48.6, 6, "48.6", "48,6"},
        {0.0447, 6, "0.0447", "0,0447"},
        {1000.0, 6, "1000", "1000"},
        {1234567.0, 7, "1234567", "1234567"},
        {-2.5e-15, 6, "-2.5e-15", "-2,5e-15"},
        {2000.0, -1, "2000.0", "2000,0"},
        {980.5, 15, "980.5", "980,5"},
    };
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        const char separator = DecisionUnder(locale);
        for (const auto& c : cases) {
            const std::string shown =
                c.precision < 0 ? DecimalSeparator::ShowFixed(c.value, 1) : DecimalSeparator::ShowG(c.value, c.precision);
            EXPECT_EQ(shown, separator == ',' ? c.comma : c.point) << locale << ": " << c.point;
        }
    }
    ForgetTheRunsSeparator();
}

TEST(DecimalSeparatorTest, AThreadWritingForAProgramKeepsThePointWithoutTouchingTheOthers) {
    ASSERT_EQ(DecisionUnder("fr_FR.UTF-8"), ',');
    {
        const DecimalSeparator::PointScope workbook;
        EXPECT_EQ(DecimalSeparator::Show("19.4"), "19.4");
        {
            const DecimalSeparator::PointScope nested;
            EXPECT_EQ(DecimalSeparator::Shown(), '.');
        }
        EXPECT_EQ(DecimalSeparator::Shown(), '.') << "the outer scope still holds";
        char elsewhere = 0;
        std::thread window([&elsewhere] { elsewhere = DecimalSeparator::Shown(); });
        window.join();
        EXPECT_EQ(elsewhere, ',');
    }
    EXPECT_EQ(DecimalSeparator::Show("19.4"), "19,4");
    ForgetTheRunsSeparator();
}

} // namespace
