#include "tools/qesrun/RequestText.h"

#include "app/Calcul.h"
#include "app/ContexteEtude.h"
#include "app/IdName.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "platform/questionnaire/UserText.h"
#include "recodes/DefinitionNames.h"
#include "recodes/RecodageModalite.h"
#include "tabulation/CalculEvolue.h"
#include "tabulation/Profil.h"
#include "tabulation/Style.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qesrun {

namespace {

using Calculations = std::vector<std::unique_ptr<CCalcul>>;
using CalculationList = void (CContexteEtude::*)(Calculations&);
using Selection = std::vector<std::unique_ptr<CModaliteEtendue>>;

// One kind of table the text can ask for: its names, the axis kinds the request dialog gives it,
// the calculation lists its row and column calculations are taken from (none: the table takes
// none), whether its row lines may hold statistics lines, whether it is filled by style lines,
// and the title it takes when the text gives none and its axes are profiles.
struct TypeRule {
    const char* name;
    std::int16_t code;
    std::int16_t rowKind;
    std::int16_t columnKind;
    CalculationList calculations;
    bool statisticLines;
    CalculationList columnCalculations = nullptr;
    bool styled = false;
    const char* profileTitle = nullptr;
};

// Axis kinds and calculation lists, named for the table below.
constexpr std::int16_t kClosed = CTraitement::kAxeFermee;
constexpr std::int16_t kGrouped = CTraitement::kAxeRegroupement;
constexpr std::int16_t kNumeric = CTraitement::kAxeNumerique;
constexpr std::int16_t kNone = CTraitement::kAxeAucun;
constexpr std::int16_t kUndefined = CTraitement::kAxeIndefini;
constexpr std::int16_t kClosedProfile = CTraitement::kAxeProfilFermees;
constexpr std::int16_t kNumericProfile = CTraitement::kAxeProfilNumeriques;
constexpr std::int16_t kOpenProfile = CTraitement::kAxeProfilOuvertes;
constexpr std::int16_t kOpen = CTraitement::kAxeOuverte;
constexpr CalculationList kClosedList = &CContexteEtude::DonnerCalculsQualitatifs;
constexpr CalculationList kCrossList = &CContexteEtude::DonnerCalculsCroises;
constexpr CalculationList kNumericList = &CContexteEtude::DonnerCalculsNumeriques;
constexpr CalculationList kMeanList = &CContexteEtude::DonnerCalculsMoyennes;

// clang-format off
constexpr std::array kTypes = {
    TypeRule{"tri-simple",          CTraitement::kTriSimple,             kClosed,  kNone,    kClosedList,  false},
    TypeRule{"tri-croise",          CTraitement::kTriCroise,             kClosed,  kClosed,  kCrossList,   false},
    TypeRule{"statistiques",        CTraitement::kStatistiques,          kNumeric, kNone,    kNumericList, false},
    TypeRule{"moyenne",             CTraitement::kTableauMoyenne,        kClosed,  kNumeric, kMeanList,    false},
    TypeRule{"regroupement",        CTraitement::kTriRegroupement,       kGrouped, kNone,    kClosedList,  false},
    TypeRule{"classement",          CTraitement::kTriClassement,         kClosed,  kNone,    nullptr,      false},
    TypeRule{"croise-regroupement", CTraitement::kTriCroiseRegroupement, kGrouped, kClosed,  kCrossList,   false},
    TypeRule{"mixte",               CTraitement::kTraitementMixte,       kClosed,  kNone,    kClosedList,  true},
    TypeRule{"taux-importance",     CTraitement::kTauxImportanceCroise,  kClosed,  kClosed,  kCrossList,   false},
    TypeRule{"profils-simples",     CTraitement::kProfilsSimples,        kClosedProfile,  kNone,            kClosedList,  false, nullptr,      false, "Profils simples"},
    TypeRule{"profils-statistiques", CTraitement::kProfilsStatistiques,  kNumericProfile, kNone,            kNumericList, false, nullptr,      false, "Profils statistiques"},
    TypeRule{"comparaison",         CTraitement::kComparaisonModalites,  kClosedProfile,  kNone,            kClosedList,  false, kNumericList, false, "Comparaison de modalités"},
    TypeRule{"profils-croises",     CTraitement::kProfilsCroises,        kClosedProfile,  kClosedProfile,   kCrossList,   false, nullptr,      false, "Profils croisés"},
    TypeRule{"profils-moyennes",    CTraitement::kProfilsCroisesMoyenne, kClosedProfile,  kNumericProfile,  kMeanList,    false, nullptr,      false, "Profils croisés de moyenne"},
    TypeRule{"tableau-evolue",      CTraitement::kTableauxEvolues,       kClosedProfile,  kClosedProfile,   nullptr,      false, nullptr,      true,  "Tableaux évolués"},
    TypeRule{"profil-ouvertes",     CTraitement::kOuvertesProfils,       kOpenProfile,    kUndefined,       nullptr,      false, nullptr,      false, "Profil d'ouvertes"},
    TypeRule{"reponses",            CTraitement::kOuvertesListees,       kOpen,    kUndefined, nullptr,    false},
    TypeRule{"reponses-selon",      CTraitement::kOuvertesSelonModalite, kOpen,    kOpen,      nullptr,    false},
    TypeRule{"dictionnaire",        CTraitement::kOuvertesDictionnaire,  kOpen,    kNone,      nullptr,    false},
    TypeRule{"segments",            CTraitement::kOuvertesSegments,      kOpen,    kNone,      nullptr,    false},
};
// clang-format on

bool IsProfileKind(std::int16_t kind) {
    return kind == kClosedProfile || kind == kNumericProfile || kind == kOpenProfile;
}

constexpr std::array kKeys = {"type",   "lignes",       "colonnes", "calculs", "calculs-colonnes", "titre",
                              "champ",  "niveau",       "redressement", "fusion", "options", "style",
                              "frequence-minimum", "mots-outils", "tri"};

// The parameters of the dictionary and of the segment inventory, which the request carries as
// the codes of its row calculations, in this order: the minimum frequency, whether stop words
// are listed (dictionary only), the sort key.
struct OpenParameter {
    const char* key;
    bool dictionary;
    bool segments;
};
constexpr std::array kOpenParameters = {
    OpenParameter{"frequence-minimum", true, true},
    OpenParameter{"mots-outils", true, false},
    OpenParameter{"tri", true, true},
};
// Words of "tri": the sort keys, the length for segments only.
struct SortWord {
    const char* word;
    std::int32_t key;
    bool dictionary;
};
constexpr std::array kSortWords = {
    SortWord{"texte", 0, true},
    SortWord{"frequence", 1, true},
    SortWord{"longueur", 2, false},
};

// The one key that may be given on several lines: each "style" line is one calculation line of
// the style, in the order of the text.
constexpr const char* kStyleKey = "style";

// Words of the "options" key: the merge options they set on.
struct OptionWord {
    const char* word;
    std::int32_t CTypeFusion::*option;
    std::int32_t value;
};
constexpr std::array kOptionWords = {
    OptionWord{"par-ligne", &CTypeFusion::EstTableauParLigne, 1},
    OptionWord{"par-colonne", &CTypeFusion::EstTableauParColonne, 1},
    OptionWord{"ligne-vide", &CTypeFusion::IsEmptyLinePerQuestion, 1},
    OptionWord{"sans-libelle", &CTypeFusion::EstLibelleTraitement, 0},
};

// Words of a style line: the type of calculation line, and where a margin or statistic line goes.
struct StyleTypeWord {
    const char* word;
    std::int16_t type;
};
constexpr std::array kStyleTypes = {
    StyleTypeWord{"cellule", CCalculEvolue::kCrossing},
    StyleTypeWord{"marge", CCalculEvolue::kTotal},
    StyleTypeWord{"statistique", CCalculEvolue::kStatisticsSubTotal},
    StyleTypeWord{"test", CCalculEvolue::kTestLine},
};
struct PositionWord {
    const char* word;
    std::int16_t position;
};
// A margin line "colonne" is a column of the table (a value per row modality), "ligne" a row.
constexpr std::array kPositions = {
    PositionWord{"colonne", 0},
    PositionWord{"ligne", 1},
    PositionWord{"deux", 2},
};

constexpr std::string_view kSeparatorWord = "|";
constexpr char kModalityListStart = ':';
constexpr char kModalityListSeparator = ',';

constexpr const char* kTotalWord = "total";
constexpr std::string_view kStatisticPrefix = "stat:";
constexpr std::int16_t kLastMergeType = CTypeFusion::kBlocksInRows;

// A refusal: the line it names (0 for the text as a whole) and what is wrong, a message of the
// string table. Refusals travel as an exception inside this file only, from wherever the fault is
// found; Parse turns them into its result. The arguments are the request's own words, quoted
// back as UserText echoes them (what shows nothing made visible, a huge word cut); `whole`, when
// given, is a last argument of the program's own (the choices it offers, a reason) given whole.
struct Refusal : std::runtime_error {
    Refusal(int at, int messageId, std::vector<std::string> arguments = {},
            std::optional<std::string> whole = std::nullopt)
        : Refusal(at, Message(messageId, Echoed(std::move(arguments), std::move(whole)))) {}
    Refusal(int at, const Message& message) : std::runtime_error(StringTable::Format(message)), line(at) {}
    int line;

    static std::vector<std::string> Echoed(std::vector<std::string> arguments, std::optional<std::string> whole) {
        for (std::string& argument : arguments)
            argument = UserText::Echo(argument);
        if (whole)
            arguments.push_back(std::move(*whole));
        return arguments;
    }
};

// One "key value..." line: its number and the words after the key (and the same as one text).
struct Entry {
    int line = 0;
    std::vector<std::string> words;
    std::string rest;
};

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool IsKey(std::string_view word) {
    for (const char* key : kKeys)
        if (word == key)
            return true;
    return false;
}

std::string KeyList() {
    std::string list;
    for (const char* key : kKeys)
        list += (list.empty() ? "" : ", ") + std::string(key);
    return list;
}

// The lines of the text by key, the style lines apart in their order.
struct Entries {
    std::map<std::string, Entry> byKey;
    std::vector<Entry> styleLines;
};

// The request as UTF-8, whatever the editor saved it in (UserText); text of two bytes a character
// and NUL bytes are refused.
std::string TextOf(std::string_view bytes) {
    UserText::Decoded decoded = UserText::Decode(bytes);
    if (decoded.fault == UserText::Fault::Utf16)
        throw Refusal(0, StringTable::kTexteUtf16);
    if (decoded.fault == UserText::Fault::NulByte)
        throw Refusal(decoded.line, StringTable::kTexteOctetNul);
    return std::move(decoded.text);
}

// Refuses unknown keys, keys given twice (but "style") and keys without value.
Entries ReadEntries(std::string_view text) {
    Entries entries;
    int number = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        const auto keyEnd = line.find_first_of(" \t");
        const std::string key(line.substr(0, keyEnd));
        if (!IsKey(key))
            throw Refusal(number, StringTable::kReqCleInconnue, {key}, KeyList());
        const bool repeated = key == kStyleKey;
        if (const auto found = entries.byKey.find(key); !repeated && found != entries.byKey.end())
            throw Refusal(number, StringTable::kReqCleRepetee, {key, std::to_string(found->second.line)});
        Entry entry;
        entry.line = number;
        entry.rest =
            keyEnd == std::string_view::npos ? std::string() : std::string(Trimmed(line.substr(keyEnd)));
        entry.words = Words(entry.rest);
        if (entry.words.empty())
            throw Refusal(number, StringTable::kReqCleSansValeur, {key});
        if (repeated)
            entries.styleLines.push_back(std::move(entry));
        else
            entries.byKey.emplace(key, std::move(entry));
    }
    return entries;
}

std::string TypeList() {
    std::string list;
    for (const TypeRule& rule : kTypes)
        list += (list.empty() ? "" : ", ") + std::string(rule.name) + " (" + std::to_string(rule.code) + ")";
    return list;
}

const TypeRule& FindType(const Entry& entry) {
    if (entry.words.size() != 1)
        throw Refusal(entry.line, StringTable::kReqTypeUnMot);
    const std::string& word = entry.words.front();
    const std::optional<std::int32_t> code = WholeNumber(word);
    for (const TypeRule& rule : kTypes)
        if (word == rule.name || (code && *code == rule.code))
            return rule;
    throw Refusal(entry.line, StringTable::kReqTypeInconnu, {word}, TypeList());
}

// By name, or by code for a whole number: the first question of that code that no recode made.
CQuestionEtendue* FindQuestion(const CContexteEtude& context, const std::string& word) {
    if (const std::optional<std::int32_t> code = WholeNumber(word)) {
        for (const auto& question : context.questions)
            if (question->code == *code && question->GetCodeRecodage() == 0)
                return question.get();
        return nullptr;
    }
    return context.TrouverQuestionParNom(word);
}

bool HasGrouping(const CQuestionEtendue& question) {
    return dynamic_cast<const CRecodageModalite*>(question.GetRecodage()) != nullptr;
}

// The side's question, of the kind the axis kind needs.
CQuestionEtendue& SideQuestion(const CContexteEtude& context, const Entry& entry, const char* key,
                               std::int16_t kind, const TypeRule& rule) {
    const std::string& word = entry.words.front();
    CQuestionEtendue* question = FindQuestion(context, word);
    if (question == nullptr)
        throw Refusal(entry.line, StringTable::kReqQuestionInconnue, {word});
    const std::vector<std::string> wanted = {word, key, rule.name};
    if (kind == kNumeric && !question->EstNumerique())
        throw Refusal(entry.line, StringTable::kReqQuestionNonNumerique, wanted);
    if ((kind == kClosed || kind == kGrouped) && !question->EstFermee())
        throw Refusal(entry.line, StringTable::kReqQuestionNonFermee, wanted);
    // The answers of an open question on the rows, grouped by a closed question on the columns.
    if (kind == kOpen && std::string_view(key) == "lignes" && !question->EstOuverte())
        throw Refusal(entry.line, StringTable::kReqQuestionNonOuverte, wanted);
    if (kind == kOpen && std::string_view(key) == "colonnes" && !question->EstFermee())
        throw Refusal(entry.line, StringTable::kReqQuestionNonFermee, wanted);
    if (kind == kGrouped && !HasGrouping(*question))
        throw Refusal(entry.line, StringTable::kReqSansRegroupement, wanted);
    if (kind != kClosed && entry.words.size() > 1)
        throw Refusal(entry.line, StringTable::kReqQuestionSeule, {key, rule.name});
    return *question;
}

std::unique_ptr<CModaliteEtendue> TotalLine(CContexteEtude& context) {
    const CModaliteEtendue* total = context.DonnerModaliteTotal(0);
    auto line = total != nullptr ? std::make_unique<CModaliteEtendue>(*total)
                                 : std::make_unique<CModaliteEtendue>(&context);
    if (total == nullptr) {
        line->code = CLigne::kTotalCode;
        context.LibellerTotal(*line);
    }
    line->selected = true;
    return line;
}

std::unique_ptr<CModaliteEtendue> StatisticLine(CContexteEtude& context, const Entry& entry,
                                                std::string_view word) {
    const std::optional<std::int32_t> code = WholeNumber(word.substr(kStatisticPrefix.size()));
    Calculations statistics;
    context.DonnerCalculsNumeriques(statistics);
    for (const auto& statistic : statistics) {
        if (code && statistic->code == *code) {
            auto line = std::make_unique<CModaliteEtendue>(&context);
            line->code = statistic->code;
            line->SetDefaultShortCaption(statistic->label);
            line->calculationLine = true;
            return line;
        }
    }
    throw Refusal(entry.line, StringTable::kReqStatistiqueInconnue, {std::string(word)});
}

// The lines of a closed side: the modalities named by code, "total" and (mixed tables) "stat:N"
// in the order given; every modality of the question first when none is named.
Selection SideLines(CContexteEtude& context, const Entry& entry, const CQuestionEtendue& question,
                    const TypeRule& rule) {
    Selection lines;
    bool modalityNamed = false;
    for (std::size_t i = 1; i < entry.words.size(); ++i) {
        const std::string& word = entry.words[i];
        if (word == kTotalWord) {
            lines.push_back(TotalLine(context));
        } else if (word.starts_with(kStatisticPrefix)) {
            if (!rule.statisticLines)
                throw Refusal(entry.line, StringTable::kReqStatistiquesMixte, {word});
            lines.push_back(StatisticLine(context, entry, word));
        } else if (const std::optional<std::int32_t> code = WholeNumber(word)) {
            const int index = question.TrouverModalite(*code);
            if (index < 0 || question.GetModaliteEtendue(index) == nullptr)
                throw Refusal(entry.line, StringTable::kReqModaliteInconnue, {question.name, word});
            lines.push_back(std::make_unique<CModaliteEtendue>(*question.GetModaliteEtendue(index)));
            lines.back()->selected = true;
            modalityNamed = true;
        } else {
            throw Refusal(entry.line, StringTable::kReqLigneInvalide, {word});
        }
    }
    if (!modalityNamed) {
        Selection all;
        for (int i = 0; i < question.GetNbreModalite(); ++i)
            if (const CModaliteEtendue* modality = question.GetModaliteEtendue(i)) {
                all.push_back(std::make_unique<CModaliteEtendue>(*modality));
                all.back()->selected = true;
            }
        for (auto& line : lines)
            all.push_back(std::move(line));
        lines = std::move(all);
    }
    return lines;
}

// Gives the side its question and what goes with it; answers the question.
CQuestionEtendue& SetSide(CTraitement& request, CContexteEtude& context, const Entry& entry, int axis,
                          const TypeRule& rule) {
    const std::int16_t kind = axis == CTraitement::kLignes ? rule.rowKind : rule.columnKind;
    const char* key = axis == CTraitement::kLignes ? "lignes" : "colonnes";
    CQuestionEtendue& question = SideQuestion(context, entry, key, kind, rule);
    if (kind == kClosed)
        request.DefinirModalitesAxe(&question, SideLines(context, entry, question, rule), axis);
    else if (kind == kGrouped)
        request.DefinirRegroupementAxe(&question, axis);
    else
        request.SetQuestionAxe(&question, axis);
    request.SetTypeAxe(axis, kind);
    return question;
}

// ---- Profiles

// The question a profile line names must be of the profile's kind.
void CheckProfileQuestion(const Entry& entry, const CQuestionEtendue& question, std::string_view word,
                          std::int16_t kind) {
    struct KindNeed {
        std::int16_t kind;
        bool (CQuestionEtendue::*test)() const;
        int refusal;
    };
    static constexpr std::array kNeeds = {
        KindNeed{kClosedProfile, &CQuestionEtendue::EstFermee, StringTable::kReqProfilNonFermee},
        KindNeed{kNumericProfile, &CQuestionEtendue::EstNumerique, StringTable::kReqProfilNonNumerique},
        KindNeed{kOpenProfile, &CQuestionEtendue::EstOuverte, StringTable::kReqProfilNonOuverte},
    };
    for (const KindNeed& need : kNeeds)
        if (need.kind == kind && !(question.*need.test)())
            throw Refusal(entry.line, need.refusal, {std::string(word)});
}

// A copy of the axis' Total pseudo-modality, selected.
std::unique_ptr<CModaliteEtendue> ProfileTotal(CContexteEtude& context, int axis) {
    const CModaliteEtendue* total = context.DonnerModaliteTotal(axis);
    if (total == nullptr)
        return TotalLine(context);
    auto line = std::make_unique<CModaliteEtendue>(*total);
    line->selected = true;
    return line;
}

// The modalities of a closed profile line: the codes and "total" of the list in the order given,
// or every modality of the question when there is no list.
Selection ProfileModalities(CContexteEtude& context, const Entry& entry, const CQuestionEtendue& question,
                            std::optional<std::string_view> list, int axis) {
    Selection chosen;
    if (!list) {
        for (int i = 0; i < question.GetNbreModalite(); ++i)
            if (const CModaliteEtendue* modality = question.GetModaliteEtendue(i)) {
                chosen.push_back(std::make_unique<CModaliteEtendue>(*modality));
                chosen.back()->selected = true;
            }
        return chosen;
    }
    std::size_t start = 0;
    while (start <= list->size()) {
        std::size_t end = list->find(kModalityListSeparator, start);
        if (end == std::string_view::npos)
            end = list->size();
        const std::string_view item = list->substr(start, end - start);
        start = end + 1;
        if (item == kTotalWord) {
            chosen.push_back(ProfileTotal(context, axis));
            continue;
        }
        const std::optional<std::int32_t> code = WholeNumber(item);
        if (!code)
            throw Refusal(entry.line, StringTable::kReqModaliteProfilInvalide,
                          {std::string(item), question.name});
        const int index = question.TrouverModalite(*code);
        if (index < 0 || question.GetModaliteEtendue(index) == nullptr)
            throw Refusal(entry.line, StringTable::kReqModaliteInconnue, {question.name, std::string(item)});
        chosen.push_back(std::make_unique<CModaliteEtendue>(*question.GetModaliteEtendue(index)));
        chosen.back()->selected = true;
    }
    return chosen;
}

// A profile side: its questions in order ("NAME" or "NAME:CODE,CODE,total" for closed questions),
// "|" for a separator and "total" for the axis' Total.
void SetProfileSide(CTraitement& request, CContexteEtude& context, const Entry& entry, int axis, std::int16_t kind) {
    const char* key = axis == CTraitement::kLignes ? "lignes" : "colonnes";
    CProfil profile;
    bool withTotal = false;
    bool questionMet = false;
    for (const std::string& word : entry.words) {
        if (word == kSeparatorWord) {
            profile.AddSeparator();
            continue;
        }
        if (word == kTotalWord) {
            if (kind != kClosedProfile)
                throw Refusal(entry.line, StringTable::kReqTotalProfilFerme);
            withTotal = true;
            continue;
        }
        const std::size_t colon = word.find(kModalityListStart);
        const std::string name = word.substr(0, colon);
        std::optional<std::string_view> list;
        if (colon != std::string::npos)
            list = std::string_view(word).substr(colon + 1);
        CQuestionEtendue* question = FindQuestion(context, name);
        if (question == nullptr)
            throw Refusal(entry.line, StringTable::kReqQuestionInconnue, {name});
        CheckProfileQuestion(entry, *question, name, kind);
        if (kind != kClosedProfile) {
            if (list)
                throw Refusal(entry.line, StringTable::kReqProfilQuestionsSeules, {key, word});
            profile.Add(question);
        } else {
            if (list && list->empty())
                throw Refusal(entry.line, StringTable::kReqProfilSansModalite, {word});
            profile.Add(question, ProfileModalities(context, entry, *question, list, axis));
        }
        questionMet = true;
    }
    if (!questionMet)
        throw Refusal(entry.line, StringTable::kReqProfilSansQuestion, {key});
    request.SetProfilAxe(&profile, axis);
    request.SetTypeAxe(axis, kind);
    request.SetTotalAxe(axis, withTotal ? 1 : 0);
}

// ---- Styles

template <class Word, std::size_t N>
const Word* FindWord(const std::array<Word, N>& words, std::string_view text) {
    for (const Word& word : words)
        if (text == word.word)
            return &word;
    return nullptr;
}

template <class Word, std::size_t N>
std::string WordList(const std::array<Word, N>& words) {
    std::string list;
    for (const Word& word : words)
        list += (list.empty() ? "" : ", ") + std::string(word.word);
    return list;
}

// One calculation line of the style: "cellule KIND", "marge KIND [colonne|ligne|deux]",
// "statistique KIND [ligne|deux]" or "test TEXT", labelled with the operation's own name.
std::unique_ptr<CCalculEvolue> StyleLine(const Entry& entry) {
    const StyleTypeWord* type = FindWord(kStyleTypes, entry.words.front());
    if (type == nullptr)
        throw Refusal(entry.line, StringTable::kReqStyleInconnu, {entry.words.front()}, WordList(kStyleTypes));
    auto line = std::make_unique<CCalculEvolue>();
    line->type = type->type;
    if (type->type == CCalculEvolue::kTestLine) {
        line->testLineText = std::string(Trimmed(std::string_view(entry.rest).substr(entry.words.front().size())));
        if (line->testLineText.empty())
            throw Refusal(entry.line, StringTable::kReqTestSansTexte);
        if (!CCalculEvolue::EstTexteAutorise(line->testLineText))
            throw Refusal(entry.line, StringTable::kReqTestTexteInterdit);
        line->code = 0;
        line->label = CCalculEvolue::DonnerLibelleOperation(line->type, line->code);
        return line;
    }
    if (entry.words.size() < 2 || entry.words.size() > 3)
        throw Refusal(entry.line,
                      type->type == CCalculEvolue::kCrossing ? StringTable::kReqStyleGenre
                                                             : StringTable::kReqStyleGenrePlace,
                      {entry.words.front()});
    const std::optional<std::int32_t> kind = WholeNumber(entry.words[1]);
    if (!kind || CCalculEvolue::DonnerLibelleOperation(line->type, *kind).empty())
        throw Refusal(entry.line, StringTable::kReqGenreInconnu, {entry.words[1], entry.words.front()});
    line->code = *kind;
    line->label = CCalculEvolue::DonnerLibelleOperation(line->type, *kind);
    line->position = type->type == CCalculEvolue::kStatisticsSubTotal ? std::int16_t{1} : std::int16_t{2};
    if (entry.words.size() == 3) {
        const PositionWord* place = FindWord(kPositions, entry.words[2]);
        const bool allowed = place != nullptr && type->type != CCalculEvolue::kCrossing &&
                             (type->type != CCalculEvolue::kStatisticsSubTotal || place->position != 0);
        if (!allowed && type->type == CCalculEvolue::kCrossing)
            throw Refusal(entry.line, StringTable::kReqSansPlace, {entry.words[2], entry.words.front()});
        if (!allowed)
            throw Refusal(entry.line, StringTable::kReqPlaceInvalide,
                          {entry.words[2], entry.words.front()},
                          type->type == CCalculEvolue::kTotal ? "colonne, ligne, deux" : "ligne, deux");
        line->position = place->position;
    }
    return line;
}

std::unique_ptr<CStyle> StyleOf(const std::vector<Entry>& lines) {
    auto style = std::make_unique<CStyle>();
    for (const Entry& entry : lines)
        style->Add(StyleLine(entry));
    return style;
}

void SetOptions(CTypeFusion& options, const Entry& entry) {
    for (const std::string& word : entry.words) {
        const OptionWord* option = FindWord(kOptionWords, word);
        if (option == nullptr)
            throw Refusal(entry.line, StringTable::kReqOptionInconnue, {word}, WordList(kOptionWords));
        options.*(option->option) = option->value;
    }
}

// The calculations named by code, each as the type's list labels it; without the key, the ones
// the list selects by default.
Calculations ChosenCalculations(CContexteEtude& context, const Entry* entry, const TypeRule& rule,
                                CalculationList list, bool byDefault, const char* key) {
    if (list == nullptr) {
        if (entry != nullptr)
            throw Refusal(entry->line, StringTable::kReqTypeSansCle, {rule.name, key});
        return {};
    }
    Calculations offered;
    (context.*list)(offered);
    Calculations chosen;
    if (entry == nullptr) {
        if (!byDefault)
            return chosen;
        for (auto& calculation : offered)
            if (calculation->kept != 0)
                chosen.push_back(std::move(calculation));
        return chosen;
    }
    for (const std::string& word : entry->words) {
        const std::optional<std::int32_t> code = WholeNumber(word);
        const CCalcul* found = nullptr;
        for (const auto& calculation : offered)
            if (code && calculation->code == *code)
                found = calculation.get();
        if (found == nullptr) {
            std::string codes;
            for (const auto& calculation : offered)
                codes += (codes.empty() ? "" : " ") + std::to_string(calculation->code);
            throw Refusal(entry->line, StringTable::kReqCalculNonOffert, {word, rule.name}, codes);
        }
        chosen.push_back(std::make_unique<CCalcul>(*found));
        chosen.back()->kept = 1;
    }
    return chosen;
}

// A list of the survey a request names an entry of, and its refusals.
struct NamedList {
    DefinitionNames::Kind kind;
    int unreadable;
    int unknown;
};
constexpr NamedList kStudyFields{DefinitionNames::Kind::StudyField, StringTable::kReqChampsIllisibles,
                                 StringTable::kReqChampInconnu};
constexpr NamedList kWeightings{DefinitionNames::Kind::Weighting, StringTable::kReqRedressementsIllisibles,
                                StringTable::kReqRedressementInconnu};

// The name a text between double quotes stands for, a quote inside it written twice; none when
// the text is not one such quoted name. The rest of a line loses its blanks at both ends: the
// quotes keep those of a name the program made from a caption ("De 60 à 100 ").
std::optional<std::string> QuotedName(std::string_view text) {
    constexpr char kQuote = '"';
    if (text.size() < 2 || text.front() != kQuote || text.back() != kQuote)
        return std::nullopt;
    std::string name;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == kQuote) {
            if (i + 2 >= text.size() || text[i + 1] != kQuote)
                return std::nullopt;
            ++i;
        }
        name += text[i];
    }
    return name;
}

// The entry of a list of the survey (study fields, weightings) that the line names: the text as
// written first, so that a request written before quotes were read names what it always named,
// then the name between its quotes. A name that stands for several definitions is refused.
CIdName NamedEntry(const NamedList& list, CContexteEtude& context, const Entry& entry) {
    using Outcome = DefinitionNames::Lookup::Outcome;
    const auto find = [&](const std::string& wanted) {
        DefinitionNames::Lookup lookup = DefinitionNames::Find(context, list.kind, wanted);
        if (lookup.outcome == Outcome::Unreadable)
            throw Refusal(entry.line, list.unreadable, {}, context.GetLastError());
        if (lookup.outcome == Outcome::Ambiguous)
            throw Refusal(entry.line, lookup.refusal);
        return lookup;
    };
    const std::optional<std::string> quoted = QuotedName(entry.rest);
    DefinitionNames::Lookup found = find(entry.rest);
    if (found.outcome == Outcome::Unknown && quoted)
        found = find(*quoted);
    if (found.outcome == Outcome::Unknown)
        throw Refusal(entry.line, list.unknown, {quoted.value_or(entry.rest)});
    return found.entry;
}

std::int32_t LevelIndex(const CContexteEtude& context, const Entry& entry) {
    int index = 0;
    if (const std::optional<std::int32_t> code = WholeNumber(entry.rest))
        if (TrouverIndexNiveau(*code, index, context))
            return index;
    for (int i = 0; i < context.DonnerNbreNiveaux(); ++i) {
        const CQuestionNiveau* level = context.DonnerNiveau(i);
        if (level != nullptr && (level->name == entry.rest || level->GetCaption() == entry.rest))
            return i;
    }
    throw Refusal(entry.line, StringTable::kReqNiveauInconnu, {entry.rest});
}

std::int16_t MergeType(const Entry& entry) {
    const std::optional<std::int32_t> type = WholeNumber(entry.rest);
    if (!type || *type < 0 || *type > kLastMergeType)
        throw Refusal(entry.line, StringTable::kReqFusion);
    return static_cast<std::int16_t>(*type);
}

const Entry* Find(const std::map<std::string, Entry>& entries, const char* key) {
    const auto found = entries.find(key);
    return found != entries.end() ? &found->second : nullptr;
}

std::int32_t SortKey(const Entry& entry, bool dictionary) {
    for (const SortWord& sort : kSortWords)
        if (entry.rest == sort.word && (sort.dictionary || !dictionary))
            return sort.key;
    throw Refusal(entry.line, dictionary ? StringTable::kReqTriDictionnaire : StringTable::kReqTriSegments);
}

std::int32_t OpenParameterValue(const OpenParameter& parameter, const Entry& entry, bool dictionary) {
    if (std::string_view(parameter.key) == "tri")
        return SortKey(entry, dictionary);
    const std::optional<std::int32_t> value = WholeNumber(entry.rest);
    if (std::string_view(parameter.key) == "mots-outils") {
        if (!value || (*value != 0 && *value != 1))
            throw Refusal(entry.line, StringTable::kReqMotsOutils);
        return *value;
    }
    if (!value || *value < 0 || *value > INT16_MAX)
        throw Refusal(entry.line, StringTable::kReqFrequenceMinimum);
    return *value;
}

// The dictionary's and the segments' parameters as row calculations; none for the other types,
// which refuse the keys.
std::optional<Calculations> OpenParameters(const std::map<std::string, Entry>& entries, const TypeRule& rule) {
    const bool dictionary = rule.code == CTraitement::kOuvertesDictionnaire;
    const bool segments = rule.code == CTraitement::kOuvertesSegments;
    std::optional<Calculations> parameters;
    if (dictionary || segments)
        parameters.emplace();
    for (const OpenParameter& parameter : kOpenParameters) {
        const Entry* entry = Find(entries, parameter.key);
        const bool taken = (dictionary && parameter.dictionary) || (segments && parameter.segments);
        if (!taken) {
            if (entry != nullptr)
                throw Refusal(entry->line, StringTable::kReqTypeSansCle, {rule.name, parameter.key});
            continue;
        }
        // Without the key: every form (a minimum of 0), stop words listed, in text order.
        std::int32_t value = std::string_view(parameter.key) == "mots-outils" ? 1 : 0;
        if (entry != nullptr)
            value = OpenParameterValue(parameter, *entry, dictionary);
        parameters->push_back(std::make_unique<CCalcul>(value, std::string(parameter.key), true));
    }
    return parameters;
}

std::unique_ptr<CTraitement> Build(const Entries& text, CContexteEtude& context) {
    const std::map<std::string, Entry>& entries = text.byKey;
    const Entry* typeEntry = Find(entries, "type");
    const Entry* rowEntry = Find(entries, "lignes");
    if (typeEntry == nullptr)
        throw Refusal(0, StringTable::kReqCleManquante, {"type"});
    const TypeRule& rule = FindType(*typeEntry);
    if (rowEntry == nullptr)
        throw Refusal(0, StringTable::kReqCleManquante, {"lignes"});
    const Entry* columnEntry = Find(entries, "colonnes");
    const bool hasColumns = rule.columnKind != kNone && rule.columnKind != kUndefined;
    if (hasColumns && columnEntry == nullptr)
        throw Refusal(0, StringTable::kReqTypeDemandeCle, {rule.name, "colonnes"});
    if (!hasColumns && columnEntry != nullptr)
        throw Refusal(columnEntry->line, StringTable::kReqTypeSansCle, {rule.name, "colonnes"});

    auto request = std::make_unique<CTraitement>();
    request->type = rule.code;
    request->SetVersDossier(false);
    std::string title;
    if (IsProfileKind(rule.rowKind)) {
        SetProfileSide(*request, context, *rowEntry, CTraitement::kLignes, rule.rowKind);
        if (hasColumns)
            SetProfileSide(*request, context, *columnEntry, CTraitement::kColonnes, rule.columnKind);
        else
            request->SetTypeAxe(CTraitement::kColonnes, rule.columnKind);
        title = rule.profileTitle;
    } else {
        const CQuestionEtendue& rows = SetSide(*request, context, *rowEntry, CTraitement::kLignes, rule);
        title = rows.GetCaption();
        if (hasColumns)
            title += " x " + SetSide(*request, context, *columnEntry, CTraitement::kColonnes, rule).GetCaption();
        else
            request->SetTypeAxe(CTraitement::kColonnes, rule.columnKind);
    }
    request->SetCalculsLignes(
        ChosenCalculations(context, Find(entries, "calculs"), rule, rule.calculations, true, "calculs"));
    request->SetCalculsColonnes(ChosenCalculations(context, Find(entries, "calculs-colonnes"), rule,
                                                   rule.columnCalculations, false, "calculs-colonnes"));
    if (const std::optional<Calculations> parameters = OpenParameters(entries, rule))
        request->SetCalculsLignes(*parameters);
    if (rule.styled) {
        if (text.styleLines.empty())
            throw Refusal(0, StringTable::kReqTypeDemandeStyle, {rule.name});
        request->SetStyle(StyleOf(text.styleLines));
    } else if (!text.styleLines.empty()) {
        throw Refusal(text.styleLines.front().line, StringTable::kReqTypeSansCle, {rule.name, kStyleKey});
    }
    const Entry* titleEntry = Find(entries, "titre");
    request->title = titleEntry != nullptr ? titleEntry->rest : title;
    if (const Entry* field = Find(entries, "champ")) {
        const CIdName named = NamedEntry(kStudyFields, context, *field);
        request->studyFieldId = named.id;
        request->studyFieldName = named.name;
    }
    if (const Entry* weighting = Find(entries, "redressement")) {
        const CIdName named = NamedEntry(kWeightings, context, *weighting);
        request->weightingId = named.id;
        request->weightingName = named.name;
    }
    if (const Entry* level = Find(entries, "niveau"))
        request->level = LevelIndex(context, *level);
    if (const Entry* merge = Find(entries, "fusion"))
        request->mergeOptions.Type = MergeType(*merge);
    if (const Entry* options = Find(entries, "options"))
        SetOptions(request->mergeOptions, *options);
    return request;
}

} // namespace

RequestText::Result RequestText::Parse(std::string_view bytes, CContexteEtude& context) {
    Result result;
    try {
        const std::string text = TextOf(bytes);
        result.request = Build(ReadEntries(text), context);
    } catch (const Refusal& refusal) {
        result.request.reset();
        result.line = refusal.line;
        result.error = refusal.what();
    }
    return result;
}

} // namespace qesrun
