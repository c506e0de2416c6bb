// Linked into every test program: the user's settings folder ($XDG_CONFIG_HOME) becomes one of the
// build tree before any test runs, so that "Velto.ini", the library the program makes the first
// time it writes a stop word, a weighting, a recode or a style, and the settings file are never
// the ones of whoever runs the tests. A test that needs a folder of its own still sets one. Each
// run of the suite (the plain one and the French one) has a temporary folder of its own, and the
// settings folder is taken inside it so that the two runs never share one.
#include <cstdlib>
#include <string>

namespace {

[[maybe_unused]] const bool kSettingsFolderOfTests = [] {
    const char* temporary = std::getenv("TEST_TMPDIR");
    const std::string folder = temporary != nullptr && *temporary != '\0' ? std::string(temporary) + "config"
                                                                          : std::string(MORVANE_TEST_SETTINGS_HOME);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return true;
}();

} // namespace
