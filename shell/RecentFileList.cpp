#include "shell/RecentFileList.h"

#include "app/Registre.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kSection = "Recent File List";

std::string KeyOf(int index) {
    return "File" + std::to_string(index + 1);
}

// A path relative to the folder the program started in means nothing to the next run, started
// elsewhere; and one file reached by two spellings is one entry.
std::string WholePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    return error ? path : whole.lexically_normal().string();
}

} // namespace

void RecentFileList::Load() {
    m_files.clear();
    for (int i = 0; i < kSize; ++i) {
        std::string path = CRegistre::GetString(kSection, KeyOf(i), {});
        if (!path.empty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(std::move(path));
    }
}

void RecentFileList::Add(const std::string& given) {
    if (given.empty())
        return;
    const std::string path = WholePath(given);
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > static_cast<std::size_t>(kSize))
        m_files.resize(kSize);
    Save();
}

void RecentFileList::Remove(const std::string& path) {
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    Save();
}

void RecentFileList::Save() const {
    // An emptied entry is written empty: the store keeps no way to remove a key.
    for (int i = 0; i < kSize; ++i) {
        const auto index = static_cast<std::size_t>(i);
        CRegistre::SetString(kSection, KeyOf(i), index < m_files.size() ? m_files[index] : std::string());
    }
}
