/*
 * Keeps settings in memory, keyed by section and key together, with every value held as text.
 * Integers are written as their decimal text and read back through WholeInteger, so an integer and
 * a string written under the same key replace each other.
 */
#include "app/MemorySettingsStore.h"

std::optional<int> MemorySettingsStore::ReadInteger(const std::string& section, const std::string& key) const
{
    const auto text = ReadString(section, key);
    if (!text)
        return std::nullopt;
    // An absent key gives nullopt; text under a present key is judged by WholeInteger alone.
    return WholeInteger(*text);
}

std::optional<std::string> MemorySettingsStore::ReadString(const std::string& section, const std::string& key) const
{
    const auto found = m_values.find({section, key});
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void MemorySettingsStore::WriteInteger(const std::string& section, const std::string& key, int value)
{
    // Replaces any value already under the key, whether it was written as text or as a number.
    m_values[{section, key}] = std::to_string(value);
}

void MemorySettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    m_values[{section, key}] = value;
}

bool MemorySettingsStore::Contains(const std::string& section, const std::string& key) const
{
    return m_values.count({section, key}) != 0;
}

void MemorySettingsStore::Remove(const std::string& section, const std::string& key)
{
    m_values.erase({section, key});
}
