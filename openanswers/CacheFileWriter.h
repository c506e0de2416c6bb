#pragma once

#include <string>

#include "app/LexicalCacheFingerprint.h"
#include "platform/questionnaire/ArchiveVersion.h"

// One lexical cache file written as it is made: what the archive in memory stores moves to the
// file in pieces, its size and CRC-32C counted on the way, so that a large corpus or segment
// table is never held twice. The file is put in place by Close, and only then; a writer
// destroyed before leaves the previous file as it was.
class CacheFileWriter {
public:
    // Throws ArchiveException when the file cannot be created.
    explicit CacheFileWriter(const std::string& path);

    // Where the file's content is stored; call Pass now and then.
    CArchiveVersion& Archive() { return m_memory; }
    // Moves what the archive holds to the file once it is enough to be worth a write.
    void Pass();
    // Everything to the file, which is put in place: its size and checksum. Throws
    // ArchiveException when any of it could not be written.
    LexicalCacheFingerprint::Entry Close();

private:
    void Move();

    CArchiveVersion m_file;
    CArchiveVersion m_memory;
    LexicalCacheFingerprint::Entry m_entry;
};
