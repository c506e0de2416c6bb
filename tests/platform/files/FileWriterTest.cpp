// The one writer of files: nothing planted at a temporary name or at the target is ever written
// through; the target is replaced whole or left as it was; two writers of one file at once both
// end cleanly and the file is one of their two contents, whole; what a killed writer left behind
// is removed by the next writer of its folder, and nothing else is.
#include "platform/files/FileWriter.h"

#include "TemporaryDirectory.h"
#include "platform/files/FileError.h"
#include "support/FileSizeLimit.h"
#include "support/HostileFiles.h"
#include "support/MakeOld.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Target = FileWriter::Target;

enum class Way { Descriptor, Library };

const struct {
    Target kind;
    Way way;
    const char* name;
} kWriters[] = {
    {Target::OwnFile, Way::Descriptor, "own file"},
    {Target::UserFile, Way::Descriptor, "user's file"},
    {Target::OwnFile, Way::Library, "own file by a library"},
    {Target::UserFile, Way::Library, "user's file by a library"},
};

// Opens, writes `bytes` as the caller or as a library would, and commits.
bool WriteThrough(FileWriter& writer, Way way, const std::string& bytes) {
    if (way == Way::Descriptor)
        return writer.Open() && writer.Write(bytes) && writer.Commit();
    if (!writer.OpenFolder())
        return false;
    // A library says itself when its writing failed.
    std::ofstream out(writer.TemporaryPath(), std::ios::binary);
    out << bytes;
    out.close();
    if (!out)
        writer.Fail(EIO);
    return writer.Commit();
}

std::vector<std::string> Contents(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileWriterTest : public ::testing::Test {
protected:
    fs::path Path(const std::string& name) const { return folder.path() / name; }
    TemporaryDirectory folder;
};

TEST_F(FileWriterTest, NothingAtATemporaryNameIsWrittenThroughOrTouched) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const fs::path target = Path("cible.dat");
        hostile::Write(target, "ancien");
        {
            const hostile::PlantedTemporaryNames planted(target, folder.path());
            FileWriter writer(target, w.kind);
            // Every planted name was tried, and passed over, before the first free one.
            const fs::path firstFree = FileWriter::TemporaryName(target, hostile::Kinds().size() + 1);
            ASSERT_TRUE(w.way == Way::Descriptor ? writer.Open() : writer.OpenFolder());
            EXPECT_EQ(w.way == Way::Descriptor ? writer.TemporaryPath() : writer.TemporaryPath().parent_path(),
                      firstFree);
            writer.Discard();
            EXPECT_TRUE(WriteThrough(writer, w.way, "nouveau")) << FileError::Text(writer.Error());
            EXPECT_EQ(hostile::Bytes(target), "nouveau");
            planted.Check();
            // The planted things, the victim and the target: no temporary file or folder is left.
            EXPECT_EQ(Contents(folder.path()).size(), hostile::Kinds().size() + 2);
            planted.Remove();
        }
        fs::remove(target);
        EXPECT_TRUE(Contents(folder.path()).empty());
    }
}

TEST_F(FileWriterTest, WhatStandsAtTheTargetIsReplacedFollowedOrRefusedByTheKindOfFile) {
    const std::string victim = "le fichier de quelqu'un d'autre";
    struct Case {
        const char* what;
        std::function<void(const fs::path& target, const fs::path& victim)> plant;
        int ownError;  // a file of the program's own: replaced unless a folder
        int userError; // a user's file: a link followed to a regular file, the rest refused
        bool userFollows = false;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}, 0, 0},
        {"a regular file", [](const fs::path& t, const fs::path&) { hostile::Write(t, "ancien"); }, 0, 0},
        {"a link to another file", [](const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }, 0,
         0, true},
        {"a link to nothing",
         [](const fs::path& t, const fs::path& v) { fs::create_symlink(v.string() + ".absent", t); }, 0, 0},
        {"a pipe", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }, 0,
         FileError::kNotRegularFile},
        {"a folder", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }, EISDIR, EISDIR},
        {"a read-only file",
         [](const fs::path& t, const fs::path&) {
             hostile::Write(t, "ancien");
             fs::permissions(t, fs::perms::owner_read | fs::perms::group_read);
         },
         0, EACCES},
    };
    for (const auto& w : kWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.what);
            const fs::path target = Path("cible.dat");
            const fs::path other = Path("victime.txt");
            hostile::Write(other, victim);
            c.plant(target, other);
            const int expected = w.kind == Target::OwnFile ? c.ownError : c.userError;
            FileWriter writer(target, w.kind);
            EXPECT_EQ(WriteThrough(writer, w.way, "nouveau"), expected == 0);
            EXPECT_EQ(writer.Error(), expected);
            if (expected != 0) {
                EXPECT_TRUE(writer.FailedToOpen());
            } else if (c.userFollows && w.kind == Target::UserFile) {
                // A user's link to a file is followed: the file it names is replaced, the link stays.
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
                EXPECT_EQ(hostile::Bytes(other), "nouveau");
            } else {
                // Anything else is replaced by the new file: a link goes, its file stays as it was.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
                EXPECT_EQ(hostile::Bytes(target), "nouveau");
                EXPECT_EQ(hostile::Bytes(other), victim);
            }
            EXPECT_FALSE(fs::exists(other.string() + ".absent"));
            const std::vector<std::string> expectedNames = {"cible.dat", "victime.txt"};
            EXPECT_EQ(Contents(folder.path()), expectedNames) << "no temporary file is left";
            fs::remove_all(target);
            fs::remove(other);
        }
    }
}

TEST_F(FileWriterTest, TheNewFileKeepsThePermissionsOfTheFileItReplaces) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        const fs::path target = Path("cible.dat");
        hostile::Write(target, "ancien");
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        FileWriter writer(target, w.kind);
        ASSERT_TRUE(WriteThrough(writer, w.way, "nouveau"));
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        fs::remove(target);
    }
}

TEST_F(FileWriterTest, AFailedOrAbandonedWriteLeavesTheOldFileAndNothingElse) {
    const fs::path target = Path("cible.dat");
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        hostile::Write(target, "ancien");
        // The write itself fails (the file may not grow: as on a full disk).
        {
            FileWriter writer(target, w.kind);
            const FileSizeLimit limit(100);
            EXPECT_FALSE(WriteThrough(writer, w.way, std::string(1000, 'x')));
            if (w.way == Way::Descriptor) {
                EXPECT_EQ(writer.Error(), EFBIG);
            }
            EXPECT_FALSE(writer.FailedToOpen());
        }
        EXPECT_EQ(hostile::Bytes(target), "ancien");
        EXPECT_EQ(Contents(folder.path()), std::vector<std::string>{"cible.dat"});
        // The writer goes away before Commit.
        {
            FileWriter writer(target, w.kind);
            ASSERT_TRUE(w.way == Way::Descriptor ? writer.Open() && writer.Write("moitié")
                                                 : writer.OpenFolder());
            EXPECT_EQ(Contents(folder.path()).size(), 2u);
        }
        EXPECT_EQ(hostile::Bytes(target), "ancien");
        EXPECT_EQ(Contents(folder.path()), std::vector<std::string>{"cible.dat"});
        // A failure the caller met.
        {
            FileWriter writer(target, w.kind);
            ASSERT_TRUE(w.way == Way::Descriptor ? writer.Open() : writer.OpenFolder());
            writer.Fail(ENOSPC);
            EXPECT_FALSE(writer.Write("suite"));
            EXPECT_FALSE(writer.Commit());
            EXPECT_EQ(writer.Error(), ENOSPC);
        }
        EXPECT_EQ(hostile::Bytes(target), "ancien");
        EXPECT_EQ(Contents(folder.path()), std::vector<std::string>{"cible.dat"});
    }
    // A library that wrote nothing: nothing takes the target's place.
    FileWriter writer(target, Target::UserFile);
    ASSERT_TRUE(writer.OpenFolder());
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), ENOENT);
    EXPECT_EQ(hostile::Bytes(target), "ancien");
    EXPECT_EQ(Contents(folder.path()), std::vector<std::string>{"cible.dat"});
}

// A file made once and never replaced: put in place where nothing stands, and where something came
// at its name while it was written (a file, a link, even one naming nothing), that stays and the
// writer's file goes.
TEST_F(FileWriterTest, AFileMadeOnceNeverReplacesWhatCameAtItsNameMeanwhile) {
    const fs::path target = Path("bibliotheque.bib");
    const fs::path victim = Path("victime.txt");
    hostile::Write(victim, hostile::kVictimBytes);
    const struct {
        const char* what;
        void (*arrive)(const fs::path& target, const fs::path& victim);
    } cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}},
        {"a file", [](const fs::path& at, const fs::path&) { hostile::Write(at, "l'autre"); }},
        {"a link", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to, at); }},
        {"a link naming nothing",
         [](const fs::path& at, const fs::path& to) { fs::create_symlink(to.string() + ".absent", at); }},
    };
    for (const auto& c : cases) {
        for (const Way way : {Way::Descriptor, Way::Library}) {
            SCOPED_TRACE(std::string(c.what) + (way == Way::Library ? " by a library" : ""));
            fs::remove(target);
            FileWriter writer(target);
            ASSERT_TRUE(way == Way::Descriptor ? writer.Open() : writer.OpenFolder());
            if (way == Way::Descriptor)
                ASSERT_TRUE(writer.Write("la mienne"));
            else
                hostile::Write(writer.TemporaryPath(), "la mienne");
            c.arrive(target, victim);
            const fs::file_status before = fs::symlink_status(target);
            const bool placed = writer.CommitIfAbsent();
            EXPECT_EQ(placed, !fs::exists(before));
            if (placed) {
                EXPECT_EQ(hostile::Bytes(target), "la mienne");
            } else {
                EXPECT_EQ(writer.Error(), EEXIST);
                EXPECT_EQ(fs::symlink_status(target).type(), before.type());
                if (fs::is_regular_file(before)) {
                    EXPECT_EQ(hostile::Bytes(target), "l'autre");
                }
            }
            EXPECT_EQ(hostile::Bytes(victim), hostile::kVictimBytes);
            EXPECT_EQ(Contents(folder.path()), (std::vector<std::string>{"bibliotheque.bib", "victime.txt"}));
        }
    }
}

TEST_F(FileWriterTest, ANameAtTheLimitOfTheFileSystemStillGetsATemporaryName) {
    const fs::path target = Path(std::string(240, 'n') + "é.dat");
    EXPECT_EQ(FileWriter::WriteWhole(target, "nouveau"), 0);
    EXPECT_EQ(hostile::Bytes(target), "nouveau");
    EXPECT_EQ(Contents(folder.path()).size(), 1u);
}

// Two processes write the same file over and over while a third reads it: every write ends
// cleanly and every reading finds one of the two contents whole.
TEST_F(FileWriterTest, TwoWritersOfOneFileAtOnceBothEndCleanlyAndOneWins) {
    const fs::path target = Path("partage.dat");
    const std::string contents[2] = {std::string(200000, 'a'), std::string(150000, 'b')};
    hostile::Write(target, contents[0]);
    constexpr int kRounds = 60;
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int round = 0; round < kRounds; ++round)
                failures += FileWriter::WriteWhole(target, contents[w],
                                                   w == 0 ? Target::OwnFile : Target::UserFile) != 0;
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    int readings = 0;
    int finished = 0;
    while (finished < 2) {
        const std::string seen = hostile::Bytes(target);
        EXPECT_TRUE(seen == contents[0] || seen == contents[1]) << seen.size() << " bytes";
        ++readings;
        finished = 0;
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer == 0) {
                ++finished;
            } else if (::waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
                writer = 0;
                ++finished;
            }
        }
    }
    const std::string last = hostile::Bytes(target);
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    EXPECT_GT(readings, 0);
    EXPECT_EQ(Contents(folder.path()), std::vector<std::string>{"partage.dat"});
}

// A writer in another process, stopped in the middle of its write until told to go on.
class WriterElsewhere {
public:
    WriterElsewhere(const fs::path& target, const std::string& bytes) {
        if (::pipe(m_ready) != 0 || ::pipe(m_goOn) != 0)
            return;
        m_process = ::fork();
        if (m_process == 0) {
            FileWriter writer(target);
            const bool opened = writer.Open() && writer.Write(bytes);
            const std::string name = opened ? writer.TemporaryPath().string() : std::string();
            char go = 0;
            if (::write(m_ready[1], name.c_str(), name.size() + 1) < 0 || ::read(m_goOn[0], &go, 1) < 0)
                ::_exit(2);
            ::_exit(opened && writer.Commit() ? 0 : 1);
        }
        char c = 0;
        while (::read(m_ready[0], &c, 1) == 1 && c != '\0')
            m_temporary += c;
    }
    ~WriterElsewhere() { Finish(); }
    WriterElsewhere(const WriterElsewhere&) = delete;
    WriterElsewhere& operator=(const WriterElsewhere&) = delete;

    const fs::path& Temporary() const { return m_temporary; }
    // Lets it commit; true when it did.
    bool Finish() {
        if (m_process <= 0)
            return false;
        if (::write(m_goOn[1], "g", 1) < 0)
            return false;
        int status = 0;
        ::waitpid(m_process, &status, 0);
        m_process = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int m_ready[2] = {-1, -1};
    int m_goOn[2] = {-1, -1};
    pid_t m_process = -1;
    fs::path m_temporary;
};

// Leftovers of writers killed on the way, an hour old: a temporary file and the folder of a
// library's writer with what it wrote. Beside them, what stays: the temporary of a writer of
// another process still at work (old, but held), a temporary just made (a writer that does not
// lock may be at work), names that are not exactly the writer's, a link and a pipe at the writer's
// names (the link not followed), a leftover in a folder below and one in another folder.
TEST_F(FileWriterTest, TheNextWriterOfAFolderRemovesTheLeftoversOfWritersThatAreGoneAndNothingElse) {
    const fs::path target = Path("cible.dat");
    WriterElsewhere live(Path("autre.dat"), "en cours");
    ASSERT_FALSE(live.Temporary().empty());

    const fs::path staleFile = FileWriter::TemporaryName(target, 0xdead);
    const fs::path staleFolder = FileWriter::TemporaryName(Path("classeur.xlsx"), 0xbeef);
    hostile::Write(staleFile, "moitié");
    fs::create_directory(staleFolder);
    hostile::Write(staleFolder / "classeur.xlsx", "moitié");
    const fs::path victim = Path("victime.txt");
    hostile::Write(victim, hostile::kVictimBytes);
    const fs::path below = Path("dessous");
    const fs::path elsewhere = folder.path().parent_path() / (folder.path().filename().string() + "-ailleurs");
    fs::create_directory(below);
    fs::create_directory(elsewhere);
    const std::vector<fs::path> kept = {
        Path(".notes.tmp"),
        Path(".cible.dat.000000000000DEAD.tmp"),
        Path(".cible.dat.00000000000dead.tmp"),
        Path(".cible.dat.000000000000dead.tmp~"),
        Path("cible.dat.000000000000dead.tmp"),
        Path("..000000000000dead.tmp"),
        FileWriter::TemporaryName(below / "cible.dat", 1),
        FileWriter::TemporaryName(elsewhere / "cible.dat", 1),
    };
    for (const fs::path& path : kept)
        hostile::Write(path, "à garder");
    const fs::path link = FileWriter::TemporaryName(target, 2);
    const fs::path pipe = FileWriter::TemporaryName(target, 3);
    const fs::path fresh = FileWriter::TemporaryName(target, 4);
    fs::create_symlink(victim, link);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : kept)
        MakeOld(path);
    for (const fs::path& path : {staleFile, staleFolder, link, pipe, live.Temporary(), victim})
        MakeOld(path);
    hostile::Write(fresh, "à garder");

    ASSERT_EQ(FileWriter::WriteWhole(target, "nouveau"), 0);

    EXPECT_FALSE(fs::exists(fs::symlink_status(staleFile)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(staleFolder)));
    for (const fs::path& path : kept) {
        SCOPED_TRACE(path);
        EXPECT_EQ(hostile::Bytes(path), "à garder");
    }
    EXPECT_EQ(hostile::Bytes(fresh), "à garder");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
    EXPECT_EQ(hostile::Bytes(victim), hostile::kVictimBytes);
    EXPECT_EQ(hostile::Bytes(target), "nouveau");
    EXPECT_EQ(hostile::Bytes(live.Temporary()), "en cours");
    EXPECT_TRUE(live.Finish());
    EXPECT_EQ(hostile::Bytes(Path("autre.dat")), "en cours");
    fs::remove_all(elsewhere);
}

} // namespace
