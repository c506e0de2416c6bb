// The parts of a weighting scheme that need its targets: they live with the recodes and
// weightings, above the survey that keeps the schemes.
#include <optional>

#include "app/Enquete.h"
#include "app/Redressement.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/ObjectifRedressement.h"

namespace {

// DeleteRoot and WriteRoot are handed to the root's pointer in AttacherRacine, so deleting and
// writing the root go through functions of this file, where CObjectifRedressement is a complete
// type.
void DeleteRoot(CObjectifRedressement* root) { delete root; }

std::string WriteRoot(const CObjectifRedressement& root, const CEnquete& survey, bool byName) {
    return root.EcrireDefinition(survey, byName, 0);
}

} // namespace

void CRedressement::AttacherRacine(std::unique_ptr<CObjectifRedressement> target) {
    root = std::unique_ptr<CObjectifRedressement, RootOperations>(target.release(), RootOperations{&DeleteRoot, &WriteRoot});
}

void CRedressement::LireValeurs(CEnquete& survey) {
    // Everything read before is cleared first, so a definition that does not split in two leaves
    // no root, no initial weight question and no unread item.
    root.reset();
    initialWeightQuestion = nullptr;
    initialWeightReference = {};
    unreadItems = 0;
    std::vector<std::string> parts;
    CStaticTools::LireChaineSeparateurString(definition, '~', parts);
    if (parts.size() != 2)
        return;
    // The definition is "initial weight reference~targets"; the initial weight question is looked
    // up only when its reference reads.
    const std::optional<StoredQuestionReference> initial = StoredQuestionReference::Read(parts[0]);
    if (initial) {
        initialWeightReference = *initial;
        initialWeightQuestion = initialWeightReference.Find(survey);
    }
    auto read = std::make_unique<CObjectifRedressement>();
    // An unreadable initial reference counts as one unread item, added to what LireDefinition
    // reports: with 2 unread targets, 3 in all.
    unreadItems = (initial ? 0 : 1) + read->LireDefinition(survey, false, parts[1]);
    AttacherRacine(std::move(read));
}
