#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A file written whole or not at all, by name, never through a link: every file the program or a
// tool writes goes through it.
//
// The bytes go to a temporary file created exclusively (a name nobody had, never through a link
// at that name) in the target's folder, so that the final rename never crosses file systems.
// Commit renames it over the target once every write succeeded; any failure, or the writer going
// away before Commit, removes the temporary file and leaves the target as it was. A reader thus
// finds the old file or the new one, never a part; two writers of one file at once each write
// their own temporary file and both end cleanly, the last rename winning.
//
// What may stand at the target's name depends on the file:
// - OwnFile, a file of the program's own that can be made again (a cache, a setting): whatever
//   stands there is replaced, a link included (the link goes, the file it named is left alone);
//   only a folder is refused.
// - OwnDataFile, a file of the program's own whose loss would lose data (an inverted file, its
//   stamp and its record): replaced as an own file, its bytes reach the disk before the rename,
//   as a user's file's do.
// - UserFile, a file the user named (an export, a portfolio, a copy of a questionnaire): a link
//   is followed to the file it names, which is replaced (the link stays); a folder, a pipe, a
//   device and a write-protected file are refused before anything is created. The bytes reach
//   the disk before the rename.
//
// For a library that writes a file itself from a name (SQLite, the workbook library), OpenFolder
// creates instead a folder that only this user may enter, beside the target, and reserves a name
// inside it: nobody else can plant anything there. Commit moves that file over the target and
// removes the folder.
//
// A writer killed on the way leaves its temporary file or folder behind. So that they do not stay
// for good, a writer holds its own locked (flock) from its making until it is renamed or removed,
// which marks it live, and the first writer of a folder in a run (again once kStaleAfterSeconds
// have passed) removes the leftovers of writers that are gone: names of exactly this writer's
// pattern (TemporaryName), regular files or folders (a link is neither removed nor followed),
// owned by this user, left untouched for kStaleAfterSeconds, and that nobody holds locked. The age
// spares a writer that does not lock (an older version of the program, a file system whose locks
// do not tell two writers of one process apart). Nothing else, and nothing outside the target's
// folder, is ever removed.
//
// Errors are the system's numbers or FileError::kNotRegularFile; FileError gives their text.
class FileWriter {
public:
    enum class Target { OwnFile, OwnDataFile, UserFile };

    // How long a temporary file or folder nobody holds must have been left untouched to be taken
    // for the leftover of a writer that is gone.
    static constexpr int kStaleAfterSeconds = 120;

    explicit FileWriter(std::filesystem::path target, Target kind = Target::OwnFile);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Examines the target and creates the temporary file. False, with the error set, when the
    // target is refused or no temporary file can be made.
    bool Open();
    // Examines the target and creates the private folder; the library then writes TemporaryPath.
    bool OpenFolder();

    // Writes every byte or fails; after the first failure later writes do nothing and answer false.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

    // Puts the file in place. False, with the error set and the temporary file removed, on any
    // failure since Open.
    bool Commit();
    // The same for a file that is made once and never replaced (a library made on first use): it
    // is put in place only where nothing stands at the target's name. What came there meanwhile
    // (another program making the same file) is kept, this writer's file goes, and the answer is
    // false with EEXIST.
    bool CommitIfAbsent();
    // Gives up: the temporary file goes, the target stays as it was.
    void Discard();

    // Records a failure met by the caller (a library's writing): Commit then only discards.
    void Fail(int error);

    bool Failed() const { return m_error != 0; }
    // True when the failure came before a byte could be written (the target refused, no
    // temporary file): callers say "cannot open" rather than "cannot write".
    bool FailedToOpen() const { return m_failedToOpen; }
    int Error() const { return m_error; }
    // The name being written: the temporary file, or the reserved name in the private folder.
    const std::filesystem::path& TemporaryPath() const { return m_temporary; }
    // The file replaced in the end: the target, or for a user's file the file a link there names.
    const std::filesystem::path& FinalPath() const { return m_final; }

    // Writes `bytes` as the whole file: 0, or the error (the target then as it was).
    static int WriteWhole(const std::filesystem::path& target, std::string_view bytes,
                          Target kind = Target::OwnFile);

    // The temporary name of attempt `number` beside `target`: hidden, and short enough for any
    // file system whatever the target's name. Tests plant things at these names.
    static std::filesystem::path TemporaryName(const std::filesystem::path& target, std::uint64_t number);
    // Tests: the numbers of the temporary names come from `source` (null: random again).
    static void SetNumberSourceForTesting(std::uint64_t (*source)());

private:
    bool Examine();
    bool FailOpening(int error);
    void SweepFolder() const;
    void CloseDescriptor();
    bool PutInPlace();
    bool Finish(bool replace);

    std::filesystem::path m_target;
    std::filesystem::path m_final;
    std::filesystem::path m_temporary;
    std::filesystem::path m_folder; // OpenFolder: the private folder
    Target m_kind;
    int m_descriptor = -1;
    int m_lock = -1; // holds the temporary file or folder locked while it is this writer's
    int m_error = 0;
    bool m_failedToOpen = false;
    bool m_keepMode = false;
    unsigned m_mode = 0;
    bool m_committed = false;
};
