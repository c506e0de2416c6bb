/*
 * Implements the parts of a weighting scheme that need nothing from the layer of its targets:
 * copying its stored fields, writing its definition text, choosing its initial-weight question,
 * and a reader hook that rebuilds a copy's targets. The hook is one process-wide function pointer
 * kept in a function-local static: InstallerLecteur sets it and Lier calls it. Until it is
 * installed, Lier does nothing. EcrireValeurs falls back on the stored text when there is no root
 * or no write operation.
 */
#include "app/Redressement.h"

#include "app/Enquete.h"

namespace {

// Starts null, and Lier checks for null before calling it. One reader serves every scheme in the
// process, and a later InstallerLecteur replaces the earlier one.
CRedressement::Lecteur& InstalledReader() {
    static CRedressement::Lecteur reader = nullptr;
    return reader;
}

} // namespace

CRedressement& CRedressement::operator=(const CRedressement& other) {
    if (this == &other)
        return *this;
    // Only the stored fields are copied. root, initialWeightQuestion, initialWeightReference and
    // unreadItems keep the values they already had in this object, which are the defaults when
    // this is called from the copy constructor.
    id = other.id;
    name = other.name;
    description = other.description;
    NTotal = other.NTotal;
    definition = other.definition;
    return *this;
}

std::string CRedressement::EcrireValeurs(const CEnquete& survey, bool byName) const {
    // With no root, or no write operation installed for it, the text read from the survey is given
    // back unchanged.
    if (root == nullptr || root.get_deleter().write == nullptr)
        return definition;
    // A bound question gives its current reference. When there is none, the stored reference is
    // used, so a question that is gone is still written as it was read, such as "5@@0".
    const StoredQuestionReference initial =
        initialWeightQuestion != nullptr ? StoredQuestionReference::Of(initialWeightQuestion) : initialWeightReference;
    return initial.Text() + '~' + root.get_deleter().write(*root, survey, byName);
}

void CRedressement::ChooseInitialWeight(CQuestionEtendue* question) {
    initialWeightQuestion = question;
    initialWeightReference = StoredQuestionReference::Of(question);
}

void CRedressement::InstallerLecteur(Lecteur reader) { InstalledReader() = reader; }

void CRedressement::Lier(CEnquete& survey) {
    if (InstalledReader() != nullptr)
        InstalledReader()(*this, survey);
}
