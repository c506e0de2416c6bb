#include "platform/files/FileWriter.h"

#include "platform/files/FileError.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

} // namespace

FileWriter::FileWriter(fs::path target, Target kind)
    : m_target(std::move(target)), m_final(m_target), m_kind(kind) {}

FileWriter::~FileWriter() {
    if (!m_committed)
        Discard();
}

fs::path FileWriter::TemporaryName(const fs::path& target, std::uint64_t number) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".";
    name += Shortened(target.filename().string());
    name += '.';
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kDigits[(number >> shift) & 0xF];
    name += ".tmp";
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
        if (m_kind == Target::OwnFile)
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
        return m_kind == Target::OwnFile ? true : FailOpening(FileError::kNotRegularFile);
    // A file the user made read-only stays as it is, even for a user (root) whom the system would
    // let write it.
    if (m_kind == Target::UserFile && ((status.st_mode & 0222) == 0 || ::access(m_final.c_str(), W_OK) != 0))
        return FailOpening(EACCES);
    // The new file keeps the permissions of the one it replaces.
    m_keepMode = true;
    m_mode = status.st_mode & 07777;
    return true;
}

bool FileWriter::Open() {
    if (!Examine())
        return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path name = TemporaryName(m_final, NextNumber());
        // O_EXCL with O_CREAT never opens what stands at the name, a link included.
        m_descriptor =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (m_descriptor >= 0) {
            m_temporary = name;
            if (m_keepMode)
                ::fchmod(m_descriptor, static_cast<mode_t>(m_mode));
            return true;
        }
        if (errno != EEXIST)
            return FailOpening(errno);
    }
    return FailOpening(EEXIST);
}

bool FileWriter::OpenFolder() {
    if (!Examine())
        return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path name = TemporaryName(m_final, NextNumber());
        // mkdir never follows a link at the name: it answers EEXIST.
        if (::mkdir(name.c_str(), 0700) == 0) {
            m_folder = name;
            m_temporary = name / m_final.filename();
            return true;
        }
        if (errno != EEXIST)
            return FailOpening(errno);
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
    if (!Failed() && m_kind == Target::UserFile && ::fsync(m_descriptor) != 0)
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
    if (m_kind == Target::UserFile) {
        const int descriptor = ::open(m_temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0 || ::fsync(descriptor) != 0)
            Fail(LastError());
        if (descriptor >= 0)
            ::close(descriptor);
    }
    return !Failed();
}

bool FileWriter::Commit() {
    if (m_committed)
        return true;
    if (m_temporary.empty())
        Fail(EBADF);
    if (m_folder.empty())
        CloseDescriptor();
    else if (!Failed())
        PutInPlace();
    if (!Failed() && ::rename(m_temporary.c_str(), m_final.c_str()) != 0)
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
}

int FileWriter::WriteWhole(const fs::path& target, std::string_view bytes, Target kind) {
    FileWriter writer(target, kind);
    if (writer.Open() && writer.Write(bytes))
        writer.Commit();
    return writer.Error();
}
