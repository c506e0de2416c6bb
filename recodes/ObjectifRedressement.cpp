/*
 * Builds and edits weighting targets and turns their trees into definition text and back. A target
 * made on a question takes each target modality's count as both its observed and its desired
 * value. It leaves out the trailing "non interrogé" modality, and every setter keeps the totals in
 * step through RecomputeTotals. EcrireDefinition writes a target and its subtree in pre-order,
 * each item with its depth. LireDefinition rebuilds the tree by hanging each item under the last
 * target read one depth above, resolving its question by name or by stored reference. By
 * reference, an item whose question can no longer take a target survives as an unusable target
 * that writes its stored text back unchanged.
 */
#include "recodes/ObjectifRedressement.h"

#include <charconv>
#include <map>
#include <optional>
#include <string_view>

#include "app/Enquete.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "platform/questionnaire/StaticTools.h"

namespace {

// Separators of the definition text: an item is question|depth|mode|values followed by '#', and
// each value in it is followed by '@'.
constexpr char kItemEnd = '#';
constexpr char kFieldSeparator = '|';
constexpr char kValueEnd = '@';
// Written as the question field of a target without question; read back by name, it means no
// question.
constexpr const char* kNoQuestionName = " ";

// The shortest text that reads back as the same double, "." as decimal point in any locale.
std::string NumberText(double value) {
    char buffer[32];
    // Without a format argument, to_chars writes the shortest text that reads back exactly, for
    // example 0.1 as "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ReadInteger(std::string_view text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Accepts only text that is wholly an integer: "3" reads, but "3x" (ptr stops early), "" and
    // "+3" (from_chars takes no plus sign) do not.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && !text.empty();
}

// Values typed where the decimal separator is a comma read as well. An empty value stands for a
// modality given no desired value (one a recode's edit added).
std::vector<std::optional<double>> ReadValues(std::string text) {
    for (char& c : text)
        if (c == ',')
            c = '.';
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, kValueEnd, items);
    std::vector<std::optional<double>> values;
    for (const std::string& item : items)
        values.push_back(item.empty() ? std::nullopt : std::optional<double>(CStaticTools::ToDouble(item)));
    return values;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> items;
    CStaticTools::LireChaineSeparateurString(text, separator, items);
    return items;
}

bool IsClosedSingleAnswer(const CQuestionEtendue& question) {
    // Only such a question can take a target. By name, any other question skips its item; by
    // reference, it makes an unusable target.
    return question.EstFermee() && question.answerCount == 1;
}

// The "non interrogé" modality that the program appends to every closed question holds the
// interviews that were not asked: it can take no target, and counting it among the K modalities
// would dilute every deviation. Its interviews take no part in the target, like empty answers.
int TargetModalityCount(const CQuestionEtendue* question) {
    if (question == nullptr)
        return 0;
    const int count = question->GetNbreModalite();
    // For example, modality codes 1, 2, 3, -2 give 3 target modalities; when the last code is
    // anything but -2, all of them count.
    return count > 0 && question->GetCodeModalite(count - 1) == -2 ? count - 1 : count;
}

} // namespace

CObjectifRedressement::CObjectifRedressement() = default;

CObjectifRedressement::CObjectifRedressement(CQuestionEtendue* question, std::int16_t mode)
    : m_mode(mode), m_question(question) {
    const int count = TargetModalityCount(question);
    // Zero-filled, so a modality that GetModaliteEtendue returns null for keeps an observed value
    // of 0.
    m_observed.assign(static_cast<std::size_t>(count), 0.0);
    if (question != nullptr) {
        // The counts are made once per question; after that, extraWord holds each modality's count
        // of answers.
        if (!question->modalitiesLoaded && question->GetEnquete() != nullptr)
            question->GetEnquete()->CompterEffectifsModalites(*question);
        for (int i = 0; i < count; ++i)
            if (const CModaliteEtendue* modality = question->GetModaliteEtendue(i))
                m_observed[static_cast<std::size_t>(i)] = modality->extraWord;
    }
    // A new target first asks for the sample's own distribution. All flags at 0 mean that every
    // modality has a desired value.
    m_desired = m_observed;
    m_withoutDesired.assign(m_desired.size(), 0);
    RecomputeTotals();
}

CObjectifRedressement::CObjectifRedressement(UnusableQuestion unusable, std::int16_t mode)
    : m_mode(mode), m_unusable(std::make_unique<UnusableQuestion>(std::move(unusable))) {}

CObjectifRedressement::CObjectifRedressement(const CObjectifRedressement& source)
    : CObjectifRedressement(source.m_question, source.m_mode) {
    if (source.m_unusable != nullptr)
        m_unusable = std::make_unique<UnusableQuestion>(*source.m_unusable);
    for (int i = 0; i < DonnerNombreModalites(); ++i) {
        m_desired[static_cast<std::size_t>(i)] = source.DonnerValeurDesiree(i);
        // A position the source lacks counts as having a value (0), not as lacking one.
        m_withoutDesired[static_cast<std::size_t>(i)] = i < source.DonnerNombreModalites() && !source.HasDesiredValue(i);
    }
    RecomputeTotals();
}

CObjectifRedressement::~CObjectifRedressement() = default;

std::string CObjectifRedressement::DonnerLibelleModalite(int i) const {
    if (m_question == nullptr)
        return {};
    const CModalite* modality = m_question->GetModalite(i);
    return modality != nullptr ? CModaliteEtendue::ShortCaptionFor(*modality, m_question->GetEnquete()) : std::string();
}

double CObjectifRedressement::DonnerValeurDesiree(int i) const {
    // Out of range answers 0 instead of failing; a modality flagged as without value also holds 0
    // here.
    return i >= 0 && i < DonnerNombreModalites() ? m_desired[static_cast<std::size_t>(i)] : 0.0;
}

bool CObjectifRedressement::HasDesiredValue(int i) const {
    return i >= 0 && i < DonnerNombreModalites() && m_withoutDesired[static_cast<std::size_t>(i)] == 0;
}

double CObjectifRedressement::DonnerValeurObservee(int i) const {
    return i >= 0 && i < DonnerNombreModalites() ? m_observed[static_cast<std::size_t>(i)] : 0.0;
}

// For example, part 25 of total 200 gives 12.5; a total of 0 gives 0 instead of dividing by zero.
double CObjectifRedressement::Share(double part, double total) { return total != 0.0 ? part / total * 100.0 : 0.0; }

double CObjectifRedressement::DonnerPourcentageDesire(int i) const {
    return Share(DonnerValeurDesiree(i), m_desiredTotal);
}

double CObjectifRedressement::DonnerPourcentageObserve(int i) const {
    return Share(DonnerValeurObservee(i), m_observedTotal);
}

void CObjectifRedressement::SetObjectif(int i, double value) {
    if (i < 0 || i >= DonnerNombreModalites())
        return;
    m_desired[static_cast<std::size_t>(i)] = value;
    // Setting a value clears the flag, so ValuesField writes the value from then on.
    m_withoutDesired[static_cast<std::size_t>(i)] = 0;
    RecomputeTotals();
}

void CObjectifRedressement::SetValeurObservee(int i, double value) {
    if (i < 0 || i >= DonnerNombreModalites())
        return;
    m_observed[static_cast<std::size_t>(i)] = value;
    RecomputeTotals();
}

// Whole vectors are summed, so a modality without desired value adds its stored 0 to the desired
// total.
void CObjectifRedressement::RecomputeTotals() {
    m_desiredTotal = 0.0;
    for (double value : m_desired)
        m_desiredTotal += value;
    m_observedTotal = 0.0;
    for (double value : m_observed)
        m_observedTotal += value;
}

void CObjectifRedressement::AjouterObjectif(std::unique_ptr<CObjectifRedressement> child) {
    // A null child is ignored rather than stored.
    if (child != nullptr)
        m_children.push_back(std::move(child));
}

CObjectifRedressement* CObjectifRedressement::DonnerObjectif(int i) const {
    return i >= 0 && i < DonnerNombreObjectifs() ? m_children[static_cast<std::size_t>(i)].get() : nullptr;
}

std::unique_ptr<CObjectifRedressement> CObjectifRedressement::RetirerObjectif(int i) {
    if (i < 0 || i >= DonnerNombreObjectifs())
        return nullptr;
    // Ownership passes to the caller, and the children after i move down one index.
    auto taken = std::move(m_children[static_cast<std::size_t>(i)]);
    m_children.erase(m_children.begin() + i);
    return taken;
}

std::string CObjectifRedressement::QuestionField(bool byName) const {
    if (m_unusable != nullptr) {
        // By reference, an unusable target writes back the reference it was read from, so saving
        // leaves its item as it was.
        if (!byName)
            return m_unusable->reference.Text();
        // Read in another survey, the name asks the analyst which question stands for it.
        return m_unusable->found != nullptr ? m_unusable->found->name : m_unusable->reference.GoneCaption();
    }
    if (byName)
        return m_question != nullptr ? m_question->name : std::string(kNoQuestionName);
    return StoredQuestionReference::Of(m_question).Text();
}

std::string CObjectifRedressement::ValuesField() const {
    if (m_unusable != nullptr)
        return m_unusable->values;
    std::string text;
    for (std::size_t i = 0; i < m_desired.size(); ++i)
        text += (m_withoutDesired[i] != 0 ? std::string() : NumberText(m_desired[i])) + kValueEnd;
    return text;
}

std::string CObjectifRedressement::EcrireDefinition(const CEnquete& survey, bool byName, int depth) const {
    std::string text = QuestionField(byName);
    // For example, by name: "Q1|1|2|40@60@#".
    text += kFieldSeparator + std::to_string(depth) + kFieldSeparator + std::to_string(m_mode) + kFieldSeparator;
    text += ValuesField() + kItemEnd;
    // Children follow at depth + 1 in pre-order, the order LireDefinition needs to find each
    // item's parent.
    for (const auto& child : m_children)
        text += child->EcrireDefinition(survey, byName, depth + 1);
    return text;
}

namespace {

// What an item's question field names: no question, a question of the survey, or (by reference)
// one that cannot take a target; nothing when the item is to be skipped.
struct ItemQuestion {
    CQuestionEtendue* question = nullptr;
    std::optional<CObjectifRedressement::UnusableQuestion> unusable;
};

std::optional<ItemQuestion> ResolveByName(CEnquete& survey, const std::string& field,
                                          const CObjectifRedressement::ChoixQuestion& choose) {
    // The blank name read back gives a target without question.
    if (field == kNoQuestionName)
        return ItemQuestion{};
    CQuestionEtendue* question = survey.TrouverQuestionParNom(field);
    // choose is asked only for a name the survey does not have.
    if (question == nullptr && choose)
        question = choose(field);
    // Not found, declined, or not a closed single-answer question: the caller skips the item.
    if (question == nullptr || !IsClosedSingleAnswer(*question))
        return std::nullopt;
    return ItemQuestion{question, std::nullopt};
}

std::optional<ItemQuestion> ResolveByReference(CEnquete& survey, const std::vector<std::string>& fields) {
    const std::optional<StoredQuestionReference> reference = StoredQuestionReference::Read(fields[0]);
    if (!reference)
        return std::nullopt;
    // A reference that names no question gives a target without question.
    if (!reference->NamesAQuestion())
        return ItemQuestion{};
    CQuestionEtendue* question = reference->Find(survey);
    if (question != nullptr && IsClosedSingleAnswer(*question))
        return ItemQuestion{question, std::nullopt};
    // The raw values field is kept so that ValuesField can write it back; the unusable target
    // itself reads none, having no modality.
    const std::string values = fields.size() > 3 ? fields[3] : std::string();
    return ItemQuestion{nullptr, CObjectifRedressement::UnusableQuestion{*reference, question, values}};
}

} // namespace

void CObjectifRedressement::ReadDesiredValues(const std::string& text) {
    const std::vector<std::optional<double>> values = ReadValues(text);
    for (int k = 0; k < DonnerNombreModalites(); ++k) {
        const bool given = k < static_cast<int>(values.size()) && values[static_cast<std::size_t>(k)].has_value();
        if (given) {
            SetObjectif(k, *values[static_cast<std::size_t>(k)]);
        } else {
            // A value that is absent or empty leaves 0 and raises the flag, so HasDesiredValue
            // answers false for this modality.
            m_desired[static_cast<std::size_t>(k)] = 0.0;
            m_withoutDesired[static_cast<std::size_t>(k)] = 1;
        }
    }
    // SetObjectif recomputes the totals only for the values that are given; this call also covers
    // the case where every modality is flagged.
    RecomputeTotals();
}

int CObjectifRedressement::LireDefinition(CEnquete& survey, bool byName, const std::string& text,
                                          const ChoixQuestion& choose) {
    // Item 0 is the root's own item, which this target stands for; with no item after it, there is
    // nothing to add.
    const std::vector<std::string> items = Split(text, kItemEnd);
    if (items.size() < 2)
        return 0;
    int skipped = 0;
    // The last target read at each depth: the parent of the next deeper item.
    std::map<int, CObjectifRedressement*> lastAtDepth{{0, this}};
    for (std::size_t item = 1; item < items.size(); ++item) {
        const std::vector<std::string> fields = Split(items[item], kFieldSeparator);
        int depth = 0;
        int mode = 0;
        const bool readable = fields.size() >= 3 && ReadInteger(fields[1], depth) && ReadInteger(fields[2], mode);
        // For example, depths 1, 2, 2, 1, 2: the second depth-1 item replaces the first at depth
        // 1, so the last depth-2 item goes under it. A depth-2 item placed before any depth-1 item
        // finds no parent.
        const auto parent = lastAtDepth.find(depth - 1);
        std::optional<ItemQuestion> resolved;
        // A depth of 0 or below never finds a parent, so such an item is skipped as well.
        if (readable && depth >= 1 && parent != lastAtDepth.end())
            resolved = byName ? ResolveByName(survey, fields[0], choose) : ResolveByReference(survey, fields);
        if (!resolved) {
            ++skipped;
            continue;
        }
        const auto targetMode = static_cast<std::int16_t>(mode);
        auto target = resolved->unusable ? std::make_unique<CObjectifRedressement>(std::move(*resolved->unusable), targetMode)
                                         : std::make_unique<CObjectifRedressement>(resolved->question, targetMode);
        // With fewer than four fields there are no values, so every modality of the new target has
        // no desired value.
        target->ReadDesiredValues(fields.size() > 3 ? fields[3] : std::string());
        CObjectifRedressement* added = target.get();
        parent->second->AjouterObjectif(std::move(target));
        // The new target becomes the parent of the deeper items that follow it.
        lastAtDepth[depth] = added;
    }
    return skipped;
}
