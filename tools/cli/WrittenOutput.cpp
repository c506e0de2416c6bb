#include "tools/cli/WrittenOutput.h"

#include "app/StringTable.h"

#include <cerrno>
#include <csignal>
#include <system_error>

namespace cli {

bool WrittenOutput::Check(std::ostream& out, std::ostream& err, const std::string& command) {
    errno = 0;
    out.flush();
    if (out.good())
        return true;
    // A failure met by an earlier write leaves no reason behind once errno has moved on.
    const int reason = errno;
    const Message said = reason != 0 ? Message(StringTable::kOutilSortieNonEcriteRaison,
                                               {std::generic_category().message(reason)})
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
