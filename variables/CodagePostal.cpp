/*
 * Turns the postcodes typed in an open question into a closed variable of classes. Calculer reads
 * the stored choice and takes the postcode and caption file paths from the registry, then reads
 * the answers. Each answer is normalised into a fixed layout, and only the class field of the
 * chosen level is read from the classification, for the postcodes met. Each class is matched,
 * ignoring case, to the first caption with that short text, and that caption's position becomes
 * the answer. The captions, short or long as chosen, become the modalities.
 */
#include "variables/CodagePostal.h"

#include "app/DataAccess.h"
#include "app/Enquete.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/Registre.h"
#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/StaticTools.h"
#include "platform/questionnaire/UserText.h"
#include "variables/VariableCalculee.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

constexpr std::size_t kInwardLength = 3;
// Five is the fewest letters and digits that leave at least two for the outward part once the
// three of the inward part are taken.
constexpr std::size_t kShortestPostcode = 5;

// Capitals only: Normaliser uppercases each character before asking.
bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits at every tab and keeps empty fields: a, tab, tab, b gives a, an empty field and b. A line
// without a tab gives one field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Uppercases byte by byte through unsigned char, so class codes and caption codes compare without
// regard to case.
std::string Folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Captions become the new question's modalities, stored joined by "|".
std::string StoredCaption(std::string caption) {
    // A '|' inside a caption would split it in the stored text.
    std::replace(caption.begin(), caption.end(), '|', '/');
    return caption;
}

bool ReadAnswers(const CVariableCalculee& definition, CEnquete& survey, std::vector<std::string>& answers,
                 Message& error) {
    CQuestionEtendue* source = definition.source1;
    if (source == nullptr) {
        error = Message(StringTable::kVariableQuestionAbsente,
                        {definition.label, std::to_string(definition.reference1.code)});
        return false;
    }
    if (!source->EstOuverte()) {
        error = Message(StringTable::kSelectionnerQuestionOuverte);
        return false;
    }
    // Only a question at level 0 gives one answer per interview.
    if (!EstDansNiveau(*source, 0, survey)) {
        error = Message(StringTable::kQuestionNiveauInterviews);
        return false;
    }
    CDataAccess access(survey, true);
    if (!access.LireReponsesOuvertesNiveau(*source, 0, answers)) {
        error = Message::Text(access.GetErrorText());
        return false;
    }
    return true;
}

} // namespace

namespace CodagePostal {

std::int32_t EcrireDefinition(const Choix& choice) {
    // The level is clamped into the range and shifted by one, and the sign carries the caption
    // choice: level 2 is stored as -3 with long captions and as 3 with short ones, when 2 lies in
    // the range.
    const std::int32_t stored =
        std::clamp(choice.niveau, static_cast<int>(kCategorie), static_cast<int>(kType)) + 1;
    return choice.libelleLong ? -stored : stored;
}

Choix LireDefinition(std::int32_t stored) {
    Choix choice;
    choice.libelleLong = stored < 0;
    // Undoes EcrireDefinition, so -3 gives long captions at level 2. The negation runs in 64 bits
    // because negating the smallest int32 would overflow. A stored 0 gives level -1, which is then
    // clamped into the range.
    const std::int64_t level =
        stored < 0 ? -static_cast<std::int64_t>(stored) - 1 : static_cast<std::int64_t>(stored) - 1;
    choice.niveau = static_cast<int>(std::clamp<std::int64_t>(level, kCategorie, kType));
    return choice;
}

std::string Normaliser(std::string_view answer) {
    std::string kept;
    for (const char c : answer) {
        // Keeps only letters and digits, uppercased, so spaces and punctuation typed anywhere
        // vanish.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (IsLetter(upper) || IsDigit(upper))
            kept.push_back(upper);
    }
    if (kept.size() < kShortestPostcode)
        return {};
    const std::string inward = kept.substr(kept.size() - kInwardLength);
    // The last three characters must be a digit and two letters.
    if (!IsDigit(inward[0]) || !IsLetter(inward[1]) || !IsLetter(inward[2]))
        return {};
    const std::string outward = kept.substr(0, kept.size() - kInwardLength);
    if (!IsLetter(outward[0]))
        return {};
    const bool twoLetters = outward.size() > 1 && IsLetter(outward[1]);
    const std::string area = twoLetters ? outward.substr(0, 2) : outward.substr(0, 1) + " ";
    const std::string district = outward.substr(twoLetters ? 2 : 1);
    // The district between the area and the inward part must be all digits: "sw1a 1aa" leaves the
    // district "1A" and is refused.
    if (!std::all_of(district.begin(), district.end(), IsDigit))
        return {};
    // These results are eight characters wide: the area padded to two, the district right-aligned
    // in two, a space, then the inward part. "m1 1ae" gives "M  1 1AE" and "b33 8th" gives "B 33
    // 8TH".
    if (district.size() == 1)
        return area + " " + district + " " + inward;
    if (district.size() == 2)
        return area + district + " " + inward;
    return " ";
}

bool LireLignes(const std::string& path, std::vector<std::string>& lines, Message& error) {
    std::string bytes;
    int failure = 0;
    // A read failure names the path and the file error.
    if (!RegularFile::Read(path, bytes, failure)) {
        error = Message(StringTable::kOuvertureFichierImpossible, {path, FileError::Text(failure)});
        return false;
    }
    // A NUL anywhere is taken for text of two bytes a character, as the message says.
    const UserText::Decoded decoded = UserText::Decode(bytes);
    if (decoded.fault != UserText::Fault::None) {
        error = Message(StringTable::kFichierAutreEncodage, {path});
        return false;
    }
    const std::string& text = decoded.text;
    lines.clear();
    std::size_t start = 0;
    // Splits at each newline and drops one trailing carriage return per line. Blank lines stay as
    // empty strings, but a final newline adds no empty last line.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

bool LireLibelles(const std::string& path, std::vector<Libelle>& out, Message& error) {
    std::vector<std::string> lines;
    if (!LireLignes(path, lines, error))
        return false;
    std::vector<Libelle> entries;
    for (const std::string& line : lines) {
        std::vector<std::string> fields = Fields(line);
        // Only lines of exactly two fields, short caption then long caption, are kept. Any other
        // line is skipped without error.
        if (fields.size() == 2)
            entries.push_back({std::move(fields[0]), std::move(fields[1])});
    }
    // A file with no such line fails, so Calculer always has at least one caption.
    if (entries.empty()) {
        error = Message(StringTable::kFichierLibellesVide, {path});
        return false;
    }
    out = std::move(entries);
    return true;
}

bool LireClassification(const std::string& path, int level, const std::set<std::string>& wanted,
                        std::map<std::string, std::string>& out, Message& error) {
    std::vector<std::string> lines;
    if (!LireLignes(path, lines, error))
        return false;
    // Field 0 is the postcode and level n reads field n+1, so level 0 reads the second field.
    const std::size_t field = static_cast<std::size_t>(level) + 1;
    std::map<std::string, std::string> classes;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        // Lines of only spaces and tabs are skipped. A line with fewer than two fields fails, with
        // its number counted from 1.
        if (lines[number].find_first_not_of(" \t") == std::string::npos)
            continue;
        const std::vector<std::string> fields = Fields(lines[number]);
        if (fields.size() < 2) {
            error = Message(StringTable::kFichierLigneMalformee, {path, std::to_string(number + 1)});
            return false;
        }
        // Lines too short for the chosen level, or whose postcode no answer gave, are skipped. A
        // postcode listed twice keeps its last line.
        if (fields.size() > field && wanted.contains(fields[0]))
            classes[fields[0]] = fields[field];
    }
    out = std::move(classes);
    return true;
}

bool Calculer(const CVariableCalculee& definition, CEnquete& survey, CReponsesCalculees& out,
              Message& error) {
    std::int32_t stored = 0;
    // The result is not checked: an unreadable definition leaves 0, which LireDefinition reads as
    // level -1 clamped into the range, with short captions.
    CStaticTools::EstLong(definition.definition, stored);
    const Choix choice = LireDefinition(stored);
    const std::string postcodes = CRegistre::GetPostcodePath();
    const std::string captionsPath = CRegistre::GetLabelPath(choice.niveau + 1);
    if (postcodes.empty() || captionsPath.empty()) {
        error = Message(StringTable::kFichiersCodesPostauxNonDefinis);
        return false;
    }
    std::vector<std::string> answers;
    if (!ReadAnswers(definition, survey, answers, error))
        return false;
    std::vector<Libelle> captions;
    if (!LireLibelles(captionsPath, captions, error))
        return false;
    std::vector<std::string> normalised;
    normalised.reserve(answers.size());
    // Only the postcodes actually met are asked for, so the classification keeps just their lines.
    std::set<std::string> wanted;
    for (const std::string& answer : answers) {
        normalised.push_back(Normaliser(answer));
        if (!normalised.back().empty())
            wanted.insert(normalised.back());
    }
    std::map<std::string, std::string> classes;
    if (!LireClassification(postcodes, choice.niveau, wanted, classes, error))
        return false;

    // The position of each class among the captions: the first caption of that code.
    std::map<std::string, std::int16_t> positions;
    for (std::size_t i = 0; i < captions.size(); ++i)
        positions.emplace(Folded(captions[i].court), static_cast<std::int16_t>(i));
    // An answer with no valid postcode, no class, or a class without a caption takes the position
    // just past the last caption.
    const auto unclassified = static_cast<std::int16_t>(captions.size());
    CReponsesCalculees answersOut;
    answersOut.nombreReponses = 1;
    answersOut.codes.reserve(normalised.size());
    for (const std::string& postcode : normalised) {
        std::int16_t code = unclassified;
        // When the postcode is empty, the found iterator is compared but never read.
        if (const auto found = classes.find(postcode); !postcode.empty() && found != classes.end())
            if (const auto position = positions.find(Folded(found->second)); position != positions.end())
                code = position->second;
        answersOut.codes.push_back(code);
    }
    std::string themes;
    for (const Libelle& caption : captions)
        themes += StoredCaption(choice.libelleLong ? caption.long_ : caption.court) + "|";
    answersOut.libelles = std::move(themes);
    out = std::move(answersOut);
    return true;
}

} // namespace CodagePostal
