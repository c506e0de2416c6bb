/*
 * Keeps a small binary record beside a folder of inverted files that says which files the last
 * inversion wrote, with each file's size, CRC-32C checksum and count of answers naming no
 * modality, plus which interviews were counted. The record is believed only while the
 * questionnaire still has the size and modification time stored in it. Load reads the record once,
 * and Expected and IsFileValid then compare files in the folder against it. Verdicts on files are
 * cached by name and file identity, so an unchanged file is not checksummed twice. Write replaces
 * the whole record, Refresh merges new entries into it, and both go through Store.
 */
#include "app/InvertedFilesFingerprint.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "app/Crc32c.h"
#include "app/StringTable.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/ArchiveException.h"
#include "platform/questionnaire/ArchiveVersion.h"

namespace {

constexpr std::array<std::uint8_t, 4> kSignature = {'M', 'V', 'F', 'P'};
// Version 1 had neither the count of answers naming no modality nor which interviews were counted:
// such a record is not believed, as the closed files it lists could hide answers a reader must
// still report. The byte after the questionnaire's time says which interviews the inversion
// counted (0 all, 1 completed only, 2 not known).
constexpr std::uint32_t kVersion = 2;
// Signature, version, questionnaire size, questionnaire time, interviews byte and entry count: 29
// bytes, which come before the entries and the 4-byte trailing checksum.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8 + 1 + 4;
constexpr std::size_t kEntryFixedSize = 2 + 8 + 4 + 8; // name length, size, checksum, unknown answers
// Keeps every name short enough for the 2-byte length that Encode writes before it.
constexpr std::size_t kLongestName = 255;
// How long a write waits at most for the file system's clock to pass the questionnaire's time.
constexpr auto kLongestClockWait = std::chrono::seconds(3);
// How long ago a file must have been modified for a verdict on it to be kept: file systems take
// their times from a clock that moves in steps (a few milliseconds, up to two seconds), and a file
// rewritten within the step of its previous writing keeps its time.
constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;

// Joins seconds and nanoseconds into one count, e.g. 3 s and 5 ns give 3000000005.
std::int64_t Nanoseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Appends values to a growing byte buffer; Result hands out the buffer itself so Encode can move
// it out.
class Encoder {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }
    // Writes the low `size` bytes, least significant first: 0x0102 with size 2 gives 02 01.
    void Unsigned(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t>& Result() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads little-endian values, every read checked against what remains.
class Decoder {
public:
    Decoder(const std::uint8_t* bytes, std::size_t size) : m_next(bytes), m_left(size) {}

    // On short input it returns false and leaves both the value and the read position untouched,
    // so callers can chain reads with || and stop at the first failure.
    bool Unsigned(int size, std::uint64_t& value) {
        if (m_left < static_cast<std::size_t>(size))
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value |= static_cast<std::uint64_t>(m_next[i]) << (8 * i);
        Skip(static_cast<std::size_t>(size));
        return true;
    }
    bool Text(std::size_t size, std::string& text) {
        if (m_left < size)
            return false;
        text.assign(reinterpret_cast<const char*>(m_next), size);
        Skip(size);
        return true;
    }
    std::size_t Left() const { return m_left; }

private:
    void Skip(std::size_t size) {
        m_next += size;
        m_left -= size;
    }

    const std::uint8_t* m_next;
    std::size_t m_left;
};

// A name the writers could have given: one file of the folder, nothing that leaves it.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name == "." || name == "..")
        return false;
    // The three-character string is needed so that the NUL byte is among the characters searched
    // for; a plain literal would stop before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Reads exactly as many bytes as fstat reported; an empty file gives true with no bytes.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    int error = 0;
    const int descriptor = RegularFile::Open(path, error);
    struct stat status {};
    if (descriptor < 0)
        return false;
    bool read = ::fstat(descriptor, &status) == 0 && status.st_size >= 0;
    bytes.assign(read ? static_cast<std::size_t>(status.st_size) : 0, 0);
    for (std::size_t done = 0; read && done < bytes.size();) {
        const ssize_t got =
            ::pread(descriptor, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // A zero return means the file ended before its reported size, so the read counts as
        // failed rather than looping forever.
        read = got > 0;
        done += read ? static_cast<std::size_t>(got) : 0;
    }
    ::close(descriptor);
    return read;
}

bool ModifiedTimeOf(const std::string& path, std::int64_t& modified) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    modified = Nanoseconds(status.st_mtim);
    return true;
}

// Waits until a file written now would get a later modification time than `time`, so that a
// change of the questionnaire made after the record cannot keep the time the record holds: file
// systems take their times from a clock that moves in steps of a few milliseconds. The record's
// own file, touched, tells that clock.
void WaitForClockPast(const std::string& probe, std::int64_t time) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestClockWait;
    std::int64_t now = 0;
    // The first test uses the time the record's own write left on it; the loop also ends when stat
    // fails or after three seconds, with no guarantee in that case.
    while (ModifiedTimeOf(probe, now) && now <= time && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A null time list sets both times of the probe to now, so the next stat shows where the
        // file system's clock has moved.
        if (::utimensat(AT_FDCWD, probe.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) != 0)
            return;
    }
}

} // namespace

// ---- Identity ------------------------------------------------------------------------------------

bool InvertedFileIdentity::Of(int descriptor, InvertedFileIdentity& identity) {
    // Device and inode tell which file this is, while size, modification time and change time tell
    // whether its content may have changed since a verdict was given on it.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || status.st_size < 0)
        return false;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modified = Nanoseconds(status.st_mtim);
    identity.changed = Nanoseconds(status.st_ctim);
    return true;
}

// ---- Bytes ---------------------------------------------------------------------------------------

namespace {

// Unknown, and any value outside the enumeration, is written as 2.
std::uint64_t InterviewsByte(InvertedFilesFingerprint::Interviews interviews) {
    switch (interviews) {
    case InvertedFilesFingerprint::Interviews::All:
        return 0;
    case InvertedFilesFingerprint::Interviews::CompletedOnly:
        return 1;
    case InvertedFilesFingerprint::Interviews::Unknown:
        break;
    }
    return 2;
}

} // namespace

std::uint32_t InvertedFilesFingerprint::Checksum(const void* bytes, std::size_t size) {
    return Crc32c::Of(bytes, size);
}

// The questionnaire time is stored through its unsigned bits, and Decode casts it back, so
// negative times survive the round trip.
std::vector<std::uint8_t> InvertedFilesFingerprint::Encode(const Record& record) {
    Encoder out;
    out.Bytes(kSignature.data(), kSignature.size());
    out.Unsigned(kVersion, 4);
    out.Unsigned(record.questionnaireSize, 8);
    out.Unsigned(static_cast<std::uint64_t>(record.questionnaireModified), 8);
    out.Unsigned(InterviewsByte(record.interviews), 1);
    // Entries come out in the map's order, which is the strictly increasing name order that Decode
    // demands.
    out.Unsigned(record.files.size(), 4);
    for (const auto& [name, entry] : record.files) {
        out.Unsigned(name.size(), 2);
        out.Bytes(name.data(), name.size());
        out.Unsigned(entry.size, 8);
        out.Unsigned(entry.checksum, 4);
        out.Unsigned(entry.unknownAnswers, 8);
    }
    // The checksum covers every byte before it, signature included, and is appended as the last
    // four bytes.
    const std::uint32_t checksum = Checksum(out.Result().data(), out.Result().size());
    out.Unsigned(checksum, 4);
    return std::move(out.Result());
}

std::optional<InvertedFilesFingerprint::Record>
InvertedFilesFingerprint::Decode(const std::vector<std::uint8_t>& bytes) {
    // 33 bytes is the smallest record: a header with no entries plus its checksum.
    if (bytes.size() < kHeaderSize + 4)
        return std::nullopt;
    const std::size_t body = bytes.size() - 4;
    Decoder trailer(bytes.data() + body, 4);
    std::uint64_t checksum = 0;
    // The checksum is checked before anything is parsed, so damaged bytes are refused without
    // their fields being read.
    if (!trailer.Unsigned(4, checksum) || checksum != Checksum(bytes.data(), body) ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return std::nullopt;
    Decoder in(bytes.data() + kSignature.size(), body - kSignature.size());
    std::uint64_t version = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    std::uint64_t count = 0;
    std::uint64_t interviews = 0;
    // Each entry takes at least 23 bytes, its fixed fields and a name of one byte or more, so the
    // count is bounded before the loop: 100 bytes left allow at most 4 entries.
    if (!in.Unsigned(4, version) || version != kVersion || !in.Unsigned(8, size) || !in.Unsigned(8, modified) ||
        !in.Unsigned(1, interviews) || interviews > 2 || !in.Unsigned(4, count) ||
        count > in.Left() / (kEntryFixedSize + 1))
        return std::nullopt;
    Record record;
    record.interviews = interviews == 0 ? Interviews::All
                        : interviews == 1 ? Interviews::CompletedOnly
                                          : Interviews::Unknown;
    record.questionnaireSize = size;
    record.questionnaireModified = static_cast<std::int64_t>(modified);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t length = 0;
        std::string name;
        Entry entry;
        std::uint64_t entryChecksum = 0;
        if (!in.Unsigned(2, length) || !in.Text(static_cast<std::size_t>(length), name) ||
            !in.Unsigned(8, entry.size) || !in.Unsigned(4, entryChecksum) || !in.Unsigned(8, entry.unknownAnswers) ||
            !IsPlainName(name))
            return std::nullopt;
        entry.checksum = static_cast<std::uint32_t>(entryChecksum);
        // Names in strictly increasing byte order, as the writer puts them: each file once.
        if (!record.files.empty() && !(record.files.rbegin()->first < name))
            return std::nullopt;
        record.files.emplace_hint(record.files.end(), std::move(name), entry);
    }
    // Bytes left over after the last entry make the whole record invalid, even when its checksum
    // matches.
    if (in.Left() != 0)
        return std::nullopt;
    return record;
}

// An empty path fails at once instead of being passed to stat.
bool InvertedFilesFingerprint::StampOf(const std::string& path, std::uint64_t& size, std::int64_t& modified) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || status.st_size < 0)
        return false;
    size = static_cast<std::uint64_t>(status.st_size);
    modified = Nanoseconds(status.st_mtim);
    return true;
}

// ---- The record of one survey ---------------------------------------------------------------------

InvertedFilesFingerprint::InvertedFilesFingerprint(std::string questionnairePath, std::string folder)
    : m_questionnairePath(std::move(questionnairePath)), m_folder(std::move(folder)) {}

std::string InvertedFilesFingerprint::FilePath() const {
    // With no folder there is no record path, and Load, Forget and Store then have nothing to
    // read, remove or write.
    return m_folder.empty() ? std::string() : (std::filesystem::path(m_folder) / kFileName).string();
}

std::string InvertedFilesFingerprint::NameIn(const std::string& path) const {
    const std::filesystem::path given(path);
    // The comparison is lexical only: "data/x" with folder "data" gives "x", while "other/x", or
    // an absolute spelling of the same folder, gives an empty name; a bare name is accepted as it
    // is.
    if (given.has_parent_path() &&
        given.parent_path().lexically_normal() != std::filesystem::path(m_folder).lexically_normal())
        return {};
    const std::string name = given.filename().string();
    // The record's own file is never treated as one of the inverted files.
    return IsPlainName(name) && name != kFileName ? name : std::string();
}

void InvertedFilesFingerprint::Load() {
    if (m_loaded)
        return;
    // Marked loaded before reading, so a missing or refused record is not read again until Store
    // sets a new one or Forget clears it.
    m_loaded = true;
    m_record.reset();
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    if (FilePath().empty() || !ReadWholeFile(FilePath(), bytes) ||
        !StampOf(m_questionnairePath, size, modified))
        return;
    std::optional<Record> record = Decode(bytes);
    // A record whose questionnaire stamp differs from the file as it is now is dropped, so a
    // changed questionnaire makes every entry invalid.
    if (record && record->questionnaireSize == size && record->questionnaireModified == modified)
        m_record = std::move(record);
}

InvertedFilesFingerprint::Interviews InvertedFilesFingerprint::CountedInterviews() {
    Load();
    // With no record believed, which interviews were counted cannot be known.
    return m_record ? m_record->interviews : Interviews::Unknown;
}

bool InvertedFilesFingerprint::IsInversionValid() {
    Load();
    return m_record.has_value();
}

const InvertedFilesFingerprint::Entry* InvertedFilesFingerprint::Expected(const std::string& path) {
    Load();
    const std::string name = NameIn(path);
    if (!m_record || name.empty())
        return nullptr;
    const auto found = m_record->files.find(name);
    return found == m_record->files.end() ? nullptr : &found->second;
}

InvertedFilesFingerprint::Verdict
InvertedFilesFingerprint::VerdictOf(const std::string& path, const InvertedFileIdentity& identity) const {
    // An invalid path gives an empty name, which is never stored, so the lookup falls through to
    // Unknown.
    const auto found = m_verdicts.find(NameIn(path));
    if (found == m_verdicts.end() || !(found->second.identity == identity))
        return Verdict::Unknown;
    return found->second.valid ? Verdict::Valid : Verdict::Refused;
}

void InvertedFilesFingerprint::NoteVerdict(const std::string& path, const InvertedFileIdentity& identity,
                                           bool valid) {
    const std::string name = NameIn(path);
    if (name.empty())
        return;
    m_verdicts.erase(name);
    struct timespec now {};
    // Real time is used because file times come from the wall clock; a file modified at 10.0 s and
    // checked at 11.5 s is not remembered, while the same check at 12.0 s is.
    if (::clock_gettime(CLOCK_REALTIME, &now) == 0 &&
        identity.modified <= Nanoseconds(now) - kSettledNanoseconds)
        m_verdicts[name] = Seen{identity, valid};
}

bool InvertedFilesFingerprint::IsFileValid(const std::string& path) {
    const Entry* expected = Expected(path);
    if (expected == nullptr)
        return false;
    const std::string file = (std::filesystem::path(m_folder) / NameIn(path)).string();
    int error = 0;
    const int descriptor = RegularFile::Open(file, error);
    if (descriptor < 0)
        return false;
    InvertedFileIdentity identity;
    // A size that differs from the record refuses the file without reading it; that refusal is
    // still noted below if the file stays unchanged.
    bool valid = InvertedFileIdentity::Of(descriptor, identity) && identity.size == expected->size;
    const Verdict known = valid ? VerdictOf(path, identity) : Verdict::Unknown;
    // A cached verdict for an identical identity is returned without reading the content again.
    if (valid && known != Verdict::Unknown) {
        ::close(descriptor);
        return known == Verdict::Valid;
    }
    std::uint32_t checksum = 0;
    std::uint64_t read = 0;
    // Reads in 1 MiB blocks and extends the CRC-32C from zero, so the result matches a checksum
    // taken over the whole file at once.
    std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
    while (valid && read < identity.size) {
        const ssize_t got = ::pread(descriptor, buffer.data(), buffer.size(), static_cast<off_t>(read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            valid = false;
            break;
        }
        checksum = Crc32c::Extend(checksum, buffer.data(), static_cast<std::size_t>(got));
        read += static_cast<std::uint64_t>(got);
    }
    // A file changed while it was read is judged at its next reading.
    InvertedFileIdentity after;
    const bool unchanged = InvertedFileIdentity::Of(descriptor, after) && after == identity;
    ::close(descriptor);
    // The byte count is checked too, because the loop stops early on a failed read.
    valid = valid && read == expected->size && checksum == expected->checksum;
    if (unchanged)
        NoteVerdict(path, identity, valid);
    // Even a matching checksum counts only if the file kept its identity over the whole reading.
    return valid && unchanged;
}

// ---- Writing -------------------------------------------------------------------------------------

void InvertedFilesFingerprint::Forget() {
    std::error_code ignored;
    if (!FilePath().empty())
        std::filesystem::remove(FilePath(), ignored);
    // Marked loaded so a later Load does not bring back a record whose removal failed; all
    // verdicts go with the record.
    m_loaded = true;
    m_record.reset();
    m_verdicts.clear();
}

bool InvertedFilesFingerprint::Write(Entries files, Interviews interviews, std::string& error) {
    Record record;
    record.interviews = interviews;
    record.files = std::move(files);
    // Every cached verdict is dropped because the new record may expect different content under
    // the same names.
    m_verdicts.clear();
    return Store(std::move(record), error);
}

bool InvertedFilesFingerprint::Refresh(const Entries& written, std::string& error) {
    Load();
    Record record;
    // Starts from the record believed now, if any, so entries not named in `written` keep their
    // size and checksum.
    if (m_record) {
        record.interviews = m_record->interviews;
        record.files = m_record->files;
    }
    for (const auto& [name, entry] : written) {
        // A rewritten file gets its new entry, and its old verdict goes, since it was given
        // against the previous content.
        record.files[name] = entry;
        m_verdicts.erase(name);
    }
    return Store(std::move(record), error);
}

// Written whole beside the target and put in place at once, so that a reader finds the old
// record or the new one, never a part; the questionnaire is examined last, just before.
bool InvertedFilesFingerprint::Store(Record record, std::string& error) {
    const std::string path = FilePath();
    const auto fail = [&](const std::string& reason) {
        error = StringTable::Format(Message(StringTable::kEcritureFichierInverse, {path}));
        if (!reason.empty())
            error += " : " + reason;
        // Any failure removes the record as well, so a stale record cannot go on being believed
        // after a write that did not happen.
        Forget();
        return false;
    };
    // Names are checked before anything is written, so Decode will never refuse a record for a
    // name that Store let through.
    for (const auto& [name, entry] : record.files)
        if (!IsPlainName(name))
            return fail(name);
    // The questionnaire's current size and time are written into the record; if they cannot be
    // read, there is nothing to tie the record to.
    if (path.empty() || !StampOf(m_questionnairePath, record.questionnaireSize, record.questionnaireModified))
        return fail(m_questionnairePath);
    try {
        const std::vector<std::uint8_t> bytes = Encode(record);
        CArchiveVersion file(path, CArchiveVersion::Mode::Store, 0, FileWriter::Target::OwnDataFile);
        file.WriteBytes(bytes.data(), bytes.size());
        file.Close();
    } catch (const std::exception& failure) {
        return fail(ArchiveException::CauseOf(failure));
    }
    // Without this wait, a questionnaire saved again within the same clock step could keep the
    // stored time, and Load would still believe the record.
    WaitForClockPast(path, record.questionnaireModified);
    m_loaded = true;
    // The written record is kept in memory directly, so the next query does not read it back from
    // disk.
    m_record = std::move(record);
    return true;
}
