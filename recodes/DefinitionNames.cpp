#include "recodes/DefinitionNames.h"

#include <array>
#include <memory>
#include <string_view>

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

// How closely a name is compared with those of the list: each forgives more than the one before.
enum class Likeness { Written, Trimmed, Folded };
// A request finds a name as its capitals write it; a name typed between blanks finds the name.
constexpr std::array kLookedFor{Likeness::Written, Likeness::Trimmed};

// The capitals of French names made small: ASCII, the accented letters of Latin-1, Œ and Ÿ.
std::string Folded(const std::string& name) {
    constexpr unsigned char kLatin1Lead = 0xC3;
    constexpr unsigned char kLatinALead = 0xC5;
    std::string folded = name;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
            continue;
        }
        if (i + 1 >= folded.size())
            break;
        const auto next = static_cast<unsigned char>(folded[i + 1]);
        if (byte == kLatin1Lead && next >= 0x80 && next <= 0x9E && next != 0x97) // À..Þ but ×
            folded[i + 1] = static_cast<char>(next + 0x20);
        else if (byte == kLatinALead && next == 0x92) // Œ
            folded[i + 1] = static_cast<char>(0x93);
        else if (byte == kLatinALead && next == 0xB8) { // Ÿ
            folded[i] = static_cast<char>(kLatin1Lead);
            folded[i + 1] = static_cast<char>(0xBF);
        }
    }
    return folded;
}

std::string Key(const std::string& name, Likeness likeness) {
    switch (likeness) {
    case Likeness::Written:
        return name;
    case Likeness::Trimmed:
        return Trimmed(name);
    case Likeness::Folded:
        return Folded(Trimmed(name));
    }
    return name;
}

// The definitions (not the first entry) whose names are like `name`, in list order.
std::vector<const CIdName*> Holders(const IdNameList& list, const std::string& name, Likeness likeness) {
    const std::string key = Key(name, likeness);
    std::vector<const CIdName*> holders;
    for (const auto& entry : list)
        if (entry != nullptr && entry->id != kNone && Key(entry->name, likeness) == key)
            holders.push_back(entry.get());
    return holders;
}

bool StandsForNone(Kind kind, const std::string& name, Likeness likeness) {
    return Key(name, likeness) == Key(CaptionOfNone(kind), likeness);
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

// A formula in a sentence names its questions as the conditions do, 'AGE' where it writes ??AGE??;
// the text between double quotes is the formula's own.
std::string FormulaDescribed(const std::string& formula) {
    constexpr std::string_view kDelimiter = "??";
    std::string described;
    bool quoted = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        quoted = quoted != (formula[i] == '"');
        if (!quoted && formula.compare(i, kDelimiter.size(), kDelimiter) == 0) {
            const std::size_t name = i + kDelimiter.size();
            if (const std::size_t close = formula.find(kDelimiter, name); close != std::string::npos) {
                described += "'" + formula.substr(name, close - name) + "'";
                i = close + kDelimiter.size() - 1;
                continue;
            }
        }
        described += formula[i];
    }
    return described;
}

// A field as the analyst tells it from its twin: its formula, or its conditions as the dialog
// describes them.
std::string DescribeField(CEnquete& survey, std::int32_t id) {
    CChampEtude field;
    if (!survey.DonnerChampEtude(id, field))
        return StringTable::Format(Message(StringTable::kChampEtudeSansCondition));
    std::string conditions = field.complexCondition ? FormulaDescribed(field.complexConditionText) : std::string();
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

Message Ambiguity(CEnquete& survey, Kind kind, const std::string& name, const std::vector<const CIdName*>& holders,
                  bool alsoNone) {
    const KindTexts texts = TextsOf(kind);
    std::vector<std::string> described;
    if (alsoNone)
        described.push_back(StringTable::Format(Message(texts.noneDescribed)));
    for (const CIdName* holder : holders)
        described.push_back(kind == Kind::StudyField ? DescribeField(survey, holder->id)
                                                     : DescribeWeighting(survey, holder->id));
    return Message(texts.ambiguous, {name, Enumeration(described)});
}

} // namespace

std::string CaptionOfNone(Kind kind) {
    return StringTable::Text(TextsOf(kind).noneCaption);
}

std::string Trimmed(const std::string& name) {
    constexpr const char* kBlanks = " \t\r\n";
    const std::size_t first = name.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

Lookup Find(CEnquete& survey, Kind kind, const std::string& name) {
    Lookup lookup;
    IdNameList list;
    if (!ReadList(survey, kind, list)) {
        lookup.outcome = Lookup::Outcome::Unreadable;
        lookup.refusal = Message::Text(survey.GetLastError());
        return lookup;
    }
    for (const Likeness likeness : kLookedFor) {
        const bool none = StandsForNone(kind, name, likeness);
        const std::vector<const CIdName*> holders = Holders(list, name, likeness);
        if (!none && holders.empty())
            continue;
        if (holders.size() + (none ? 1 : 0) > 1) {
            lookup.outcome = Lookup::Outcome::Ambiguous;
            lookup.refusal = Ambiguity(survey, kind, name, holders, none);
            return lookup;
        }
        lookup.outcome = Lookup::Outcome::Found;
        lookup.entry = none ? CIdName(kNone, CaptionOfNone(kind)) : *holders.front();
        return lookup;
    }
    return lookup;
}

std::optional<Message> RefuseName(CEnquete& survey, Kind kind, const std::string& name, std::int32_t ownId) {
    if (Trimmed(name).empty())
        return Message(StringTable::kEntrerUnNom);
    if (StandsForNone(kind, name, Likeness::Folded))
        return Message(TextsOf(kind).reserved, {name});
    IdNameList list;
    ReadList(survey, kind, list); // a list that cannot be read holds no name to refuse
    const auto other = [ownId](const CIdName* holder) { return ownId == kNotStored || holder->id != ownId; };
    for (const CIdName* holder : Holders(list, name, Likeness::Written))
        if (other(holder))
            return Message(StringTable::kNomDejaUtilise);
    for (const CIdName* holder : Holders(list, name, Likeness::Folded))
        if (other(holder))
            return Message(StringTable::kNomDejaUtiliseAutrementEcrit, {holder->name});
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
