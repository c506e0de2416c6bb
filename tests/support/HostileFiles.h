#pragma once

// What an attacker, or an accident, can leave where the program reads and writes files: a link to
// a file of someone else's, a link to nothing, a file of another program, a pipe, a folder. Tests
// plant them at a file's name, or at the temporary names the program's writer will try, and check
// afterwards that nothing was written through them and nothing of them was changed; a pipe given
// to a reader is run under a watchdog, so that a regression fails the test instead of hanging the
// suite.

#include "platform/files/FileWriter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hostile {

inline std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `call` on a thread of its own; false when it has not ended after `seconds` (far more than
// a refusal takes). A call then still blocked opening the pipe `pipe` is set free by a writer
// opening it, so that the test ends either way.
inline bool EndsPromptly(const std::filesystem::path& pipe, const std::function<void()>& call,
                         int seconds = 20) {
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    return false;
}

// What stands at a name, and how to tell later that it was left alone.
struct Planted {
    std::string name;
    std::function<void(const std::filesystem::path& at, const std::filesystem::path& victim)> plant;
};

// A file that is not the program's: what a link planted at a name the program writes points to.
constexpr const char* kVictimBytes = "le fichier de quelqu'un d'autre";
constexpr const char* kForeignBytes = "un fichier d'un autre programme";

inline const std::vector<Planted>& Kinds() {
    static const std::vector<Planted> kinds = {
        {"a link to another file",
         [](const auto& at, const auto& victim) { std::filesystem::create_symlink(victim, at); }},
        {"a link to nothing",
         [](const auto& at, const auto& victim) {
             std::filesystem::create_symlink(victim.string() + ".absent", at);
         }},
        {"a file of another program", [](const auto& at, const auto&) { Write(at, kForeignBytes); }},
        {"a pipe", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }},
    };
    return kinds;
}

// Plants one of each kind at the first temporary names the program's writer will try for
// `target`, and makes it try those names first (then fresh ones); the victim lies in `folder`.
// Check() tells that every planted thing is as it was and that the victim was not written.
class PlantedTemporaryNames {
public:
    PlantedTemporaryNames(const std::filesystem::path& target, const std::filesystem::path& folder)
        : m_victim(folder / "victime.txt") {
        Write(m_victim, kVictimBytes);
        for (std::size_t i = 0; i < Kinds().size(); ++i) {
            const std::filesystem::path at = FileWriter::TemporaryName(target, i + 1);
            Kinds()[i].plant(at, m_victim);
            m_planted.push_back(at);
        }
        next = 1;
        FileWriter::SetNumberSourceForTesting([] { return next++; });
    }
    ~PlantedTemporaryNames() { FileWriter::SetNumberSourceForTesting(nullptr); }
    PlantedTemporaryNames(const PlantedTemporaryNames&) = delete;
    PlantedTemporaryNames& operator=(const PlantedTemporaryNames&) = delete;

    void Check() const {
        EXPECT_EQ(Bytes(m_victim), kVictimBytes);
        EXPECT_FALSE(std::filesystem::exists(m_victim.string() + ".absent"));
        namespace fs = std::filesystem;
        for (std::size_t i = 0; i < m_planted.size(); ++i) {
            SCOPED_TRACE(Kinds()[i].name);
            const fs::file_status status = fs::symlink_status(m_planted[i]);
            switch (i) {
            case 0:
            case 1:
                EXPECT_TRUE(fs::is_symlink(status));
                break;
            case 2:
                EXPECT_EQ(Bytes(m_planted[i]), kForeignBytes);
                break;
            case 3:
                EXPECT_TRUE(fs::is_fifo(status));
                break;
            default:
                EXPECT_TRUE(fs::is_directory(status) && fs::is_empty(m_planted[i]));
            }
        }
    }
    // Removes what was planted, for a folder that must be left as it was found.
    void Remove() const {
        for (const std::filesystem::path& at : m_planted)
            std::filesystem::remove(at);
        std::filesystem::remove(m_victim);
    }

private:
    static inline std::atomic<std::uint64_t> next{1};
    std::filesystem::path m_victim;
    std::vector<std::filesystem::path> m_planted;
};

} // namespace hostile
