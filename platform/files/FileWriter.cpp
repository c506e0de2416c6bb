#include "platform/files/FileWriter.h"

#include "platform/files/FileError.h"
#include "platform/files/MoveWithoutReplacing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names tried before the folder is deemed unusable: a name is taken only by a file of a writer
// at work, or by something planted there.
constexpr int kNameAttempts = 100;
// Bytes of the target's name kept in the temporary name: with the marks around it, the name
// stays below every file system's limit of 255 bytes.
constexpr std::size_t kLongestKeptName = 200;

std::atomic<std::uint64_t (*)()> numberSource{nullptr};

std::uint64_t RandomNumber() {
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        const auto clock =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::seed_seq seed{device(),
                           device(),
                           device(),
                           device(),
                           static_cast<unsigned>(::getpid()),
                           static_cast<unsigned>(clock),
                           static_cast<unsigned>(clock >> 32)};
        return std::mt19937_64(seed);
    }();
    return engine();
}

std::uint64_t NextNumber() {
    std::uint64_t (*source)() = numberSource.load();
    return source != nullptr ? source() : RandomNumber();
}

// The first bytes of a UTF-8 name, never cutting a character in two.
std::string Shortened(std::string name) {
    if (name.size() <= kLongestKeptName)
        return name;
    std::size_t cut = kLongestKeptName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.resize(cut);
    return name;
}

int LastError() {
    return errno != 0 ? errno : EIO;
}

// ---- Temporary names ----

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::size_t kNumberDigits = 16;
constexpr std::string_view kTemporaryEnd = ".tmp";

// Exactly the pattern of TemporaryName: '.', a name, '.', 16 lower-case hexadecimal digits, ".tmp".
bool IsTemporaryName(std::string_view name) {
    if (name.size() < 3 + kNumberDigits + kTemporaryEnd.size() || name.front() != '.' ||
        name.substr(name.size() - kTemporaryEnd.size()) != kTemporaryEnd)
        return false;
    const std::size_t digits = name.size() - kTemporaryEnd.size() - kNumberDigits;
    const std::string_view number = name.substr(digits, kNumberDigits);
    return name[digits - 1] == '.' && std::all_of(number.begin(), number.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ---- Live temporaries ----

// Locks a temporary file or folder just made, and tells whether it is still the one at its name:
// a sweep may have taken it for a leftover between its making and the lock.
bool HoldAsLive(int descriptor, const fs::path& name) {
    // Where the file system has no locks, nothing marks the file, and no sweep can remove it either.
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(held, named);
}

// ---- Leftovers of writers that are gone ----

std::mutex sweepsGuard;
std::map<std::string, std::chrono::steady_clock::time_point> sweeps;

// Whether this process is to sweep the folder now: once, then again when a leftover made since
// could have become stale.
bool DueForSweep(const fs::path& folder) {
    const std::lock_guard<std::mutex> lock(sweepsGuard);
    const auto now = std::chrono::steady_clock::now();
    const auto [last, first] = sweeps.try_emplace(folder.lexically_normal().string(), now);
    if (first)
        return true;
    if (now - last->second < std::chrono::seconds(FileWriter::kStaleAfterSeconds))
        return false;
    last->second = now;
    return true;
}

bool OldEnough(const struct stat& status) {
    return status.st_mtime < std::time(nullptr) - FileWriter::kStaleAfterSeconds;
}

// Calls `visit` with each name of an open folder but "." and "..".
template <class Visit>
void ForEachName(int folder, Visit visit) {
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (entries == nullptr) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    ::rewinddir(entries);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(entries);
    for (const std::string& name : names)
        visit(name);
}

// A temporary folder is touched when it or anything in it is: the library writing there.
bool FolderUntouched(int folder, const struct stat& status) {
    bool untouched = OldEnough(status);
    ForEachName(folder, [&](const std::string& name) {
        struct stat inside {};
        untouched = untouched && ::fstatat(folder, name.c_str(), &inside, AT_SYMLINK_NOFOLLOW) == 0 && OldEnough(inside);
    });
    return untouched;
}

// What the library left in a temporary folder: its files, never what a sub-folder holds.
void EmptyFolder(int folder) {
    ForEachName(folder, [folder](const std::string& name) { ::unlinkat(folder, name.c_str(), 0); });
}

// Removes one name of the folder when it is a leftover: everything is looked at relative to the
// folder, through the name examined and then opened without following a link, and removed only
// while held locked and still at that name.
void RemoveIfStale(int folder, const std::string& name) {
    struct stat seen {};
    if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || seen.st_uid != ::geteuid())
        return;
    const bool isFolder = S_ISDIR(seen.st_mode);
    if (!isFolder && !S_ISREG(seen.st_mode))
        return;
    const int held =
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (isFolder ? O_DIRECTORY : 0));
    if (held < 0)
        return;
    struct stat opened {};
    struct stat still {};
    const bool stale = ::fstat(held, &opened) == 0 && SameFile(opened, seen) &&
                       (isFolder ? FolderUntouched(held, opened) : OldEnough(opened)) &&
                       ::flock(held, LOCK_EX | LOCK_NB) == 0 &&
                       ::fstatat(folder, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(still, opened);
    if (stale) {
        if (isFolder)
            EmptyFolder(held);
        ::unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0);
    }
    ::close(held);
}

void SweepStale(const fs::path& folder) {
    const int opened = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return;
    ForEachName(opened, [opened](const std::string& name) {
        if (IsTemporaryName(name))
            RemoveIfStale(opened, name);
    });
    ::close(opened);
}

} // namespace

FileWriter::FileWriter(fs::path target, Target kind)
    : m_target(std::move(target)), m_final(m_target), m_kind(kind) {}

FileWriter::~FileWriter() {
    if (!m_committed)
        Discard();
}

fs::path FileWriter::TemporaryName(const fs::path& target, std::uint64_t number) {
    std::string name = ".";
    name += Shortened(target.filename().string());
    name += '.';
    for (int shift = 4 * (kNumberDigits - 1); shift >= 0; shift -= 4)
        name += kHexDigits[(number >> shift) & 0xF];
    name += kTemporaryEnd;
    return target.parent_path() / name;
}

void FileWriter::SetNumberSourceForTesting(std::uint64_t (*source)()) {
    numberSource.store(source);
}

bool FileWriter::FailOpening(int error) {
    Fail(error);
    m_failedToOpen = true;
    return false;
}

void FileWriter::Fail(int error) {
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

// Decides what the target's name stands for: nothing yet, a file to replace, a link (replaced,
// or for a user's file followed to the file it names), or something refused.
bool FileWriter::Examine() {
    m_final = m_target;
    if (m_target.empty() || !m_target.has_filename())
        return FailOpening(m_target.empty() ? ENOENT : EISDIR);
    struct stat status {};
    if (::lstat(m_target.c_str(), &status) != 0)
        return errno == ENOENT ? true : FailOpening(errno);
    if (S_ISLNK(status.st_mode)) {
        if (m_kind != Target::UserFile)
            return true;
        // A link that names nothing is replaced: nothing is ever written through it.
        if (::stat(m_target.c_str(), &status) != 0)
            return errno == ENOENT ? true : FailOpening(errno);
        std::error_code error;
        const fs::path named = fs::canonical(m_target, error);
        if (error)
            return FailOpening(error.value());
        m_final = named;
    }
    if (S_ISDIR(status.st_mode))
        return FailOpening(EISDIR);
    if (!S_ISREG(status.st_mode))
        return m_kind != Target::UserFile ? true : FailOpening(FileError::kNotRegularFile);
    // A file the user made read-only stays as it is, even for a user (root) whom the system would
    // let write it.
    if (m_kind == Target::UserFile && ((status.st_mode & 0222) == 0 || ::access(m_final.c_str(), W_OK) != 0))
        return FailOpening(EACCES);
    // The new file keeps the permissions of the one it replaces.
    m_keepMode = true;
    m_mode = status.st_mode & 07777;
    return true;
}

void FileWriter::SweepFolder() const {
    const fs::path folder = m_final.parent_path();
    if (DueForSweep(folder))
        SweepStale(folder);
}

bool FileWriter::Open() {
    if (!Examine())
        return false;
    SweepFolder();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path name = TemporaryName(m_final, NextNumber());
        // O_EXCL with O_CREAT never opens what stands at the name, a link included.
        const int descriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return FailOpening(errno);
        if (descriptor < 0)
            continue;
        // Swept between its making and the lock: gone, another name is taken.
        if (!HoldAsLive(descriptor, name)) {
            ::close(descriptor);
            continue;
        }
        // The lock lives on in a second descriptor, so that the file is closed (and its errors
        // known) before the rename while it stays marked live until then.
        m_lock = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (m_lock < 0) {
            const int error = LastError();
            ::unlink(name.c_str());
            ::close(descriptor);
            return FailOpening(error);
        }
        m_descriptor = descriptor;
        m_temporary = name;
        if (m_keepMode)
            ::fchmod(m_descriptor, static_cast<mode_t>(m_mode));
        return true;
    }
    return FailOpening(EEXIST);
}

bool FileWriter::OpenFolder() {
    if (!Examine())
        return false;
    SweepFolder();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path name = TemporaryName(m_final, NextNumber());
        // mkdir never follows a link at the name: it answers EEXIST.
        if (::mkdir(name.c_str(), 0700) != 0) {
            if (errno != EEXIST)
                return FailOpening(errno);
            continue;
        }
        const int lock = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (lock < 0) {
            const int error = LastError();
            ::rmdir(name.c_str());
            if (error != ENOENT)
                return FailOpening(error);
            continue;
        }
        // Swept between its making and the lock: gone, another name is taken.
        if (!HoldAsLive(lock, name)) {
            ::close(lock);
            continue;
        }
        m_lock = lock;
        m_folder = name;
        m_temporary = name / m_final.filename();
        return true;
    }
    return FailOpening(EEXIST);
}

bool FileWriter::Write(const void* data, std::size_t size) {
    if (m_descriptor < 0)
        Fail(EBADF);
    if (Failed())
        return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = ::write(m_descriptor, bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            Fail(done < 0 ? LastError() : EIO);
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

void FileWriter::CloseDescriptor() {
    if (m_descriptor < 0)
        return;
    if (!Failed() && m_kind != Target::OwnFile && ::fsync(m_descriptor) != 0)
        Fail(LastError());
    if (::close(m_descriptor) != 0)
        Fail(LastError());
    m_descriptor = -1;
}

// The library's file, once it closed it: it must be the regular file it wrote, and a user's file
// reaches the disk before it takes the target's place.
bool FileWriter::PutInPlace() {
    struct stat status {};
    if (::lstat(m_temporary.c_str(), &status) != 0) {
        Fail(LastError());
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(FileError::kNotRegularFile);
        return false;
    }
    if (m_keepMode)
        ::chmod(m_temporary.c_str(), static_cast<mode_t>(m_mode));
    if (m_kind != Target::OwnFile) {
        const int descriptor = ::open(m_temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0 || ::fsync(descriptor) != 0)
            Fail(LastError());
        if (descriptor >= 0)
            ::close(descriptor);
    }
    return !Failed();
}

bool FileWriter::Commit() {
    return Finish(true);
}

bool FileWriter::CommitIfAbsent() {
    return Finish(false);
}

bool FileWriter::Finish(bool replace) {
    if (m_committed)
        return true;
    if (m_temporary.empty())
        Fail(EBADF);
    if (m_folder.empty())
        CloseDescriptor();
    else if (!Failed())
        PutInPlace();
    const auto moved = [&] {
        return replace ? ::rename(m_temporary.c_str(), m_final.c_str()) == 0 : MoveWithoutReplacing(m_temporary, m_final);
    };
    if (!Failed() && !moved())
        Fail(LastError());
    if (Failed()) {
        Discard();
        return false;
    }
    m_temporary.clear();
    Discard();
    m_committed = true;
    return true;
}

void FileWriter::Discard() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    std::error_code ignored;
    if (!m_folder.empty()) {
        // Only this user could enter it: what the library left there is its own.
        fs::remove_all(m_folder, ignored);
        m_folder.clear();
    } else if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
    }
    m_temporary.clear();
    // Last: no sweep may take the temporary for a leftover while it is at its name.
    if (m_lock >= 0) {
        ::close(m_lock);
        m_lock = -1;
    }
}

int FileWriter::WriteWhole(const fs::path& target, std::string_view bytes, Target kind) {
    FileWriter writer(target, kind);
    if (writer.Open() && writer.Write(bytes))
        writer.Commit();
    return writer.Error();
}
