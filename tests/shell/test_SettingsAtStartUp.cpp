// The program started with a pipe or a folder at the name of its settings file, as main() starts
// it: the settings are read and installed, the application starts, then what could not be read is
// said over its main window. It starts at once, on its defaults, and the pipe or the folder is
// still there afterwards. The reading runs under a watchdog of one second, so that a start-up that
// waits on the pipe fails here instead of holding the suite.
#include "MorvaneAppTestSupport.h"
#include "app/IniSettingsStore.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "support/HostileFiles.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using shell_test::MorvaneAppTest;

class SettingsAtStartUpTest : public MorvaneAppTest {
protected:
    void TearDown() override {
        MorvaneAppTest::TearDown();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Plants the thing at the settings file's name, then starts as main() does, on the demo.
    void StartOver(const std::function<void(const std::string&)>& plant, const std::string& cause) {
        std::string pattern = (fs::temp_directory_path() / "reglages-illisibles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        const std::string file = (m_folder / IniSettingsStore::kFileName).string();
        plant(file);
        const fs::file_type planted = fs::symlink_status(file).type();

        std::optional<Message> unread;
        std::unique_ptr<IniSettingsStore> store;
        ASSERT_TRUE(hostile::EndsPromptly(
            file, [&] { store = IniSettingsStore::OpenUserSettings(m_folder.string(), unread); }, 1));
        CRegistre::InstallStore(std::move(store));
        m_app->SetConfigurationFolder(m_folder.string());
        ASSERT_TRUE(Start(DemoPath()));
        ASSERT_TRUE(unread);
        m_app->GetUserInterface().ShowMessage(*unread, UserInterface::Icon::Warning);

        EXPECT_TRUE(Frame().isVisible());
        EXPECT_EQ(m_app->CaptionType, 2);
        EXPECT_DOUBLE_EQ(m_app->SignificanceThreshold3, 2.576);
        ASSERT_EQ(m_ui->shown.size(), 1u);
        EXPECT_EQ(StringTable::Format(m_ui->shown.front().message),
                  "Les réglages du programme ne peuvent pas être lus dans le fichier '" + file + "' : " + cause +
                      ". Le programme démarre avec ses réglages par défaut ; ceux que vous changerez ne seront pas "
                      "enregistrés dans ce fichier.");
        // Opening the demo wrote the recent files: kept for the run, the file's name left alone.
        EXPECT_EQ(m_app->GetRecentFiles().GetFiles(), std::vector<std::string>{DemoPath()});
        EXPECT_EQ(fs::symlink_status(file).type(), planted);
    }

    fs::path m_folder;
};

TEST_F(SettingsAtStartUpTest, APipeAtTheSettingsFile) {
    StartOver([](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
              "ce n'est pas un fichier ordinaire (un tube, un périphérique ou une socket)");
}

TEST_F(SettingsAtStartUpTest, AFolderAtTheSettingsFile) {
    StartOver([](const std::string& at) { fs::create_directory(at); }, "c'est un dossier");
}

} // namespace
