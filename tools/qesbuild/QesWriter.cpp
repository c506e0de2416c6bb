/*
 * Builds a questionnaire file inside a FileWriter's own folder and puts it at its target only on
 * Commit. The constructor creates the database, saves the questionnaire's structure, checks its
 * response tables, stores the interviewers, and then opens a single transaction. Level hands out
 * RecordWriters, which insert rows inside that transaction. Commit releases them, commits, closes
 * the database and renames the file onto the target. WriteFixture drives this sequence from a
 * FixtureDescription: it converts each cell, checks it, inserts each row, and reports faults as
 * FixtureError with the data file and line.
 */
#include "tools/qesbuild/QesWriter.h"

#include "app/StringTable.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileError.h"
#include "platform/files/FileWriter.h"
#include "platform/questionnaire/DBStructure.h"
#include "tools/qesbuild/CellValue.h"
#include "tools/qesbuild/FixtureError.h"

#include <cerrno>
#include <sqlite3.h>
#include <stdexcept>

namespace qesbuild {

namespace {

// The file that cannot be written, with the system's reason in French.
std::string NotWritten(const FileWriter& writer) {
    // Gives the final path, not the temporary one, with the system's reason as text.
    return StringTable::Format(
        Message(StringTable::kEcritureFichierImpossible, {writer.FinalPath().string(), FileError::Text(writer.Error())}));
}

[[noreturn]] void RefuseExisting(const std::filesystem::path& target) {
    // A plain runtime_error, since a refused target is not tied to any line of the description.
    throw std::runtime_error(FixtureMessage(StringTable::kQesbuildFichierExistant, {target.string()}));
}

// A record whose keys an earlier record has: the response table's key refuses it.
bool IsKeyGivenTwice(const db::DbException& error) {
    // SQLite extended result codes keep the primary code in their low byte, so every constraint
    // failure, whatever its extended code, is reported as a repeated key.
    return (error.code() & 0xff) == SQLITE_CONSTRAINT;
}

// Turns CDBStructure's boolean results into exceptions carrying its own error text.
void Check(bool done, const CDBStructure& file) {
    if (!done)
        throw std::runtime_error(file.GetErrorText());
}

} // namespace

QesWriter::QesWriter(std::filesystem::path target, CQuestionnaire& questionnaire, int fileVersion,
                     const std::vector<FixtureDescription::Interviewer>& interviewers, ExistingFile existing)
    : writer_(std::make_unique<FileWriter>(target, FileWriter::Target::UserFile)), existing_(existing),
      questionnaire_(questionnaire) {
    // With an error_code, symlink_status does not throw: a missing name gives not_found, and a
    // status that cannot be read gives none, which also refuses the target.
    std::error_code ignored;
    // symlink_status rather than status, so a link is seen as present even when it points nowhere.
    if (existing == ExistingFile::Keep &&
        std::filesystem::symlink_status(target, ignored).type() != std::filesystem::file_type::not_found)
        RefuseExisting(target);
    // Nothing is created at the target's name itself; the database goes into the folder OpenFolder
    // prepares.
    if (!writer_->OpenFolder())
        throw std::runtime_error(NotWritten(*writer_));
    // Members go in reverse order: a failure below closes the database before the writer removes
    // its folder.
    file_ = std::make_unique<CDBStructure>(writer_->TemporaryPath().string());
    // Creating, saving and verifying must run in this order on the same file; the first one that
    // fails stops the build with the database's error text.
    Check(file_->CreateDatabase(fileVersion), *file_);
    Check(file_->DoSaveQuestionnaire(&questionnaire), *file_);
    Check(file_->VerifyResponseStructure(questionnaire), *file_);
    // The interviewers are split into three parallel vectors, where index i of each belongs to the
    // same interviewer.
    std::vector<std::int32_t> codes;
    std::vector<std::string> names;
    std::vector<std::string> texts;
    for (const auto& interviewer : interviewers) {
        codes.push_back(interviewer.code);
        names.push_back(interviewer.name);
        texts.push_back(interviewer.text);
    }
    Check(file_->SaveAgentList(codes, names, texts), *file_);
    // One transaction spans every record inserted until Commit.
    transaction_ = std::make_unique<db::Transaction>(file_->GetDatabase());
}

// The database is closed before the writer removes its folder.
QesWriter::~QesWriter() {
    // Recordsets go first, then the transaction, then the database, because each of them uses the
    // one released after it.
    levels_.clear();
    transaction_.reset();
    file_.reset();
}

RecordWriter& QesWriter::Level(std::optional<std::int32_t> loopCode,
                               const std::vector<std::string>& columns) {
    // Held through unique_ptr, so references already returned stay valid when the vector grows.
    levels_.push_back(
        std::make_unique<RecordWriter>(file_->GetDatabase(), questionnaire_, loopCode, columns));
    return *levels_.back();
}

void QesWriter::Commit() {
    // Order matters: recordsets are released, the work is committed and the database is closed
    // before the file is moved.
    levels_.clear();
    transaction_->commit();
    transaction_.reset();
    file_->Close();
    file_.reset();
    // With Keep, CommitIfAbsent fails with EEXIST when something appeared at the target meanwhile,
    // which is reported as a refusal rather than as a write failure.
    const bool committed = existing_ == ExistingFile::Keep ? writer_->CommitIfAbsent() : writer_->Commit();
    if (!committed && existing_ == ExistingFile::Keep && writer_->Error() == EEXIST)
        RefuseExisting(writer_->FinalPath());
    if (!committed)
        throw std::runtime_error(NotWritten(*writer_));
}

void WriteFixture(FixtureDescription& fixture, const std::filesystem::path& target, ExistingFile existing) {
    QesWriter writer(target, *fixture.questionnaire, fixture.fileVersion, fixture.interviewers, existing);
    for (const FixtureDescription::Records& records : fixture.records) {
        const CsvTable& table = records.table;
        RecordWriter* level = nullptr;
        try {
            // Faults found in the header, such as an unknown field or a missing key, come from the
            // RecordWriter constructor and are placed on the header's line.
            level = &writer.Level(records.loopCode, table.header());
        } catch (const std::invalid_argument& error) {
            throw FixtureError(table.file(), table.headerLine(), error.what());
        }
        // Allocated once per table and refilled for each row, one slot per header column.
        std::vector<db::Value> values(table.header().size());
        for (const CsvTable::Row& row : table.rows()) {
            for (std::size_t c = 0; c < values.size(); ++c) {
                try {
                    // Conversion and code check share one handler, so either fault names the
                    // column and the row's line.
                    values[c] = CellValue(row.cells[c], level->columnType(c));
                    level->CheckAnswer(c, values[c]);
                } catch (const std::invalid_argument& error) {
                    throw FixtureError(
                        table.file(), row.line,
                        FixtureMessage(StringTable::kFixtureChampValeur, {table.header()[c], error.what()}));
                }
            }
            try {
                // A repeated key becomes a plain message; any other database fault keeps its
                // cause.
                level->Insert(values);
            } catch (const db::DbException& error) {
                throw FixtureError(table.file(), row.line,
                                   IsKeyGivenTwice(error) ? FixtureMessage(StringTable::kFixtureCleRepetee)
                                                          : error.cause());
            }
        }
    }
    // Reached only when every row of every table was inserted; any throw before this destroys the
    // writer without committing, so the target stays untouched.
    writer.Commit();
}

} // namespace qesbuild
