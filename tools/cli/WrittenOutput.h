#pragma once

#include <ostream>
#include <string>

namespace cli {

// The last step of a command-line run: what it wrote on its output must have reached the file or
// device in full (a full disk, /dev/full, a closed pipe), or the run must not report success.
class WrittenOutput {
public:
    // Flushes `out`. True when every write to it succeeded; otherwise tells so on `err`, after
    // "COMMAND: ", in French with the system's reason in French (FileError) when it is known, and
    // answers false. The reason is always known on a tool's StandardOutput, whenever the write
    // failed; on another stream only when the flush itself failed.
    static bool Check(std::ostream& out, std::ostream& err, const std::string& command);

    // A reader that goes away (`| head`) must not end the tool by SIGPIPE before it can say so:
    // a write to a closed pipe then fails with EPIPE, as a write to a full disk does, and Check
    // reports it. Called by each tool's main before anything is written.
    static void ReportClosedPipes();
};

} // namespace cli
