#pragma once

#include <ostream>
#include <streambuf>
#include <vector>

namespace cli {

// The standard output of a command-line tool. The bytes go out through the system's write in
// large blocks, and the first write that fails is kept with its number, whenever it comes: in the
// middle of a long output or at the last flush of a short one. A tool then gives the same reason
// for the same failure whatever the size of what it printed (WrittenOutput::Check reads it).
// After a failure nothing more is written and every write fails, so the stream goes bad.
class StandardOutput : public std::streambuf {
public:
    // Writes to the descriptor (the process's standard output unless said), which stays open.
    explicit StandardOutput(int descriptor = 1);
    // Writes out what is left; a failure then is no longer reported.
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    std::ostream& Stream() { return m_stream; }
    // The system's number (errno) of the first write that failed; 0 while all succeeded.
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes the buffered bytes out; false, the error kept and the bytes dropped, on a failure.
    bool Drain();

    int m_descriptor;
    int m_error = 0;
    std::vector<char> m_buffer;
    std::ostream m_stream;
};

} // namespace cli
