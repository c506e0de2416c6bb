#pragma once

#include "app/Message.h"

#include <optional>
#include <string>
#include <vector>

namespace cli {

// The files one run of a tool reads and those it writes. A run never writes onto a file it reads
// (the analyst's request or description would be lost to a table or a questionnaire) nor twice
// onto one file (the second export would silently replace the first): Refusal names the first
// such clash, and the tool refuses the run before anything is written. Files are compared as an
// export's target is compared with the open questionnaire (ExportTarget::MemeFichier): links
// followed, "." and ".." resolved, hard links recognised by device and inode, a file not made yet
// by its canonical folder and name.
class RunFiles {
public:
    // The questionnaire the run opens: an output there is refused with the program's own message
    // for the open questionnaire (64040).
    void ReadQuestionnaire(const std::string& path);
    void Read(const std::string& path);
    void Write(const std::string& path);

    // The refusal of the first output that is an input or an earlier output, naming it as it was
    // given; none when every output is a file of its own.
    std::optional<Message> Refusal() const;

private:
    std::optional<Message> RefusalOf(const std::string& output) const;

    std::string m_questionnaire;
    std::vector<std::string> m_inputs;
    std::vector<std::string> m_outputs;
};

} // namespace cli
