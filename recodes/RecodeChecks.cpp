/*
 * Validates a recode dialog's inputs before storage: interval bounds or discrete values, a
 * sub-total tree, and the recode's label against the names of the study's questions. Each check
 * returns the first fault it meets, or nothing when the input passes. The label checks build the
 * names the recoded questions would bear, then look for another question already bearing one of
 * them.
 */
#include "recodes/RecodeChecks.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/Recodage.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"

namespace RecodeChecks {

std::optional<Fault> CheckEntries(std::span<const double> entries, int modalityCount) {
    if (entries.empty())
        return Fault{Message(StringTable::kAuMoinsUneBorne), -1};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With ascending entries, equal ones are neighbours, so comparing each entry with the
        // previous one finds every duplicate.
        const bool equalToPrevious = i > 0 && entries[i] == entries[i - 1];
        if (equalToPrevious || entries[i] == CVecteurDouble::kNoAnswer)
            return Fault{Message(StringTable::kBornesDifferentes), static_cast<int>(i)};
    }
    // The modality count is checked only once the entries themselves are accepted.
    if (modalityCount <= 0)
        return Fault{Message(StringTable::kAuMoinsUnIntervalle), -1};
    return std::nullopt;
}

std::optional<Fault> CheckSubTotals(std::span<const Node> nodes) {
    if (nodes.empty())
        return Fault{Message(StringTable::kAucuneModaliteSelectionnee), -1};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        bool hasChildren = false;
        bool holdsModality = false;
        // A node's children are the run of deeper nodes after it. For example, a group followed by
        // the groups (0, 1) and (0, 2) has children but no modality, so it is reported at its own
        // index.
        for (std::size_t j = i + 1; j < nodes.size() && nodes[j].level > node.level; ++j) {
            hasChildren = true;
            holdsModality = holdsModality || nodes[j].code != 0;
        }
        if (node.code != 0 && hasChildren)
            return Fault{Message(StringTable::kModaliteSansSousItems), static_cast<int>(i)};
        if (node.code == 0 && !holdsModality)
            return Fault{Message(StringTable::kSousTotalSansModalite), static_cast<int>(i)};
    }
    return std::nullopt;
}

std::vector<std::string> NomsQuestions(const CContexteEtude& context, const std::string& label,
                                       const CRecodage& recode) {
    std::vector<std::string> names;
    for (const auto& source : context.questions)
        if (source->code == recode.sourceQuestionCode && source->recodeId == recode.sourceRecodeCode)
            names.push_back(source->values.empty() ? label : source->name + " " + label);
    return names;
}

bool LabelInUse(const CContexteEtude& context, const std::string& label, const CRecodage& recode) {
    const auto isOwnQuestion = [&recode](const CQuestionEtendue& q) {
        // A recode with id 0 owns no question, so every match of a name counts as in use.
        return recode.id != 0 && recode.EstPortePar(q);
    };
    for (const std::string& candidate : NomsQuestions(context, label, recode))
        for (const auto& other : context.questions)
            if (other->name == candidate && !isOwnQuestion(*other))
                return true;
    return false;
}

std::optional<Message> CheckLabel(const CContexteEtude& context, const std::string& label, const CRecodage& recode) {
    if (label.empty())
        return Message(StringTable::kEntrerUnLibelle);
    if (LabelInUse(context, label, recode))
        return Message(StringTable::kLibelleDejaUtilise);
    return std::nullopt;
}

} // namespace RecodeChecks
