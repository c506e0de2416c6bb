#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

// Opening a file by name to read it, only when it is a regular file (a link to one counts).
//
// A pipe given where a file is expected makes a plain open wait for a writer that never comes, a
// device may never end, a folder opens on some systems and fails only at the first read: every
// reader by name asks here first, so that such a name is refused at once, with a reason, and
// nothing blocks. The name is examined before it is opened, then the descriptor opened without
// blocking is examined again, so that a name swapped between the two never blocks either.
//
// Errors are the system's numbers or FileError::kNotRegularFile (EISDIR for a folder); FileError
// gives their French text.
class RegularFile {
public:
    // A descriptor open for reading (reads block as usual, closed on exec), or -1 with `error`.
    static int Open(const std::filesystem::path& path, int& error);

    // The same as a stdio stream opened "rb", or null with `error`.
    static std::FILE* OpenStream(const std::filesystem::path& path, int& error);

    // For a library that opens the file itself by name: 0 when the name is a regular file now,
    // else the error. A missing file gives ENOENT.
    static int Check(const std::filesystem::path& path);

    // The whole file. False with `error` when it cannot be opened or read, or (EFBIG) when it
    // holds more than `limit` bytes; reading stops as soon as the limit is passed.
    static bool Read(const std::filesystem::path& path, std::string& bytes, int& error,
                     std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max());
};
