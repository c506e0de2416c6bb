// Reading by name: a regular file, or a link to one, is read; anything else is refused at once
// with its reason, a pipe nobody writes included (under a watchdog: a regression fails instead of
// hanging the suite).
#include "platform/files/RegularFile.h"

#include "TemporaryDirectory.h"
#include "platform/files/FileError.h"
#include "support/HostileFiles.h"

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
    // Each test starts from a regular file, a link to it, a pipe, a link to the pipe and a folder;
    // the pipe must exist, so a failed mkfifo stops the test before its cases run.
    void SetUp() override {
        TemporaryDirectory::writeBytes(folder.file("texte.txt"), "bonjour");
        fs::create_symlink(folder.file("texte.txt"), folder.file("lien.txt"));
        ASSERT_EQ(::mkfifo(folder.file("tube").c_str(), 0600), 0);
        fs::create_symlink(folder.file("tube"), folder.file("lien-tube"));
        fs::create_directory(folder.file("dossier"));
    }
    TemporaryDirectory folder;
};

TEST_F(RegularFileTest, OnlyARegularFileIsOpenedAndAnythingElseIsRefusedAtOnce) {
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {folder.file("texte.txt"), 0},
        {folder.file("lien.txt"), 0},
        {folder.file("tube"), FileError::kNotRegularFile},
        {folder.file("lien-tube"), FileError::kNotRegularFile},
        {"/dev/null", FileError::kNotRegularFile},
        {"/dev/zero", FileError::kNotRegularFile},
        {folder.file("dossier"), EISDIR},
        {folder.file("absent.txt"), ENOENT},
        {folder.file("texte.txt/sous"), ENOTDIR},
    };
    // Every path goes through all three entry points, and Check, Read and OpenStream must report
    // the same error for it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RegularFile::Check(c.path), c.error);
        // The error and the bytes start at values no call would leave, -2 and "avant", so a call
        // that forgets to set the error, or to empty the bytes on a refusal, is caught.
        int error = -2;
        std::string bytes = "avant";
        // Opening the pipe or /dev/zero the ordinary way could block; the call runs under the
        // watchdog so that such a regression fails the case instead of hanging the suite.
        EXPECT_TRUE(hostile::EndsPromptly(
            folder.file("tube"), [&] { EXPECT_EQ(RegularFile::Read(c.path, bytes, error), c.error == 0); }));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(bytes, c.error == 0 ? "bonjour" : "");
        int streamError = -2;
        std::FILE* stream = nullptr;
        EXPECT_TRUE(hostile::EndsPromptly(folder.file("tube"),
                                          [&] { stream = RegularFile::OpenStream(c.path, streamError); }));
        EXPECT_EQ(stream != nullptr, c.error == 0);
        EXPECT_EQ(streamError, c.error);
        if (stream != nullptr) {
            // The 16-byte buffer is larger than the 7 bytes of "bonjour", so one fread reaching
            // the end of file returns the whole content, and a count of 7 proves the stream is
            // positioned at its start.
            char read[16] = {};
            // Reads block as usual once the file is known to be regular.
            EXPECT_EQ(std::fread(read, 1, sizeof read, stream), 7u);
            std::fclose(stream);
        }
    }
}

TEST_F(RegularFileTest, AFileLargerThanTheLimitIsRefusedWithoutBeingRead) {
    const std::string large = folder.file("grand.txt");
    TemporaryDirectory::writeBytes(large, "0123456789");
    std::string bytes;
    int error = 0;
    // The file holds 10 bytes: a limit of 9 refuses it with EFBIG and leaves the bytes empty,
    // while a limit of 10 reads it, so a file exactly at the limit is accepted.
    EXPECT_FALSE(RegularFile::Read(large, bytes, error, 9));
    EXPECT_EQ(error, EFBIG);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(RegularFile::Read(large, bytes, error, 10));
    EXPECT_EQ(bytes, "0123456789");
}

} // namespace
