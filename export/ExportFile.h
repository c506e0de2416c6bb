#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/Message.h"

class FileWriter;

// A file that an export writes whole or not at all: a user's file of the program's one writer
// (FileWriter), with the export's own rule on top.
//
// The bytes go to a new file of a unique name in the target's folder, created exclusively (never
// through a link at that name); Commit renames it over the target once every write and the close
// succeeded. Any failure, or the object going away before Commit, removes the partial file and
// leaves the target as it was: an earlier export of the same name survives a full disk, and
// nobody ever finds half a document under the chosen name.
//
// Open refuses, before anything is created, the open questionnaire and the portfolios open in
// the program, however their paths are written (ExportTarget), a target that is a folder or
// another kind of non-regular file (a device, a pipe) and a file without write permission. A
// target that is a link is followed: the file it points to is replaced, the link stays.
//
// Every write is checked; after the first failure later writes do nothing and answer false, so a
// writer may check once at the end. The failure is kept as a message of the string table:
// 64040 (the path) for the questionnaire, 64404 (the path) for an open portfolio, 64405 (the path,
// the reason) when the file cannot be created, 64400 (the path, the reason) when a write, the
// close or the rename fails; the reason is the system's, in French (FileError).
class ExportFile {
public:
    explicit ExportFile(std::string target);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Checks the target against the open questionnaire (`questionnairePath`, empty when none is
    // open) and the open portfolios, and creates the temporary file. False, with the error set and nothing created, when
    // the target is refused or the file cannot be made.
    bool Open(const std::string& questionnairePath);
    // The same for a library that writes the file itself from its name: the name TemporaryPath
    // lies in a folder that only this user may enter, made beside the target. Commit then only
    // puts the library's file in place.
    bool OpenForLibrary(const std::string& questionnairePath);
    const std::string& TemporaryPath() const { return m_temporary; }

    // Appends bytes (kept in a buffer, written out in large blocks).
    bool Write(std::string_view bytes);

    // Records a failure that the caller met (a library's writing); the file is then removed.
    void Fail(const Message& error);

    // Writes what is buffered, closes and renames over the target. False, with the error set and
    // the partial file removed, on any failure since Open.
    bool Commit();

    bool Failed() const { return m_failed; }
    const Message& GetError() const { return m_error; }
    // The path finally written: the target, or the file a link target points to.
    const std::string& TargetPath() const { return m_target; }

private:
    bool Start(const std::string& questionnairePath, bool forLibrary);
    bool Flush();
    void FailWith(int messageId, int error);

    std::string m_path;   // as the caller gave it: the messages name it
    std::string m_target; // the file replaced in the end
    std::string m_temporary;
    std::string m_buffer;
    std::unique_ptr<FileWriter> m_writer;
    bool m_failed = false;
    Message m_error;
};
