#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/IniFile.h"
#include "app/Message.h"
#include "app/SettingsStore.h"

// The user's preferences in the settings file "Morvane.ini" of the settings folder, in the layout
// that earlier versions of the program gave it (IniFile's Escaped syntax), so that their files
// read whole and stay readable by them.
//
// The file is read once, at the start, through the regular-file check: a link to a regular file
// is read. Something else at its name (a pipe, a folder, a device), or a file that cannot be read,
// leaves every setting at its default; the file is then never written over during the run, so that
// settings the program could not read are not lost. Otherwise each change is written at once,
// whole, through the file writer: the file is read again first, so that what another run of the
// program wrote meanwhile stays, and a link at its name is replaced by the file, never followed.
// A change that cannot be written is kept for the rest of the run (the settings' writers ignore
// failures, as the user cannot act on them at that moment).
class IniSettingsStore final : public SettingsStore {
public:
    static constexpr const char* kFileName = "Morvane.ini";

    // Nothing is read yet: every key is absent until Load.
    explicit IniSettingsStore(std::filesystem::path file);

    // Reads the file: 0, also when there is none yet; else the error (errno, or
    // FileError::kNotRegularFile), at once, and the file is left alone for the run.
    int Load();

    // The store of the settings file of `folder`, read. When the file cannot be read, `problem`
    // receives the message that tells the user the program runs on its defaults.
    static std::unique_ptr<IniSettingsStore> OpenUserSettings(const std::string& folder,
                                                              std::optional<Message>& problem);

    std::optional<int> ReadInteger(const std::string& section, const std::string& key) const override;
    std::optional<std::string> ReadString(const std::string& section, const std::string& key) const override;
    void WriteInteger(const std::string& section, const std::string& key, int value) override;
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    std::filesystem::path m_file;
    IniFile m_settings{IniFile::Syntax::Escaped};
    bool m_writable = false;
};
