/*
 * Keeps the user's settings as an Escaped IniFile that Load reads once, and writes each change
 * straight through to the file. Reads answer from the copy held in memory. WriteString does
 * nothing for a value already held. When the store is writable, it reads the file again, applies
 * the change to that fresh copy and saves it, and keeps that copy only once it is saved. In every
 * other case the change stays in memory for the run. OpenUserSettings builds and loads a store,
 * and turns a load error into a message for the user.
 */
#include "app/IniSettingsStore.h"

#include <utility>

#include "app/StringTable.h"
#include "platform/files/FileError.h"

IniSettingsStore::IniSettingsStore(std::filesystem::path file) : m_file(std::move(file)) {}

int IniSettingsStore::Load() {
    // An empty path reads nothing and leaves the store unwritable. Any load error also leaves it
    // unwritable for the whole run, so the unread file is never written over.
    const int error = m_file.empty() ? 0 : m_settings.Load(m_file);
    m_writable = !m_file.empty() && error == 0;
    return error;
}

std::unique_ptr<IniSettingsStore> IniSettingsStore::OpenUserSettings(const std::string& folder,
                                                                     std::optional<Message>& problem) {
    // Without a folder the path is empty, so the store runs on defaults and never writes.
    const std::filesystem::path file = folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kFileName;
    auto store = std::make_unique<IniSettingsStore>(file);
    if (const int error = store->Load(); error != 0)
        problem = Message(StringTable::kReglagesIllisibles, {file.string(), FileError::Text(error)});
    return store;
}

std::optional<int> IniSettingsStore::ReadInteger(const std::string& section, const std::string& key) const {
    const std::optional<std::string> text = ReadString(section, key);
    return text ? WholeInteger(*text) : std::nullopt;
}

std::optional<std::string> IniSettingsStore::ReadString(const std::string& section, const std::string& key) const {
    return m_settings.Value(section, key);
}

void IniSettingsStore::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    // An absent key compares unequal to every text, so only a value already held as it is skips
    // the write.
    if (m_settings.Value(section, key) == value)
        return;
    if (m_writable) {
        IniFile current(IniFile::Syntax::Escaped);
        if (current.Load(m_file) == 0) {
            // A file gone or emptied since: what this run read is not lost with it.
            if (current.Text().empty())
                current = m_settings;
            current.SetValue(section, key, value);
            if (current.Save(m_file) == 0) {
                m_settings = std::move(current);
                return;
            }
        }
    }
    // Reached when the store is unwritable, the fresh read fails or the save fails: the change
    // then lives only in memory.
    m_settings.SetValue(section, key, value);
}
