#include "recodes/DefinitionNames.h"

#include <memory>

#include "app/ChampEtude.h"
#include "app/Enquete.h"
#include "app/QuestionEtendue.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "recodes/AppliquerChampEtude.h"
#include "recodes/ObjectifRedressement.h"

namespace DefinitionNames {

namespace {

// The id of the first entry of both lists, which stands for no definition.
constexpr std::int32_t kNone = -1;
// A definition not stored yet holds no name.
constexpr std::int32_t kNotStored = 0;

using IdNameList = std::vector<std::unique_ptr<CIdName>>;

// What differs between the two kinds of definition.
struct KindTexts {
    int noneCaption;   // the caption of the first entry
    int reserved;      // a definition refused the caption
    int ambiguous;     // a name that stands for several
    int noneDescribed; // the first entry among those a name stands for
};

KindTexts TextsOf(Kind kind) {
    if (kind == Kind::StudyField)
        return {StringTable::kToutesLesInterviews, StringTable::kNomChampEtudeReserve,
                StringTable::kNomChampEtudeAmbigu, StringTable::kToutesLesInterviewsDesignees};
    return {StringTable::kAucunRedressement, StringTable::kNomRedressementReserve, StringTable::kNomRedressementAmbigu,
            StringTable::kAucunRedressementDesigne};
}

bool ReadList(CEnquete& survey, Kind kind, IdNameList& list) {
    return kind == Kind::StudyField ? survey.DonnerListeChampsEtude(list) : survey.DonnerListeRedressements(list);
}

// The ids of the definitions (not the first entry) stored under the name, in list order.
std::vector<std::int32_t> Holders(const IdNameList& list, const std::string& name) {
    std::vector<std::int32_t> ids;
    for (const auto& entry : list)
        if (entry != nullptr && entry->id != kNone && entry->name == name)
            ids.push_back(entry->id);
    return ids;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// "a, b et c".
std::string Enumeration(const std::vector<std::string>& items) {
    if (items.size() < 2)
        return Joined(items, "");
    const std::vector<std::string> head(items.begin(), items.end() - 1);
    return StringTable::Format(Message(StringTable::kEnumerationEt, {Joined(head, ", "), items.back()}));
}

// A field as the analyst tells it from its twin: its formula, or its conditions as the dialog
// describes them.
std::string DescribeField(CEnquete& survey, std::int32_t id) {
    CChampEtude field;
    if (!survey.DonnerChampEtude(id, field))
        return StringTable::Format(Message(StringTable::kChampEtudeSansCondition));
    std::string conditions = field.complexCondition ? field.complexConditionText : std::string();
    if (!field.complexCondition) {
        std::vector<std::string> described;
        for (const CChampCondition& condition : field.conditions)
            if (const std::string text = DecrireCondition(condition); !text.empty())
                described.push_back(text);
        conditions = Joined(described, " ; ");
    }
    if (conditions.empty())
        return StringTable::Format(Message(StringTable::kChampEtudeSansCondition));
    return StringTable::Format(Message(StringTable::kChampEtudeDefiniPar, {conditions}));
}

void AddTargetQuestions(const CObjectifRedressement& target, std::vector<std::string>& names) {
    if (const CQuestionEtendue* question = target.GetQuestion())
        names.push_back(question->name);
    for (int i = 0; i < target.DonnerNombreObjectifs(); ++i)
        if (const CObjectifRedressement* child = target.DonnerObjectif(i))
            AddTargetQuestions(*child, names);
}

// A weighting as the analyst tells it from its twin: the questions of its targets.
std::string DescribeWeighting(CEnquete& survey, std::int32_t id) {
    CRedressement weighting;
    std::vector<std::string> questions;
    if (survey.DonnerRedressement(id, weighting) && weighting.GetRacine() != nullptr)
        AddTargetQuestions(*weighting.GetRacine(), questions);
    if (questions.empty())
        return StringTable::Format(Message(StringTable::kRedressementSansCible));
    return StringTable::Format(Message(StringTable::kRedressementSur, {Joined(questions, ", ")}));
}

Message Ambiguity(CEnquete& survey, Kind kind, const std::string& name, const std::vector<std::int32_t>& holders,
                  bool alsoNone) {
    const KindTexts texts = TextsOf(kind);
    std::vector<std::string> described;
    if (alsoNone)
        described.push_back(StringTable::Format(Message(texts.noneDescribed)));
    for (const std::int32_t id : holders)
        described.push_back(kind == Kind::StudyField ? DescribeField(survey, id) : DescribeWeighting(survey, id));
    return Message(texts.ambiguous, {name, Enumeration(described)});
}

} // namespace

std::string CaptionOfNone(Kind kind) {
    return StringTable::Text(TextsOf(kind).noneCaption);
}

Lookup Find(CEnquete& survey, Kind kind, const std::string& name) {
    Lookup lookup;
    IdNameList list;
    if (!ReadList(survey, kind, list)) {
        lookup.outcome = Lookup::Outcome::Unreadable;
        lookup.refusal = Message::Text(survey.GetLastError());
        return lookup;
    }
    const bool none = name == CaptionOfNone(kind);
    const std::vector<std::int32_t> holders = Holders(list, name);
    if (holders.size() + (none ? 1 : 0) > 1) {
        lookup.outcome = Lookup::Outcome::Ambiguous;
        lookup.refusal = Ambiguity(survey, kind, name, holders, none);
        return lookup;
    }
    if (none || !holders.empty()) {
        lookup.outcome = Lookup::Outcome::Found;
        lookup.entry = CIdName(none ? kNone : holders.front(), name);
    }
    return lookup;
}

std::optional<Message> RefuseName(CEnquete& survey, Kind kind, const std::string& name, std::int32_t ownId) {
    if (name.empty())
        return Message(StringTable::kEntrerUnNom);
    if (name == CaptionOfNone(kind))
        return Message(TextsOf(kind).reserved, {name});
    IdNameList list;
    ReadList(survey, kind, list); // a list that cannot be read holds no name to refuse
    for (const std::int32_t holder : Holders(list, name))
        if (ownId == kNotStored || holder != ownId)
            return Message(StringTable::kNomDejaUtilise);
    return std::nullopt;
}

std::string FreeName(CEnquete& survey, Kind kind, const std::vector<std::string>& wanted) {
    for (const std::string& name : wanted)
        if (!RefuseName(survey, kind, name, kNotStored))
            return name;
    const std::string base = wanted.empty() ? std::string() : wanted.back();
    for (int number = 2;; ++number) {
        std::string numbered = base + " " + std::to_string(number);
        if (!RefuseName(survey, kind, numbered, kNotStored))
            return numbered;
    }
}

} // namespace DefinitionNames
