/*
 * Collects the paths a run reads and writes, and checks outputs against them only when Refusal is
 * called, so every ReadQuestionnaire, Read and Write must come first.
 */
#include "tools/cli/RunFiles.h"

#include "app/ExportTarget.h"
#include "app/StringTable.h"

namespace cli {

void RunFiles::ReadQuestionnaire(const std::string& path) {
    m_questionnaire = path;
}

void RunFiles::Read(const std::string& path) {
    m_inputs.push_back(path);
}

void RunFiles::Write(const std::string& path) {
    m_outputs.push_back(path);
}

// The questionnaire is compared before the inputs, so an output that is both gets the
// open-questionnaire message.
std::optional<Message> RunFiles::RefusalOf(const std::string& output) const {
    if (ExportTarget::MemeFichier(output, m_questionnaire))
        return Message(StringTable::kExportSurQuestionnaireOuvert, {output});
    for (const std::string& input : m_inputs)
        if (ExportTarget::MemeFichier(output, input))
            return Message(StringTable::kOutilSortieSurEntree, {output});
    return std::nullopt;
}

// Each output is checked against the reads before the earlier outputs. For outputs a, b, a with no
// read clashing, the third is refused, named as given.
std::optional<Message> RunFiles::Refusal() const {
    for (std::size_t i = 0; i < m_outputs.size(); ++i) {
        if (std::optional<Message> refused = RefusalOf(m_outputs[i]))
            return refused;
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            if (ExportTarget::MemeFichier(m_outputs[i], m_outputs[earlier]))
                return Message(StringTable::kOutilDeuxSortiesMemeFichier, {m_outputs[i]});
    }
    return std::nullopt;
}

} // namespace cli
