#pragma once

#include <exception>
#include <string>

// Why a file could not be opened, read or written, in the words the analyst reads: the system's
// own descriptions (strerror) are English. An error is the system's number (errno) or
// kNotRegularFile, which no system call gives.
class FileError {
public:
    // The name is a pipe, a device or a socket where a regular file is expected: opening it could
    // wait for ever or read without end.
    static constexpr int kNotRegularFile = -1;

    // The reason as a French phrase without capital or final stop, to follow "... : " in a
    // message: "le disque est plein". Numbers without a text of their own are given with a
    // generic phrase that carries the number.
    static std::string Text(int error);

    // The reason of a failure caught as an exception, as Text gives it: the system's number of a
    // std::system_error (std::filesystem's errors among them, whose what() is English), a lack of
    // memory; what() for any other exception, whose text is then its own.
    static std::string Reason(const std::exception& failure);
};
