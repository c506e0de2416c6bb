/*
 * Refuses any name that is not a regular file by a stat before opening, opens without blocking,
 * checks the descriptor again with fstat, then turns blocking back on so reads behave as usual.
 * OpenStream wraps that descriptor in a stdio stream, and Read loads the whole file from it in 64
 * KiB chunks, bounded by a byte limit.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/FileError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = 1 << 16;

// 0 for a regular file, EISDIR for a folder, FileError::kNotRegularFile for a pipe, a device or
// any other type.
int TypeError(mode_t mode) {
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : FileError::kNotRegularFile;
}

} // namespace

int RegularFile::Check(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno;
    return TypeError(status.st_mode);
}

int RegularFile::Open(const std::filesystem::path& path, int& error) {
    // Examined first, so that a device is not even opened (opening one may act on it).
    error = Check(path);
    if (error != 0)
        return -1;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return -1;
    }
    struct stat status {};
    // A name swapped for a pipe after the stat is caught here; blocking is cleared only once the
    // type is known, so a refused descriptor is closed without ever waiting.
    error = ::fstat(descriptor, &status) != 0 ? errno : TypeError(status.st_mode);
    const int flags = error == 0 ? ::fcntl(descriptor, F_GETFL) : -1;
    if (error == 0 && (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0))
        error = errno;
    if (error != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::FILE* RegularFile::OpenStream(const std::filesystem::path& path, int& error) {
    const int descriptor = Open(path, error);
    if (descriptor < 0)
        return nullptr;
    // On failure the stream never took the descriptor, so it is closed here.
    std::FILE* stream = ::fdopen(descriptor, "rb");
    if (stream == nullptr) {
        error = errno;
        ::close(descriptor);
    }
    return stream;
}

bool RegularFile::Read(const std::filesystem::path& path, std::string& bytes, int& error,
                       std::uintmax_t limit) {
    bytes.clear();
    const int descriptor = Open(path, error);
    if (descriptor < 0)
        return false;
    struct stat status {};
    // The measured size refuses an oversized file before any read (limit 10, file of 12 bytes:
    // EFBIG at once) and reserves the string; a failed fstat just skips both.
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
        if (static_cast<std::uintmax_t>(status.st_size) > limit) {
            ::close(descriptor);
            error = EFBIG;
            return false;
        }
        bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    // The file may grow while it is read: the limit counts what was read, not what was measured.
    char chunk[kChunk];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        if (bytes.size() > limit) {
            error = EFBIG;
            break;
        }
    }
    ::close(descriptor);
    // A failed or oversized read never hands back part of the file.
    if (error != 0)
        bytes.clear();
    return error == 0;
}
