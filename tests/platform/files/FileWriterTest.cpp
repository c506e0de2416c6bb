// The one writer of files: nothing planted at a temporary name or at the target is ever written
// through; the target is replaced whole or left as it was; two writers of one file at once both
// end cleanly and the file is one of their two contents, whole.
#include "platform/files/FileWriter.h"

#include "TemporaryDirectory.h"
#include "platform/files/FileError.h"
#include "support/FileSizeLimit.h"
#include "support/HostileFiles.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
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

} // namespace
