// Linked into every test program: the user's settings folder ($XDG_CONFIG_HOME) becomes one of the
// build tree before any test runs, so that "Velto.ini", the library the program makes the first
// time it writes a stop word, a weighting, a recode or a style, and the settings file are never
// the ones of whoever runs the tests. A test that needs a folder of its own still sets one.
#include <cstdlib>

namespace {

[[maybe_unused]] const bool kSettingsFolderOfTests = [] {
    ::setenv("XDG_CONFIG_HOME", MORVANE_TEST_SETTINGS_HOME, 1);
    return true;
}();

} // namespace
