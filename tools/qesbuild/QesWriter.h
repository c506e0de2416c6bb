#pragma once

#include "tools/qesbuild/ExistingFile.h"
#include "tools/qesbuild/FixtureDescription.h"
#include "tools/qesbuild/RecordWriter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDBStructure;
class FileWriter;
namespace db {
class Transaction;
}

namespace qesbuild {

// Writes a questionnaire file in one go: the structure and the interviewers when constructed,
// then the records of each level, then Commit(). Everything goes into a file of a folder of its
// own beside the target (FileWriter), which Commit() renames onto the target; a writer destroyed
// without Commit() (an error on the way) removes it, so the target is either complete or
// untouched, and a link planted beside it is never written through.
class QesWriter {
public:
    // The questionnaire receives its response-table numbers. Throws std::runtime_error with the
    // questionnaire file's error text when the structure cannot be written, or with the target
    // and the system's reason when the target is refused (a folder, a pipe, a read-only file).
    // With ExistingFile::Keep, anything at the target's name (a file, a link) refuses it before
    // anything is made, and Commit refuses it again if something came there meanwhile.
    QesWriter(std::filesystem::path target, CQuestionnaire& questionnaire, int fileVersion,
              const std::vector<FixtureDescription::Interviewer>& interviewers,
              ExistingFile existing = ExistingFile::Replace);
    ~QesWriter();
    QesWriter(const QesWriter&) = delete;
    QesWriter& operator=(const QesWriter&) = delete;

    // The writer of a level's records (see RecordWriter); it lives until Commit().
    RecordWriter& Level(std::optional<std::int32_t> loopCode, const std::vector<std::string>& columns);

    // Throws std::runtime_error when the file cannot be put in place.
    void Commit();

private:
    std::unique_ptr<FileWriter> writer_;
    ExistingFile existing_;
    const CQuestionnaire& questionnaire_;
    std::unique_ptr<CDBStructure> file_;
    std::unique_ptr<db::Transaction> transaction_;
    std::vector<std::unique_ptr<RecordWriter>> levels_;
};

// Writes the fixture to `target` (its questionnaire receives its table numbers). Throws
// FixtureError for a fault of the records (file and line), std::runtime_error for others.
void WriteFixture(FixtureDescription& fixture, const std::filesystem::path& target,
                  ExistingFile existing = ExistingFile::Replace);

} // namespace qesbuild
