#include "recodes/SuiviSelections.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Enquete.h"
#include "app/IdName.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "recodes/CorrespondanceModalites.h"
#include "recodes/RecodageModalite.h"
#include "recodes/SousTotauxSuivis.h"

namespace {

constexpr char kItemEnd = '#';
constexpr char kFieldSeparator = '|';
constexpr char kReferenceSeparator = '@';
constexpr char kValueEnd = '@';
constexpr char kRootSeparator = '~';
constexpr std::size_t kValuesField = 3;
constexpr const char* kSplitMode = "0";
// A target without question that keeps the population of its modality.
constexpr const char* kPopulationNodeReference = "0@@0";
constexpr const char* kPopulationNodeMode = "1";

// Every piece between separators, empty ones included.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& pieces, char separator) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return text;
}

bool ReadInteger(std::string_view text, int& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The question a stored reference names: "code@keys@recode", or "code@recode".
bool RefersTo(const std::string& reference, std::int32_t questionCode, std::int32_t recodeId) {
    const std::vector<std::string> parts = Split(reference, kReferenceSeparator);
    int code = 0;
    int recode = 0;
    return (parts.size() == 2 || parts.size() == 3) && ReadInteger(parts.front(), code) &&
           ReadInteger(parts.back(), recode) && code == questionCode && recode == recodeId;
}

// ---- Study fields ---------------------------------------------------------------------------------

// The selection as the edit leaves it: moved modalities at their new places in the condition's
// own order, removed ones dropped.
std::vector<std::int32_t> Followed(const std::vector<std::int32_t>& selected, const CorrespondanceModalites& map) {
    std::vector<std::int32_t> followed;
    for (const std::int32_t index : selected) {
        const int after = map.PositionApres(index);
        if (after != CorrespondanceModalites::kAucune)
            followed.push_back(after);
    }
    return followed;
}

// Whether a condition of the field selects modalities of the question; `emptied` tells whether one
// that selected some selects none now.
bool FollowField(CChampEtude& field, std::int32_t questionCode, std::int32_t recodeId,
                 const CorrespondanceModalites& map, bool& emptied) {
    emptied = false;
    if (field.complexCondition)
        return false;
    bool changed = false;
    for (CChampCondition& condition : field.conditions) {
        if (condition.questionCode != questionCode || condition.recodeCode != recodeId ||
            !condition.selectionIllisible.empty())
            continue;
        std::vector<std::int32_t> followed = Followed(condition.modalities, map);
        if (followed == condition.modalities)
            continue;
        emptied = emptied || (followed.empty() && !condition.modalities.empty());
        condition.SetModalites(followed);
        changed = true;
    }
    return changed;
}

// ---- Weightings -----------------------------------------------------------------------------------

// One item of a definition text and the items nested under it.
struct TargetItem {
    std::vector<std::string> fields; // reference, depth, mode, values
    int depth = 0;
    std::vector<TargetItem> children;

    std::string Write() const {
        std::string text = Join(fields, kFieldSeparator) + kItemEnd;
        for (const TargetItem& child : children)
            text += child.Write();
        return text;
    }
};

bool ReadItem(const std::string& text, TargetItem& item) {
    item.fields = Split(text, kFieldSeparator);
    return item.fields.size() >= 3 && ReadInteger(item.fields[1], item.depth);
}

// The item at `next` with the items one level deeper that follow it, and theirs.
bool ReadSubtree(const std::vector<TargetItem>& flat, std::size_t& next, TargetItem& out) {
    out = flat[next++];
    while (next < flat.size() && flat[next].depth > out.depth) {
        if (flat[next].depth != out.depth + 1)
            return false;
        TargetItem child;
        if (!ReadSubtree(flat, next, child))
            return false;
        out.children.push_back(std::move(child));
    }
    return true;
}

// The root's tree of a definition text's targets; none when the text is not one the reader takes
// whole (it is then left as it is).
std::optional<TargetItem> ReadTargets(const std::string& text) {
    std::vector<std::string> items = Split(text, kItemEnd);
    if (items.size() < 2 || !items.back().empty())
        return std::nullopt;
    items.pop_back();
    std::vector<TargetItem> flat(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!ReadItem(items[i], flat[i]))
            return std::nullopt;
    TargetItem root;
    std::size_t next = 0;
    if (!ReadSubtree(flat, next, root) || next != flat.size())
        return std::nullopt;
    return root;
}

std::string FollowedValues(const std::string& values, const CorrespondanceModalites& map) {
    std::vector<std::string> stored = Split(values, kValueEnd);
    if (!stored.empty() && stored.back().empty())
        stored.pop_back();
    std::vector<std::string> followed;
    for (int after = 0; after < map.NombreApres(); ++after) {
        const int before = map.Origine(after);
        const bool kept = before != CorrespondanceModalites::kAucune && static_cast<std::size_t>(before) < stored.size();
        followed.push_back(kept ? stored[static_cast<std::size_t>(before)] : std::string());
    }
    // The new modalities last need no place: read without a value, a modality keeps its count.
    while (!followed.empty() && followed.back().empty())
        followed.pop_back();
    std::string text;
    for (const std::string& value : followed)
        text += value + kValueEnd;
    return text;
}

TargetItem PopulationNode(int depth) {
    TargetItem node;
    node.fields = {kPopulationNodeReference, std::to_string(depth), kPopulationNodeMode, std::string()};
    node.depth = depth;
    return node;
}

// Child k of a split target stands for modality k: the children follow their modalities.
std::vector<TargetItem> FollowedChildren(std::vector<TargetItem> children, int depth,
                                         const CorrespondanceModalites& map) {
    std::vector<TargetItem> followed;
    std::vector<bool> isFiller;
    for (int after = 0; after < map.NombreApres(); ++after) {
        const int before = map.Origine(after);
        const bool kept = before != CorrespondanceModalites::kAucune && static_cast<std::size_t>(before) < children.size();
        followed.push_back(kept ? std::move(children[static_cast<std::size_t>(before)]) : PopulationNode(depth + 1));
        isFiller.push_back(!kept);
    }
    while (!isFiller.empty() && isFiller.back()) {
        isFiller.pop_back();
        followed.pop_back();
    }
    // Children beyond the modalities the map knows stand for none of them: they stay last.
    for (std::size_t extra = static_cast<std::size_t>(map.NombreAvant()); extra < children.size(); ++extra)
        followed.push_back(std::move(children[extra]));
    return followed;
}

// `touched` tells whether a target is on the question.
void FollowTargets(TargetItem& item, std::int32_t questionCode, std::int32_t recodeId,
                   const CorrespondanceModalites& map, bool& touched) {
    for (TargetItem& child : item.children)
        FollowTargets(child, questionCode, recodeId, map, touched);
    if (!RefersTo(item.fields[0], questionCode, recodeId))
        return;
    touched = true;
    if (item.fields.size() > kValuesField)
        item.fields[kValuesField] = FollowedValues(item.fields[kValuesField], map);
    if (item.fields[2] == kSplitMode)
        item.children = FollowedChildren(std::move(item.children), item.depth, map);
}

// The definition text as the edit leaves it; the same text when nothing in it follows. `touched`
// tells whether a target is on the question.
std::string FollowedDefinition(const std::string& definition, std::int32_t questionCode, std::int32_t recodeId,
                               const CorrespondanceModalites& map, bool& touched) {
    touched = false;
    const std::size_t tilde = definition.find(kRootSeparator);
    if (tilde == std::string::npos || definition.find(kRootSeparator, tilde + 1) != std::string::npos)
        return definition;
    std::optional<TargetItem> root = ReadTargets(definition.substr(tilde + 1));
    if (!root)
        return definition;
    FollowTargets(*root, questionCode, recodeId, map, touched);
    return definition.substr(0, tilde + 1) + root->Write();
}

// Whether the edit removed a modality or made one: a target's desired values then no longer
// stand for the question's modalities.
bool RemovesOrAdds(const CorrespondanceModalites& map) {
    for (int after = 0; after < map.NombreApres(); ++after)
        if (map.Origine(after) == CorrespondanceModalites::kAucune)
            return true;
    for (int before = 0; before < map.NombreAvant(); ++before)
        if (map.PositionApres(before) == CorrespondanceModalites::kAucune)
            return true;
    return false;
}

// The copy of a definition that follows already, or a new one from the survey's.
template <class Definition>
Definition& FollowingCopy(std::vector<Definition>& followed, const Definition& stored) {
    for (Definition& copy : followed)
        if (copy.id == stored.id)
            return copy;
    return followed.emplace_back(stored);
}

template <class Definition>
const Definition& Current(const std::vector<Definition>& followed, const Definition& stored) {
    for (const Definition& copy : followed)
        if (copy.id == stored.id)
            return copy;
    return stored;
}

void FollowFields(CEnquete& survey, std::int32_t questionCode, std::int32_t recodeId,
                  const CorrespondanceModalites& map, SelectionsSuivies& followed) {
    std::vector<std::unique_ptr<CIdName>> listed;
    survey.DonnerListeChampsEtude(listed);
    for (const auto& field : survey.studyFields) {
        CChampEtude copy = Current(followed.champs, *field);
        bool emptied = false;
        if (!FollowField(copy, questionCode, recodeId, map, emptied))
            continue;
        FollowingCopy(followed.champs, *field) = std::move(copy);
        if (emptied)
            followed.champsSansSelection.insert(field->id);
    }
}

void FollowWeightings(CEnquete& survey, std::int32_t questionCode, std::int32_t recodeId,
                      const CorrespondanceModalites& map, SelectionsSuivies& followed) {
    std::vector<std::unique_ptr<CIdName>> listed;
    survey.DonnerListeRedressements(listed);
    const bool removesOrAdds = RemovesOrAdds(map);
    for (const auto& weighting : survey.weightings) {
        const std::string before = Current(followed.redressements, *weighting).definition;
        bool touched = false;
        const std::string definition = FollowedDefinition(before, questionCode, recodeId, map, touched);
        const bool toDefineAgain = touched && removesOrAdds;
        if (definition == before && !toDefineAgain)
            continue;
        FollowingCopy(followed.redressements, *weighting).definition = definition;
        if (toDefineAgain)
            followed.redressementsARedefinir.insert(weighting->id);
    }
}

// Each recode built on the question once, as it stands in the survey (or follows already).
std::vector<const CRecodageModalite*> RecodesBuiltOn(const CEnquete& survey, std::int32_t questionCode,
                                                      std::int32_t recodeId, const SelectionsSuivies& followed) {
    std::vector<const CRecodageModalite*> found;
    std::set<std::int32_t> seen;
    for (const auto& question : survey.questions) {
        const auto* recode = dynamic_cast<const CRecodageModalite*>(question->GetRecodage());
        if (recode == nullptr || recode->sourceQuestionCode != questionCode || recode->sourceRecodeCode != recodeId ||
            !recode->EstDefinitionLisible() || !seen.insert(recode->id).second)
            continue;
        for (const auto& copy : followed.recodages)
            if (copy->id == recode->id)
                recode = static_cast<const CRecodageModalite*>(copy.get());
        found.push_back(recode);
    }
    return found;
}

// A chain of recodes is as long as the recodes made one from another; this bounds a damaged one
// that loops.
constexpr int kLongestChain = 64;

void Follow(CEnquete& survey, std::int32_t questionCode, std::int32_t recodeId, const CorrespondanceModalites& map,
            SelectionsSuivies& followed, int depth) {
    if (depth > kLongestChain || (map.GardeLesPositions() && !RemovesOrAdds(map)))
        return;
    FollowFields(survey, questionCode, recodeId, map, followed);
    FollowWeightings(survey, questionCode, recodeId, map, followed);
    for (const CRecodageModalite* recode : RecodesBuiltOn(survey, questionCode, recodeId, followed)) {
        SousTotauxSuivis own = SuivreSousTotaux(*recode, map);
        if (!own.recodage)
            continue;
        const std::int32_t id = recode->id;
        if (!own.sousTotalVide.empty())
            followed.sousTotauxVides.emplace(id, own.sousTotalVide);
        bool replaced = false;
        for (auto& copy : followed.recodages)
            if (copy->id == id) {
                copy = std::move(own.recodage);
                replaced = true;
            }
        if (!replaced)
            followed.recodages.push_back(std::move(own.recodage));
        Follow(survey, questionCode, id, own.propres, followed, depth + 1);
    }
}

} // namespace

SelectionsSuivies SuivreSelections(CEnquete& survey, std::int32_t questionCode, std::int32_t recodeId,
                                   const CorrespondanceModalites& correspondance) {
    SelectionsSuivies followed;
    Follow(survey, questionCode, recodeId, correspondance, followed, 0);
    return followed;
}

Message MessageSelectionsSuivies(const std::string& recodeLabel, const SelectionsSuivies& followed) {
    std::string list;
    const auto add = [&list](const Message& line) { list += "\n" + StringTable::Format(line); };
    for (const CChampEtude& field : followed.champs)
        add(Message(followed.champsSansSelection.count(field.id) != 0 ? StringTable::kChampEtudeSansSelection
                                                                       : StringTable::kChampEtudeSuivi,
                    {field.name}));
    for (const CRedressement& weighting : followed.redressements)
        add(Message(followed.redressementsARedefinir.count(weighting.id) != 0
                        ? StringTable::kRedressementObjectifsARedefinir
                        : StringTable::kRedressementSuivi,
                    {weighting.name}));
    for (const auto& recode : followed.recodages) {
        const auto empty = followed.sousTotauxVides.find(recode->id);
        add(empty != followed.sousTotauxVides.end()
                ? Message(StringTable::kRecodageSousTotalVide, {recode->label, empty->second})
                : Message(StringTable::kRecodageSuivi, {recode->label}));
    }
    return Message(StringTable::kSelectionsSuivies, {recodeLabel, list.empty() ? list : list.substr(1)});
}
