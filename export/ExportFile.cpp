/*
 * Feeds an export's bytes to a FileWriter through a 64 KiB buffer and keeps the first failure as a
 * string-table message. Start checks the target with ExportTarget, has the writer open its
 * temporary file or folder, and records both paths. Write and Flush pass the bytes on, and Commit
 * flushes and has the writer put the file in place, or discards it once anything has failed.
 * FailWith and Fail record only the first failure and tell the writer; later calls find m_failed
 * set and do nothing.
 */
#include "export/ExportFile.h"

#include <cerrno>
#include <optional>

#include "app/ExportTarget.h"
#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "platform/files/FileWriter.h"

namespace {

// Bytes kept before they are written out: large enough that a table of thousands of cells goes
// out in a few system calls.
constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

// m_path is declared before m_target, so it copies the caller's text before the move empties it.
ExportFile::ExportFile(std::string target)
    : m_path(target), m_target(std::move(target)),
      m_writer(std::make_unique<FileWriter>(m_target, FileWriter::Target::UserFile)) {}

// The writer removes what was not committed.
ExportFile::~ExportFile() = default;

bool ExportFile::Open(const std::string& questionnairePath) { return Start(questionnairePath, false); }

bool ExportFile::OpenForLibrary(const std::string& questionnairePath) { return Start(questionnairePath, true); }

bool ExportFile::Start(const std::string& questionnairePath, bool forLibrary) {
    if (std::optional<Message> refused = ExportTarget::Refus(m_path, questionnairePath)) {
        m_failed = true;
        m_error = std::move(*refused);
        return false;
    }
    if (!(forLibrary ? m_writer->OpenFolder() : m_writer->Open())) {
        FailWith(StringTable::kOuvertureFichierImpossible, m_writer->Error());
        return false;
    }
    m_target = m_writer->FinalPath().string();
    m_temporary = m_writer->TemporaryPath().string();
    if (!forLibrary)
        m_buffer.reserve(kBufferSize);
    return true;
}

bool ExportFile::Write(std::string_view bytes) {
    // An empty temporary path means Open has not succeeded.
    if (m_failed || m_temporary.empty())
        return false;
    if (m_buffer.size() + bytes.size() > kBufferSize && !Flush())
        return false;
    // A block of 64 KiB or more goes out at once rather than being kept. Worked: 60 KiB buffered
    // plus an 8 KiB write flushes the 60 and keeps the 8.
    if (bytes.size() >= kBufferSize) {
        m_buffer.assign(bytes);
        return Flush();
    }
    m_buffer.append(bytes);
    return true;
}

bool ExportFile::Flush() {
    if (!m_buffer.empty() && !m_writer->Write(m_buffer)) {
        FailWith(StringTable::kEcritureFichierImpossible, m_writer->Error());
        return false;
    }
    m_buffer.clear();
    return true;
}

void ExportFile::Fail(const Message& error) {
    if (m_failed)
        return;
    m_failed = true;
    m_error = error;
    m_writer->Fail(EIO);
}

bool ExportFile::Commit() {
    if (m_temporary.empty() && !m_failed)
        FailWith(StringTable::kOuvertureFichierImpossible, EBADF);
    if (!m_failed)
        Flush();
    if (m_failed) {
        m_writer->Discard();
        return false;
    }
    if (!m_writer->Commit()) {
        FailWith(StringTable::kEcritureFichierImpossible, m_writer->Error());
        return false;
    }
    return true;
}

void ExportFile::FailWith(int messageId, int error) {
    if (m_failed)
        return;
    m_failed = true;
    m_error = Message(messageId, {m_path, FileError::Text(error)});
    m_writer->Fail(error);
}
