/*
 * Streams the memory archive to the file archive in pieces: Pass moves them once they reach
 * kPiece, and Close moves the rest, closes the file and returns the counted entry.
 */
#include "openanswers/CacheFileWriter.h"

#include <vector>

#include "app/Crc32c.h"

namespace {

// What the archive in memory may hold before it goes to the file.
constexpr std::size_t kPiece = std::size_t{1} << 20;

} // namespace

CacheFileWriter::CacheFileWriter(const std::string& path) : m_file(path, CArchiveVersion::Mode::Store) {}

void CacheFileWriter::Pass() {
    if (m_memory.GetBytes().size() >= kPiece)
        Move();
}

void CacheFileWriter::Move() {
    const std::vector<std::uint8_t> bytes = m_memory.TakeBytes();
    // Extending piece by piece, in write order, gives the checksum of the whole file.
    m_entry.checksum = Crc32c::Extend(m_entry.checksum, bytes.data(), bytes.size());
    m_entry.size += bytes.size();
    m_file.WriteBytes(bytes.data(), bytes.size());
}

LexicalCacheFingerprint::Entry CacheFileWriter::Close() {
    Move();
    m_file.Close();
    return m_entry;
}
