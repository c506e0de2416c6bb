#pragma once

// The decimal separator an analyst reads in the run of the suite at hand. The French run (the tests
// named *_fr, under LC_ALL=fr_FR.UTF-8 with MORVANE_TEST_USER_LOCALE) stands for a French desktop,
// where the program shows "48,6 %"; the plain run for the C locale, where it shows "48.6 %". The
// expected texts of a test are written with "." and passed through Shown.

#include <clocale>
#include <cstdlib>
#include <string>

#include "app/DecimalSeparator.h"
#include "support/LocaleGuard.h"

namespace test_support {

inline bool FrenchRun() {
    const char* french = std::getenv("MORVANE_TEST_USER_LOCALE");
    return french != nullptr && *french != '\0';
}

inline char ShownSeparator() { return FrenchRun() ? ',' : '.'; }

// A number written with "." (every point of the text, a text of several numbers included), as the
// analyst of this run reads it.
inline std::string Shown(std::string text) {
    for (char& c : text)
        if (c == '.')
            c = ShownSeparator();
    return text;
}

// The "." of the command-line tools, which never take the locale's separator, as before the
// program's start-up took it.
inline void ForgetTheRunsSeparator() {
    const LocaleGuard classic("C");
    DecimalSeparator::TakeFromLocale();
}

// For its life, the program's numbers take the separator of the run's locale, as the program's
// start-up takes it; after, the tools' ".".
class ShownNumbersOfTheRun {
public:
    ShownNumbersOfTheRun() { DecimalSeparator::TakeFromLocale(); }
    ~ShownNumbersOfTheRun() { ForgetTheRunsSeparator(); }
    ShownNumbersOfTheRun(const ShownNumbersOfTheRun&) = delete;
    ShownNumbersOfTheRun& operator=(const ShownNumbersOfTheRun&) = delete;
};

} // namespace test_support
