#include "app/LexicalCacheFingerprint.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/files/RegularFile.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"

namespace {

// How long a build waits at most for the file system's clock to pass the questionnaire's time.
constexpr auto kLongestClockWait = std::chrono::seconds(3);
// The longest step of a file system's clock, in nanoseconds (FAT's two seconds).
constexpr std::int64_t kNearFuture = 2'000'000'000;

std::int64_t CoarseNow() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Files get their times from the coarse clock of the system: once it has passed `time`, a file
// changed from now on gets a later time. A time well ahead of the clock (a file from a machine
// whose clock was ahead) needs no wait: a change now gets an earlier time, which differs too.
void WaitForClockPast(std::int64_t time) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestClockWait;
    for (std::int64_t now = CoarseNow(); now <= time && time - now < kNearFuture; now = CoarseNow()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

bool LexicalCacheFingerprint::StampOf(const std::string& questionnaire, Stamp& stamp) {
    return InvertedFilesFingerprint::StampOf(questionnaire, stamp.size, stamp.modified);
}

bool LexicalCacheFingerprint::StampBeforeReading(const std::string& questionnaire, Stamp& stamp) {
    if (!StampOf(questionnaire, stamp))
        return false;
    WaitForClockPast(stamp.modified);
    return true;
}

LexicalCacheFingerprint::Entry LexicalCacheFingerprint::EntryOf(const std::vector<std::uint8_t>& bytes) {
    Entry entry;
    entry.size = bytes.size();
    entry.checksum = InvertedFilesFingerprint::Checksum(bytes.data(), bytes.size());
    return entry;
}

// Opened without waiting, for a pipe or a device at the name would block an ordinary opening or
// never end, and read only when it is a regular file.
std::vector<std::uint8_t> LexicalCacheFingerprint::ReadFile(const std::string& path) {
    int error = 0;
    const int descriptor = RegularFile::Open(path, error);
    if (descriptor < 0)
        throw ArchiveException(ArchiveException::Reason::CannotOpen, path);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_size < 0) {
        ::close(descriptor);
        throw ArchiveException(ArchiveException::Reason::CannotOpen, path);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    if (done != bytes.size())
        throw ArchiveException(ArchiveException::Reason::ReadFailed, path);
    return bytes;
}

void LexicalCacheFingerprint::WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    CArchiveVersion file(path, CArchiveVersion::Mode::Store);
    file.WriteBytes(bytes.data(), bytes.size());
    file.Close();
}

std::optional<LexicalCacheFingerprint::Record> LexicalCacheFingerprint::Read(const std::string& path) {
    try {
        return InvertedFilesFingerprint::Decode(ReadFile(path));
    } catch (const ArchiveException&) {
        return std::nullopt;
    }
}

bool LexicalCacheFingerprint::Describes(const Record& record, const std::string& questionnaire) {
    Stamp now;
    return StampOf(questionnaire, now) && record.questionnaireSize == now.size &&
           record.questionnaireModified == now.modified;
}

LexicalCacheFingerprint::Record LexicalCacheFingerprint::For(const Stamp& stamp) {
    Record record;
    record.questionnaireSize = stamp.size;
    record.questionnaireModified = stamp.modified;
    return record;
}

bool LexicalCacheFingerprint::Write(const std::string& path, const Record& record) {
    try {
        WriteFile(path, InvertedFilesFingerprint::Encode(record));
        return true;
    } catch (const ArchiveException&) {
        return false;
    }
}

void LexicalCacheFingerprint::Remove(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void LexicalCacheFingerprint::KeepAfterOwnChange(const std::string& folder, const std::string& questionnaire,
                                                 const Stamp& before) {
    Stamp now;
    std::error_code error;
    if (folder.empty() || !StampOf(questionnaire, now) || !std::filesystem::is_directory(folder, error))
        return;
    bool kept = false;
    try {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            const std::string name = file.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0)
                continue;
            std::optional<Record> record = Read(file.path().string());
            if (!record || record->questionnaireSize != before.size ||
                record->questionnaireModified != before.modified)
                continue;
            record->questionnaireSize = now.size;
            record->questionnaireModified = now.modified;
            // Not written: the caches are built again at their next opening.
            kept = Write(file.path().string(), *record) || kept;
        }
    } catch (const std::filesystem::filesystem_error&) {
        // A folder that cannot be listed keeps its records as they were: stale, so rebuilt.
    }
    if (kept)
        WaitForClockPast(now.modified);
}
