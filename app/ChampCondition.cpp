/*
 * Binds a condition's question and converts its modality selection and bounds to and from their
 * stored texts. The question reference (code, loop keys, recode) and the bound pointer are kept
 * side by side. SetQuestion with a pointer fills the reference from the question. ResoudreQuestion
 * goes the other way, from reference to pointer, while DonnerReference prefers the bound question
 * when there is one.
 */
#include "app/ChampCondition.h"

#include "app/Enquete.h"
#include "platform/questionnaire/StaticTools.h"

namespace {
// Significant digits used when writing the bounds.
constexpr int kBoundPrecision = 15;
}

void CChampCondition::SetQuestion(std::int32_t code, const std::string& loopKeys, std::int32_t recode) {
    questionCode = code;
    keys = loopKeys;
    recodeCode = recode;
}

void CChampCondition::SetQuestion(CQuestionEtendue* boundQuestion) {
    question = boundQuestion;
    // DonnerReferenceQuestion fills the three stored fields from the bound question.
    CEnquete::DonnerReferenceQuestion(boundQuestion, questionCode, keys, recodeCode);
}

void CChampCondition::ResoudreQuestion(const CEnquete& survey) {
    // The earlier binding is replaced by whatever the lookup answers, even when nothing is found.
    question = survey.TrouverQuestion(questionCode, keys, recodeCode);
}

void CChampCondition::DonnerReference(std::int32_t& code, std::string& loopKeys, std::int32_t& recode) const {
    if (question != nullptr) {
        CEnquete::DonnerReferenceQuestion(question, code, loopKeys, recode);
        return;
    }
    code = questionCode;
    loopKeys = keys;
    recode = recodeCode;
}

std::int32_t CChampCondition::DonnerModalite(int i) const {
    // Any index outside the selection answers -1 instead of reading past the vector.
    if (i < 0 || i >= DonnerNombreModalites())
        return -1;
    return modalities[static_cast<std::size_t>(i)];
}

std::string CChampCondition::DonnerListeModalites() const {
    // An unreadable stored text is given back unchanged, so saving does not turn it into a
    // different selection.
    if (!selectionIllisible.empty())
        return selectionIllisible;
    std::string text;
    // For example, {0, 3} gives "0;3;".
    for (std::int32_t index : modalities)
        text += std::to_string(index) + ";";
    return text;
}

std::string CChampCondition::DonnerBornes() const {
    return CStaticTools::FormatG(a, kBoundPrecision) + ";" + CStaticTools::FormatG(b, kBoundPrecision);
}

void CChampCondition::LireListeModalites(const std::string& text) {
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, ';', items);
    std::vector<std::int32_t> indexes;
    for (const std::string& item : items) {
        std::int32_t index = 0;
        // One bad item rejects the whole text. SetModalites clears selectionIllisible, so the text
        // is kept only after that call.
        if (!CStaticTools::EstLong(item, index)) {
            SetModalites({});
            selectionIllisible = text;
            return;
        }
        indexes.push_back(index);
    }
    // On success SetModalites also clears any earlier unreadable text.
    SetModalites(indexes);
}

void CChampCondition::LireBornes(const std::string& text) {
    std::vector<double> bounds;
    CStaticTools::LireChaineSeparateurDouble(text, ';', bounds);
    // Only exactly two numbers are used: "1;2" gives a = 1 and b = 2, while "1" or "1;2;3" sets
    // both to 0.
    const bool twoBounds = bounds.size() == 2;
    a = twoBounds ? bounds[0] : 0.0;
    b = twoBounds ? bounds[1] : 0.0;
}
