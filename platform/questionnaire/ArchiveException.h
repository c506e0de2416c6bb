#pragma once

#include <exception>
#include <string>

// Thrown by CArchiveVersion when a stream cannot be read or written as asked. Readers of
// archives catch it and turn it into a message: a damaged or foreign file is refused, it never
// crashes the program. what() gives the reason in French, followed by a detail (a class name, a
// path) when there is one; a file that cannot be opened, read or written is named with the
// system's reason (FileError), so that what() can stand after "... : " in a message.
class ArchiveException : public std::exception {
public:
    enum class Reason {
        Truncated,        // the stream ends before the value being read
        BadCount,         // more items announced than the rest of the stream can hold
        BadStringLength,  // a string longer than the rest of the stream
        BadClassName,     // an empty or over-long class name
        UnknownClass,     // no registered run-time class of that name
        BadSchema,        // the stored schema differs from the registered one
        BadIndex,         // a class or object reference to nothing read before
        WrongClass,       // an object of a class other than the one expected
        SharedObject,     // a second reference where an owned object is expected
        TooDeep,          // objects nested too deeply
        TooManyObjects,   // too many objects
        NotSerializable,  // an object without run-time class: a programming error on writing
        WrongMode,        // reading from a storing archive or the reverse
        StringTooLong,    // a string too long to be written
        CannotOpen,       // the file cannot be opened
        ReadFailed,       // the file cannot be read
        WriteFailed,      // the file cannot be written
    };

    explicit ArchiveException(Reason reason, const std::string& detail = {});
    // A file that cannot be opened, read or written: `path` and the system's error (errno or
    // FileError::kNotRegularFile; 0 when there is none).
    ArchiveException(Reason reason, const std::string& path, int systemError);

    Reason GetReason() const noexcept { return m_reason; }
    // The system's error behind a file failure, 0 when there is none.
    int GetSystemError() const noexcept { return m_systemError; }
    const char* what() const noexcept override { return m_message.c_str(); }
    // The reason alone, for a message that already names the file: the system's reason for a
    // file failure that has one, what() otherwise.
    std::string Cause() const;
    // The same for any failure met while an archive was written or read: an ArchiveException's
    // cause, otherwise FileError::Reason (the system's reasons and a lack of memory in French).
    static std::string CauseOf(const std::exception& failure);

    // The French text of a reason, as it starts what() when there is no file to name.
    static const char* ReasonText(Reason reason) noexcept;

private:
    Reason m_reason;
    int m_systemError = 0;
    std::string m_message;
};
