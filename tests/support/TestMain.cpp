#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// The main of every test program. With MORVANE_TEST_USER_LOCALE set, the process takes the locale
// of its environment before the first test, as the program does when Qt starts: the suite's run
// under LC_ALL=fr_FR.UTF-8 then writes every number a French user's process would. A locale that
// is not installed fails the run rather than letting it pass in the C locale.
int main(int argc, char** argv) {
    if (const char* asked = std::getenv("MORVANE_TEST_USER_LOCALE"); asked != nullptr && *asked != '\0') {
        if (std::setlocale(LC_ALL, "") == nullptr) {
            const char* wanted = std::getenv("LC_ALL");
            std::fprintf(stderr, "the locale %s is not installed (make deps generates it)\n",
                         wanted != nullptr ? wanted : "of the environment");
            return 1;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
