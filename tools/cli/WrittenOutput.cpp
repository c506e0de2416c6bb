#include "tools/cli/WrittenOutput.h"

#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "tools/cli/StandardOutput.h"

#include <cerrno>
#include <csignal>

namespace cli {

bool WrittenOutput::Check(std::ostream& out, std::ostream& err, const std::string& command) {
    errno = 0;
    out.flush();
    const auto* own = dynamic_cast<const StandardOutput*>(out.rdbuf());
    const int kept = own != nullptr ? own->Error() : 0;
    if (out.good() && kept == 0)
        return true;
    // Another stream keeps no reason: a failure met by an earlier write leaves none behind once
    // errno has moved on.
    const int reason = kept != 0 ? kept : errno;
    const Message said = reason != 0 ? Message(StringTable::kOutilSortieNonEcriteRaison, {FileError::Text(reason)})
                                     : Message(StringTable::kOutilSortieNonEcrite);
    err << command << ": " << StringTable::Format(said) << '\n';
    err.flush();
    return false;
}

void WrittenOutput::ReportClosedPipes() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

} // namespace cli
