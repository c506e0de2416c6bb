// The user's settings file, read through the regular-file check and written through the one file
// writer: a link at its name is read, then replaced by the file at the next save, and the file it
// named is left as it was; a pipe, a folder or a file that cannot be read is refused at once (a
// pipe under a watchdog, so that a read that waits fails the test instead of holding the suite),
// every setting reads as its default, and what stands there is never written over. Two runs that
// save at once keep each other's settings.
#include "app/IniSettingsStore.h"

#include "SurveyTestSupport.h"
#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "support/HostileFiles.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using survey_test::TemporaryFolder;

// As earlier versions of the program wrote it (Qt's settings class): a section whose name holds
// blanks, a value between quotes for its comma.
constexpr const char* kEarlierFile = "[Options]\n"
                                     "CaptionType=1\n"
                                     "\n"
                                     "[Recent%20File%20List]\n"
                                     "File1=\"/données/a, b.qes\"\n";

TEST(IniSettingsStoreTest, ALinkAtTheSettingsFileIsReadThenReplacedAndWhatItNamesIsLeftAlone) {
    TemporaryFolder folder;
    const std::string named = folder.Sub("ailleurs.ini");
    const std::string file = folder.Sub("Morvane.ini");
    hostile::Write(named, kEarlierFile);
    fs::create_symlink(named, file);

    IniSettingsStore store(file);
    ASSERT_EQ(store.Load(), 0);
    EXPECT_EQ(store.ReadInteger("Options", "CaptionType"), 1);
    EXPECT_EQ(store.ReadString("Recent File List", "File1"), "/données/a, b.qes");
    store.WriteString("Recent File List", "File2", "/b.qes");

    EXPECT_EQ(hostile::Bytes(named), kEarlierFile);
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    // The rest of the file as it was, the new key at the end of its section.
    EXPECT_EQ(hostile::Bytes(file), std::string(kEarlierFile) + "File2=/b.qes\n");
    IniSettingsStore next(file);
    ASSERT_EQ(next.Load(), 0);
    EXPECT_EQ(next.ReadInteger("Options", "CaptionType"), 1);
    EXPECT_EQ(next.ReadString("Recent File List", "File2"), "/b.qes");
}

TEST(IniSettingsStoreTest, WhatCannotBeReadLeavesTheDefaultsIsSaidAndIsNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const std::string& at)> plant;
        int error;
        bool asRootToo; // root reads a file whatever its permissions
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         FileError::kNotRegularFile, true},
        {"a folder", [](const std::string& at) { fs::create_directory(at); }, EISDIR, true},
        {"a file the user may not read",
         [](const std::string& at) {
             hostile::Write(at, kEarlierFile);
             fs::permissions(at, fs::perms::none);
         },
         EACCES, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.asRootToo && ::geteuid() == 0)
            continue;
        TemporaryFolder folder;
        const std::string file = folder.Sub(IniSettingsStore::kFileName);
        c.plant(file);
        const fs::file_status before = fs::symlink_status(file);

        std::optional<Message> unread;
        std::unique_ptr<IniSettingsStore> store;
        EXPECT_TRUE(hostile::EndsPromptly(file, [&] { store = IniSettingsStore::OpenUserSettings(folder.Path(), unread); }));
        ASSERT_TRUE(store);
        ASSERT_TRUE(unread);
        EXPECT_EQ(StringTable::Format(*unread),
                  "Les réglages du programme ne peuvent pas être lus dans le fichier '" + file + "' : " +
                      FileError::Text(c.error) +
                      ". Le programme démarre avec ses réglages par défaut ; ceux que vous changerez ne seront "
                      "pas enregistrés dans ce fichier.");
        EXPECT_EQ(store->ReadInteger("Options", "CaptionType"), std::nullopt);

        store->WriteInteger("Options", "CaptionType", 0);
        EXPECT_EQ(store->ReadInteger("Options", "CaptionType"), 0); // kept for the run
        const fs::file_status after = fs::symlink_status(file);
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
    }
}

// Each run saves its own change into the file as it is now, not as it was when the run began.
TEST(IniSettingsStoreTest, TwoRunsSavingAtOnceKeepEachOthersSettings) {
    TemporaryFolder folder;
    const std::string file = folder.Sub("reglages/Morvane.ini");
    IniSettingsStore first(file);
    IniSettingsStore second(file);
    ASSERT_EQ(first.Load(), 0);
    ASSERT_EQ(second.Load(), 0);
    first.WriteInteger("Options", "TotalType", 1);
    second.WriteString("Tableau", "MarqueurAvant", "<<");
    first.WriteString("Tableau", "MarqueurApres", ">>");

    IniSettingsStore next(file);
    ASSERT_EQ(next.Load(), 0);
    EXPECT_EQ(next.ReadInteger("Options", "TotalType"), 1);
    EXPECT_EQ(next.ReadString("Tableau", "MarqueurAvant"), "<<");
    EXPECT_EQ(next.ReadString("Tableau", "MarqueurApres"), ">>");
}

// A file name of an older system, in Latin-1 rather than UTF-8, among the recent files: the bytes
// read back as they were written, so that the file opens again from the list.
TEST(IniSettingsStoreTest, AFileNameThatIsNotUtf8ReadsBackAsItWas) {
    TemporaryFolder folder;
    const std::string file = folder.Sub("Morvane.ini");
    const std::string latin1 = "/données/\xe9tude \xe0 \\ revoir\x01" "1.qes";
    IniSettingsStore store(file);
    ASSERT_EQ(store.Load(), 0);
    store.WriteString("Recent File List", "File1", latin1);
    IniSettingsStore next(file);
    ASSERT_EQ(next.Load(), 0);
    EXPECT_EQ(next.ReadString("Recent File List", "File1"), latin1);
}

} // namespace
