// The INI reader of the settings files, in both syntaxes: any bytes read whole and are written back
// unchanged; a key given a value reads it back once the file is written and read again (in the
// Escaped syntax whatever the value, in the Plain one a value of a single line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/IniFile.h"

namespace {

// The file each input is written to, removed when the run ends.
struct ScratchFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_ini_file." + std::to_string(::getpid()) + ".ini");
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path& Scratch() {
    static const ScratchFile file;
    return file.path;
}

void Check(IniFile::Syntax syntax, const std::string& bytes, const std::string& value) {
    IniFile ini(syntax);
    if (ini.Load(Scratch()) != 0 || ini.Text() != bytes)
        std::abort();
    (void)ini.Value("Options", "CaptionType");
    ini.SetValue("Réglages à part", "Clé/1", value);
    if (ini.Save(Scratch()) != 0)
        std::abort();
    IniFile again(syntax);
    if (again.Load(Scratch()) != 0 || again.Value("Réglages à part", "Clé/1") != value)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The value to write: the first line of the input, whole in the Escaped syntax.
    const std::string value = bytes.substr(0, bytes.find('\n'));
    for (const auto syntax : {IniFile::Syntax::Plain, IniFile::Syntax::Escaped}) {
        std::ofstream(Scratch(), std::ios::binary | std::ios::trunc) << bytes;
        const bool plain = syntax == IniFile::Syntax::Plain;
        Check(syntax, bytes, plain ? std::string("/srv/bibliothèque.bib") : value + "\n\t\"\\;,=@ ");
    }
    return 0;
}
