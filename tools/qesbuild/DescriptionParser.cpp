/*
 * Turns a line-based fixture description into a FixtureDescription holding a questionnaire, its
 * languages, classes, versions, interviewers, items and record tables. ParseFile or Parse decodes
 * the bytes to UTF-8, then ParseText splits the text into lines, tokenizes each one and sends it
 * by its first word to an On* handler. Lines inside an inline records block are not tokenized;
 * they are gathered and handed to CsvTable at the closing "end". Attribute lines (caption, long,
 * modality, semiopen) modify current_, the last chapter, question or loop added, and any other
 * keyword clears it. References that may point forward (class codes, loop codes, semi-open
 * modality codes) are stored and checked in Finish, and every error throws FixtureError carrying
 * the file and line.
 */
#include "tools/qesbuild/DescriptionParser.h"

#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/UserText.h"
#include "tools/qesbuild/FixtureError.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <system_error>

namespace qesbuild {

namespace {

using Token = DescriptionParser::Token;

// The question types a fixture can name, as the model numbers them.
struct NamedType {
    std::string_view word;
    std::int16_t type;
};
// OnQuestion treats 0 as "no such word", so no entry may use type 0; a model type missing from
// this table cannot be written in a fixture.
constexpr NamedType kQuestionTypes[] = {
    {"closed", 1}, {"date", 3}, {"open", 4}, {"numeric", 5}, {"discrete", 6}, {"interval", 7},
};

// The words of a table, for the messages that list what may be written.
template <class Table, class Word> std::string WordList(const Table& table, Word word) {
    // Joins the words with ", ", for example "closed, date, open, numeric, discrete, interval" for
    // kQuestionTypes; an empty table gives an empty string.
    std::string list;
    for (const auto& entry : table)
        list += (list.empty() ? "" : ", ") + std::string(word(entry));
    return list;
}

// '\n' is left out because ParseText has already split the text on it; '\r' counts as blank so
// that the line ending of a CRLF file disappears.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Also strips '\n', so a records terminator written as "  end\r" still compares equal to "end".
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (IsBlank(text.front()) || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// The whole text of a file; nothing when it is not a plain file (a folder, a pipe, a device that
// never ends: refused at once) or cannot be opened or read, the reason then in `reason`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& reason) {
    // The error code comes from RegularFile::Read and becomes readable text through FileError for
    // the caller's message.
    std::string text;
    int error = 0;
    if (!RegularFile::Read(path, text, error)) {
        reason = FileError::Text(error);
        return std::nullopt;
    }
    return text;
}

// The text of a description or a record file as UTF-8, whatever the editor saved it in
// (UserText); text of two bytes a character and NUL bytes stop the build, naming the file.
std::string TextOf(std::string_view bytes, const std::string& file, int firstLine) {
    UserText::Decoded decoded = UserText::Decode(bytes);
    if (decoded.fault == UserText::Fault::Utf16)
        throw FixtureError(file, 0, FixtureMessage(StringTable::kTexteUtf16));
    if (decoded.fault == UserText::Fault::NulByte)
        throw FixtureError(file, firstLine - 1 + decoded.line, FixtureMessage(StringTable::kTexteOctetNul));
    return std::move(decoded.text);
}

// Reads a quoted text starting at text[pos] == '"'; pos ends after the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t& pos,
                       const std::function<void(const std::string&)>& fail) {
    // fail is expected to throw (ParseText passes Fail, which always throws), so reading stops at
    // the first error.
    std::string value;
    // Steps over the opening quote that the caller has already seen.
    ++pos;
    for (;;) {
        if (pos >= text.size())
            fail(FixtureMessage(StringTable::kFixtureGuillemetOuvert));
        const char c = text[pos++];
        if (c == '"')
            return value;
        if (c != '\\') {
            value += c;
            continue;
        }
        // A backslash at the very end of the line leaves the quote unclosed.
        if (pos >= text.size())
            fail(FixtureMessage(StringTable::kFixtureGuillemetOuvert));
        const char escaped = text[pos++];
        // Only four escapes are known: "say \"hi\"\n" yields say "hi" followed by a newline, while
        // "\x" is refused with the escaped character named.
        switch (escaped) {
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case '"':
            value += '"';
            break;
        case '\\':
            value += '\\';
            break;
        default:
            fail(FixtureMessage(StringTable::kFixtureEchappementInconnu, {std::string(1, escaped)}));
        }
    }
}

// Splits one line into bare words, quoted texts, key=value and key="quoted" tokens. A '#' starts a
// comment only where a token would begin, so "abc#d" stays a single word, while "code=5 # note"
// gives one token followed by a comment.
std::vector<Token> Tokenize(std::string_view line, const std::function<void(const std::string&)>& fail) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] == '#')
            return tokens;
        Token token;
        if (line[pos] == '"') {
            token.value = ReadQuoted(line, pos, fail);
            token.quoted = true;
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '=' && line[pos] != '"')
                ++pos;
            std::string word(line.substr(start, pos - start));
            // "=5" fails because the key is empty. "k=" gives key k with an empty, unquoted value.
            if (pos < line.size() && line[pos] == '=') {
                ++pos;
                token.key = std::move(word);
                if (token.key.empty())
                    fail(FixtureMessage(StringTable::kFixtureEgalSansNom));
                if (pos < line.size() && line[pos] == '"') {
                    token.value = ReadQuoted(line, pos, fail);
                    token.quoted = true;
                } else {
                    const std::size_t valueStart = pos;
                    while (pos < line.size() && !IsBlank(line[pos]))
                        ++pos;
                    token.value = std::string(line.substr(valueStart, pos - valueStart));
                }
            } else {
                // A quote glued to a word, as in ab"c, is refused rather than split into two
                // tokens.
                if (pos < line.size() && line[pos] == '"')
                    fail(FixtureMessage(StringTable::kFixtureGuillemetDansMot, {word}));
                token.value = std::move(word);
            }
        }
        // A token must be followed by a blank, a '#' or the end of the line, so "a""b" and k="v"x
        // fail here.
        if (pos < line.size() && !IsBlank(line[pos]) && line[pos] != '#')
            fail(FixtureMessage(StringTable::kFixtureBlancManquant, {token.value}));
        tokens.push_back(std::move(token));
    }
}

// The syntax shown in messages when a caption line is malformed.
constexpr const char* kCaptionSynopsis = "caption LANGUE \"COURT\" [\"LONG\"]";

// An item by its kind (0 chapter, 1 question, 2 loop): the keyword of its line, and the item as a
// message names it.
struct ItemName {
    const char* keyword;
    const char* words;
};

// Any kind other than 0 or 2 falls back to index 1, the question; the French words are inserted
// into messages.
const ItemName& NameOf(int kind) {
    static constexpr ItemName kNames[] = {
        {"chapter", "un chapitre"}, {"question", "une question"}, {"loop", "une boucle"}};
    return kNames[kind == 0 || kind == 2 ? kind : 1];
}

} // namespace

// The base directory is used to resolve records file names given relative to the description.
DescriptionParser::DescriptionParser(const std::string& file, std::filesystem::path baseDirectory)
    : baseDirectory_(std::move(baseDirectory)) {
    result_.file = file;
}

// Finish must run after ParseText, because it closes the checks that forward references need; the
// result is moved out of the short-lived parser.
FixtureDescription DescriptionParser::Parse(std::string_view text, const std::string& file,
                                            const std::filesystem::path& baseDirectory) {
    DescriptionParser parser(file, baseDirectory);
    parser.ParseText(TextOf(text, file, 1));
    parser.Finish();
    return std::move(parser.result_);
}

FixtureDescription DescriptionParser::ParseFile(const std::filesystem::path& path) {
    std::string reason;
    const std::optional<std::string> text = ReadWholeFile(path, reason);
    if (!text)
        throw FixtureError(path.string(), 0,
                           FixtureMessage(StringTable::kFixtureDescriptionIllisible, {reason}));
    return Parse(*text, path.string(), path.parent_path());
}

// Always throws, reporting the line being parsed. Callers such as LanguageOf rely on this and do
// not return after calling it.
void DescriptionParser::Fail(const std::string& message) const {
    throw FixtureError(result_.file, line_, message);
}

void DescriptionParser::Fail(int messageId, std::vector<std::string> arguments) const {
    Fail(FixtureMessage(messageId, std::move(arguments)));
}

// line_ goes up once for each '\n'-separated line. A text ending with '\n' produces no extra empty
// line, and a last line without '\n' is still handled.
void DescriptionParser::ParseText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_;
        // In a records block, lines are copied verbatim with their newline, so quotes and '#' in
        // CSV data are not interpreted. recordsFirstLine_ lets CsvTable report errors with
        // description line numbers.
        if (inRecords_) {
            if (Trim(line) == "end") {
                inRecords_ = false;
                FixtureDescription::Records& records = result_.records.back();
                // The Records entry was pushed by OnRecords when the block opened; back() is that
                // entry, since nothing else is pushed while inRecords_ holds.
                records.table = CsvTable::Parse(recordsText_, result_.file, recordsFirstLine_);
                continue;
            }
            recordsText_.append(line);
            recordsText_ += '\n';
            continue;
        }
        // The lambda routes tokenizer errors through Fail so that they carry line_.
        const auto tokens = Tokenize(line, [this](const std::string& message) { Fail(message); });
        // Blank lines and comment-only lines produce no tokens and are skipped.
        if (!tokens.empty())
            ParseLine(tokens);
    }
}

// Looks up the first word in a fixed table of keywords and calls the matching member handler.
void DescriptionParser::ParseLine(const std::vector<Token>& tokens) {
    using Handler = void (DescriptionParser::*)(const std::vector<Token>&);
    struct Keyword {
        std::string_view word;
        Handler handler;
        bool attribute; // describes the item of the lines above, which stays current
    };
    static constexpr Keyword kKeywords[] = {
        {"questionnaire", &DescriptionParser::OnQuestionnaire, false},
        {"language", &DescriptionParser::OnLanguage, false},
        {"class", &DescriptionParser::OnClass, false},
        {"version", &DescriptionParser::OnVersion, false},
        {"interviewer", &DescriptionParser::OnInterviewer, false},
        {"chapter", &DescriptionParser::OnChapter, false},
        {"question", &DescriptionParser::OnQuestion, false},
        {"loop", &DescriptionParser::OnLoop, false},
        {"end", &DescriptionParser::OnEnd, false},
        {"caption", &DescriptionParser::OnCaption, true},
        {"long", &DescriptionParser::OnLongCaption, true},
        {"modality", &DescriptionParser::OnModality, true},
        {"semiopen", &DescriptionParser::OnSemiOpen, true},
        {"records", &DescriptionParser::OnRecords, false},
    };
    const Token& first = tokens.front();
    // The first token must be a bare word: a line starting with "x" or a=b has no keyword.
    if (!first.key.empty() || first.quoted)
        Fail(StringTable::kFixtureLigneSansMotCle);
    for (const Keyword& keyword : kKeywords) {
        if (keyword.word != first.value)
            continue;
        // A non-attribute keyword ends the current item, so a caption after end, language or
        // records has no item to describe. AddItem sets current_ again for chapter, question and
        // loop.
        if (!keyword.attribute)
            current_ = nullptr;
        (this->*keyword.handler)(tokens);
        return;
    }
    // The message lists every keyword in the table.
    Fail(StringTable::kFixtureMotCleInconnu,
         {first.value, WordList(kKeywords, [](const Keyword& keyword) { return keyword.word; })});
}

// Positional arguments are tokens without a key, quoted or not. A missing one, or a key=value in
// its place, fails and names the keyword and the expected argument.
const Token& DescriptionParser::Argument(const std::vector<Token>& tokens, std::size_t index,
                                         std::string_view what) const {
    if (index >= tokens.size() || !tokens[index].key.empty())
        Fail(StringTable::kFixtureArgumentManquant, {tokens.front().value, std::string(what)});
    return tokens[index];
}

// The whole text must parse: "12x" fails because the end is not reached, "3000000000" fails the
// int32 range, and "+5" fails because from_chars accepts no plus sign.
std::int32_t DescriptionParser::ToInt(const Token& token, std::string_view what) const {
    long long value = 0;
    const std::string& text = token.value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        Fail(StringTable::kFixtureNonEntier, {text, std::string(what)});
    return static_cast<std::int32_t>(value);
}

// Uses from_chars, so "1.5" and "1e3" are accepted while "1,5" fails at the comma.
double DescriptionParser::ToDouble(const Token& token, std::string_view what) const {
    double value = 0.0;
    const std::string& text = token.value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        Fail(StringTable::kFixtureNonNombre, {text, std::string(what)});
    return value;
}

// Only one questionnaire line is accepted. The language option is kept as text and resolved in
// Finish, because the language lines may come after it.
void DescriptionParser::OnQuestionnaire(const std::vector<Token>& tokens) {
    if (sawQuestionnaire_)
        Fail(StringTable::kFixtureSecondQuestionnaire);
    sawQuestionnaire_ = true;
    const Token& name = Argument(tokens, 1, "le nom du questionnaire");
    result_.questionnaire->name = name.value;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        const Token& option = tokens[i];
        if (option.key == "language") {
            languageToken_ = option.value;
            languageLine_ = line_;
        } else if (option.key == "version") {
            const std::int32_t version = ToInt(option, "la version");
            // The accepted range is 400 to 405; Finish splits the value into major and minor, for
            // example 403 into 4 and 3.
            if (version < 400 || version > 405)
                Fail(StringTable::kFixtureVersionHorsLimites, {option.value});
            result_.fileVersion = version;
        } else {
            // A bare word given as an option is named by its value, since it has no key.
            Fail(StringTable::kFixtureOptionInconnue,
                 {option.key.empty() ? option.value : option.key, "questionnaire", "language, version"});
        }
    }
}

// Syntax: language ID ALIAS NAME, with exactly three arguments. Both the id and the alias must be
// unique across the questionnaire.
void DescriptionParser::OnLanguage(const std::vector<Token>& tokens) {
    const std::int32_t id =
        ToInt(Argument(tokens, 1, "l'identifiant de la langue"), "l'identifiant de la langue");
    const Token& alias = Argument(tokens, 2, "l'alias de la langue");
    const Token& name = Argument(tokens, 3, "le nom de la langue");
    if (tokens.size() > 4)
        Fail(StringTable::kFixtureTropDeMots, {"language"});
    // An alias may not start with a digit, so LanguageOf, which tries aliases first and then
    // numeric ids, can never confuse one with the other.
    if (alias.quoted || alias.value.empty() || std::isdigit(static_cast<unsigned char>(alias.value[0])))
        Fail(StringTable::kFixtureAliasInvalide);
    for (const CLanguage& language : result_.questionnaire->languages)
        if (language.id == id)
            Fail(StringTable::kFixtureLangueRepetee, {std::to_string(id)});
    if (!languageAliases_.emplace(alias.value, id).second)
        Fail(StringTable::kFixtureAliasRepete, {alias.value});
    result_.questionnaire->AddLanguage(CLanguage(id, name.value));
}

// Class codes must be unique. Items may refer to a class declared later, because the check happens
// in Finish.
void DescriptionParser::OnClass(const std::vector<Token>& tokens) {
    CQuestionClass questionClass;
    questionClass.code = ToInt(Argument(tokens, 1, "le code de la classe"), "le code de la classe");
    questionClass.name = Argument(tokens, 2, "le nom de la classe").value;
    if (tokens.size() > 3)
        Fail(StringTable::kFixtureTropDeMots, {"class"});
    for (const CQuestionClass& other : result_.questionnaire->questionClasses)
        if (other.code == questionClass.code)
            Fail(StringTable::kFixtureCodeRepete, {std::to_string(questionClass.code), "classe"});
    result_.questionnaire->questionClasses.push_back(questionClass);
}

// Same shape as class: a code that must be unique and a name.
void DescriptionParser::OnVersion(const std::vector<Token>& tokens) {
    CVersion version;
    version.code = ToInt(Argument(tokens, 1, "le code de la version"), "le code de la version");
    version.name = Argument(tokens, 2, "le nom de la version").value;
    if (tokens.size() > 3)
        Fail(StringTable::kFixtureTropDeMots, {"version"});
    for (const CVersion& other : result_.questionnaire->versions)
        if (other.code == version.code)
            Fail(StringTable::kFixtureCodeRepete, {std::to_string(version.code), "version"});
    result_.questionnaire->versions.push_back(version);
}

// The third argument, the interviewer text, is optional, so the line has three or four tokens.
void DescriptionParser::OnInterviewer(const std::vector<Token>& tokens) {
    FixtureDescription::Interviewer interviewer;
    interviewer.code = ToInt(Argument(tokens, 1, "le code de l'enquêteur"), "le code de l'enquêteur");
    interviewer.name = Argument(tokens, 2, "le nom de l'enquêteur").value;
    if (tokens.size() > 3)
        interviewer.text = Argument(tokens, 3, "le texte de l'enquêteur").value;
    if (tokens.size() > 4)
        Fail(StringTable::kFixtureTropDeMots, {"interviewer"});
    for (const auto& other : result_.interviewers)
        if (other.code == interviewer.code)
            Fail(StringTable::kFixtureCodeRepete, {std::to_string(interviewer.code), "enquêteur"});
    result_.interviewers.push_back(std::move(interviewer));
}

// Shared by chapter, question and loop. firstOption is where options begin, after the code and the
// name, plus the type for a question. depth counts the open blocks: a question inside one chapter
// and one loop gets depth 3.
CQuestion& DescriptionParser::AddItem(ItemKind kind, const std::vector<Token>& tokens,
                                      std::size_t firstOption) {
    auto question = std::make_unique<CQuestion>();
    question->code = ToInt(Argument(tokens, 1, "un code"), "le code");
    const Token& name = Argument(tokens, 2, "un nom");
    question->name = name.value;
    if (question->name.empty())
        Fail(StringTable::kFixtureNomVide);
    question->depth = static_cast<std::int16_t>(blocks_.size() + 1);
    question->kind = kind == ItemKind::Chapter ? 0 : kind == ItemKind::Loop ? 2 : 1;

    const auto known = codes_.find(question->code);
    // A code may repeat only from one loop to another loop; every other reuse, such as a question
    // taking a chapter's code, fails.
    if (known != codes_.end() && !(known->second == ItemKind::Loop && kind == ItemKind::Loop))
        Fail(StringTable::kFixtureCodeRepete, {std::to_string(question->code), "question ou chapitre"});
    codes_.emplace(question->code, kind);
    // Names are unique over all items. The stored line serves the duplicate message and lets
    // Finish point at an item later.
    if (!names_.emplace(question->name, line_).second)
        Fail(StringTable::kFixtureNomRepete, {question->name, std::to_string(names_[question->name])});

    // Options are applied in order, so a value option written twice keeps the last value.
    for (std::size_t i = firstOption; i < tokens.size(); ++i)
        ApplyOption(*question, kind, tokens[i]);
    // answers=2 or more implies multiple answers even when multiple is not written.
    if (question->answerCount > 1)
        question->multipleAnswers = true;

    // The reference is taken before the unique_ptr is moved; moving the pointer does not move the
    // object, so current_ keeps pointing at the item now owned by the questionnaire.
    CQuestion& added = *question;
    result_.questionnaire->AddQuestion(std::move(question));
    current_ = &added;
    currentKind_ = kind;
    currentLine_ = line_;
    return added;
}

// Each option states whether it takes a value and a bit mask of the item kinds it applies to.
// answers=3 is accepted on a question, a bare answers fails because it needs a value, and
// multiple=1 fails because it takes none.
void DescriptionParser::ApplyOption(CQuestion& question, ItemKind kind, const Token& option) {
    constexpr unsigned kOnChapter = 1, kOnQuestion = 2, kOnLoop = 4, kOnAll = 7;
    struct Option {
        std::string_view name;
        bool takesValue;
        unsigned allowed;
        void (*apply)(CQuestion&, const Token&, const DescriptionParser&);
    };
    static constexpr Option kOptions[] = {
        {"answers", true, kOnQuestion,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             const std::int32_t n = p.ToInt(t, "l'option answers");
             if (n < 1 || n > 32767)
                 p.Fail(StringTable::kFixtureOptionHorsLimites, {"answers", "1", "32767"});
             q.answerCount = static_cast<std::int16_t>(n);
         }},
        {"multiple", false, kOnQuestion,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.multipleAnswers = true; }},
        {"noanswer", false, kOnQuestion,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.hasNoAnswer = 1; }},
        {"ranking", false, kOnQuestion,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.ranking = 1; }},
        {"min", true, kOnQuestion,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             q.lowerBound = p.ToDouble(t, "l'option min");
         }},
        {"max", true, kOnQuestion,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             q.upperBound = p.ToDouble(t, "l'option max");
         }},
        {"datekind", true, kOnQuestion,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             const std::int32_t n = p.ToInt(t, "l'option datekind");
             if (n < 0 || n > 2)
                 p.Fail(StringTable::kFixtureOptionHorsLimites, {"datekind", "0", "2"});
             q.dateKind = static_cast<std::int16_t>(n);
         }},
        {"semiopen", false, kOnQuestion,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.semiOpen = true; }},
        {"class", true, kOnAll,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             q.questionClass = p.ToInt(t, "l'option class");
         }},
        {"classattribute", true, kOnAll,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             const std::int32_t n = p.ToInt(t, "l'option classattribute");
             if (n < -32768 || n > 32767)
                 p.Fail(StringTable::kFixtureOptionHorsLimites, {"classattribute", "-32768", "32767"});
             q.classAttribute = static_cast<std::int16_t>(n);
         }},
        {"typeflag", false, kOnAll,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.typeFlag = true; }},
        {"notinuse", false, kOnAll,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.inUse = false; }},
        {"notinanalysis", false, kOnAll,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.inUseForAnalysis = false; }},
        {"count", true, kOnLoop,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             const std::int32_t n = p.ToInt(t, "l'option count");
             if (n < 1 || n > 32767)
                 p.Fail(StringTable::kFixtureOptionHorsLimites, {"count", "1", "32767"});
             // A loop with count becomes type 4, a loop with a fixed number of iterations.
             // OnModality refuses modalities on such a loop, and Finish requires them on loops
             // without count.
             q.type = 4;
             q.answerCount = static_cast<std::int16_t>(n);
         }},
        {"nolevel", false, kOnLoop,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.loopWithoutLevel = true; }},
        {"sharedlevel", true, kOnLoop,
         [](CQuestion& q, const Token& t, const DescriptionParser& p) {
             q.loopSharesLevel = true;
             q.sharedLevelCode = p.ToInt(t, "l'option sharedlevel");
         }},
        {"expand", false, kOnLoop,
         [](CQuestion& q, const Token&, const DescriptionParser&) { q.expandIterations = true; }},
    };
    // A flag is a bare word and a valued option is a key, so the name comes from whichever is set;
    // a quoted token without a key is stray text.
    const std::string& name = option.key.empty() ? option.value : option.key;
    if (option.quoted && option.key.empty())
        Fail(StringTable::kFixtureTexteInattendu, {option.value});
    const unsigned here = kind == ItemKind::Chapter ? kOnChapter
                          : kind == ItemKind::Loop  ? kOnLoop
                                                    : kOnQuestion;
    for (const Option& known : kOptions) {
        if (known.name != name)
            continue;
        if ((known.allowed & here) == 0)
            Fail(StringTable::kFixtureOptionNonApplicable, {name, NameOf(question.kind).words});
        if (known.takesValue && option.key.empty())
            Fail(StringTable::kFixtureOptionSansValeur, {name, name});
        if (!known.takesValue && !option.key.empty())
            Fail(StringTable::kFixtureOptionAvecValeur, {name});
        known.apply(question, option, *this);
        // Class and shared-level codes may refer to items declared further down, so they are
        // recorded here and checked in Finish.
        if (name == "class")
            classReferences_.push_back({line_, question.questionClass, "class"});
        if (name == "sharedlevel")
            loopReferences_.push_back({line_, question.sharedLevelCode, "sharedlevel"});
        return;
    }
    // Lists only the options allowed on this kind of item, for the message.
    std::string options;
    for (const Option& known : kOptions)
        if ((known.allowed & here) != 0)
            options += (options.empty() ? "" : ", ") + std::string(known.name);
    Fail(StringTable::kFixtureOptionInconnue, {name, NameOf(question.kind).keyword, options});
}

void DescriptionParser::OnChapter(const std::vector<Token>& tokens) {
    const CQuestion& chapter = AddItem(ItemKind::Chapter, tokens, 3);
    // The block is pushed after AddItem, so the chapter's own depth does not count itself.
    blocks_.push_back({ItemKind::Chapter, line_, chapter.name});
}

void DescriptionParser::OnQuestion(const std::vector<Token>& tokens) {
    // The type word is the third argument and must be a bare word from kQuestionTypes; a quoted
    // "closed" is refused.
    const Token& typeWord = Argument(tokens, 3, "un type de question");
    std::int16_t type = 0;
    for (const NamedType& named : kQuestionTypes)
        if (named.word == typeWord.value)
            type = named.type;
    if (type == 0 || typeWord.quoted)
        Fail(StringTable::kFixtureTypeInconnu,
             {typeWord.value, WordList(kQuestionTypes, [](const NamedType& named) { return named.word; })});
    CQuestion& question = AddItem(ItemKind::Question, tokens, 4);
    // The type is set after the options have run, so it replaces any type an option might have
    // set.
    question.type = type;
}

void DescriptionParser::OnLoop(const std::vector<Token>& tokens) {
    const CQuestion& loop = AddItem(ItemKind::Loop, tokens, 3);
    blocks_.push_back({ItemKind::Loop, line_, loop.name});
}

// Closes the innermost open chapter or loop. The "end" of a records block is consumed in ParseText
// and never reaches this handler.
void DescriptionParser::OnEnd(const std::vector<Token>& tokens) {
    if (tokens.size() > 1)
        Fail(StringTable::kFixtureTropDeMots, {"end"});
    if (blocks_.empty())
        Fail(StringTable::kFixtureEndSansBloc);
    blocks_.pop_back();
}

// Attribute keywords need an item line before them with no other keyword in between.
CQuestion& DescriptionParser::CurrentItem(std::string_view keyword) {
    if (current_ == nullptr)
        Fail(StringTable::kFixtureSansElement, {std::string(keyword)});
    return *current_;
}

// Aliases are tried first, then numeric ids among the declared languages: after language 2 fr
// "Français", both fr and 2 give 2, while 3 fails. The last Fail throws, so the function needs no
// final return.
std::int32_t DescriptionParser::LanguageOf(const Token& token) {
    if (!token.key.empty() || token.quoted)
        Fail(StringTable::kFixtureLangueAttendue, {token.value});
    const auto alias = languageAliases_.find(token.value);
    if (alias != languageAliases_.end())
        return alias->second;
    if (!token.value.empty() && std::isdigit(static_cast<unsigned char>(token.value[0]))) {
        const std::int32_t id = ToInt(token, "l'identifiant de la langue");
        for (const CLanguage& language : result_.questionnaire->languages)
            if (language.id == id)
                return id;
    }
    Fail(StringTable::kFixtureLangueInconnue, {token.value});
}

// Reads pairs of LANGUAGE "TEXT", for example fr "Oui" en "Yes". A language without a quoted text
// after it, or a language given twice, fails.
void DescriptionParser::ReadCaptions(const std::vector<Token>& tokens, std::size_t first,
                                     std::map<std::int32_t, std::string>& captions) {
    for (std::size_t i = first; i < tokens.size(); i += 2) {
        const std::int32_t language = LanguageOf(tokens[i]);
        if (i + 1 >= tokens.size() || !tokens[i + 1].quoted || !tokens[i + 1].key.empty())
            Fail(StringTable::kFixtureLibelleAttendu, {tokens[i].value});
        if (!captions.emplace(language, tokens[i + 1].value).second)
            Fail(StringTable::kFixtureDeuxLibelles, {tokens[i].value});
    }
}

// Syntax: caption LANGUAGE "SHORT" ["LONG"]. Each language may have one short caption and one long
// caption per item.
void DescriptionParser::OnCaption(const std::vector<Token>& tokens) {
    CQuestion& item = CurrentItem("caption");
    const std::int32_t language = LanguageOf(Argument(tokens, 1, "une langue"));
    const Token& shortCaption = Argument(tokens, 2, "un libellé court");
    if (!shortCaption.quoted)
        Fail(StringTable::kFixtureSyntaxeLigne, {"caption", kCaptionSynopsis});
    if (!item.shortCaptions.emplace(language, shortCaption.value).second)
        Fail(StringTable::kFixtureSecondLibelleCourt, {tokens[1].value});
    if (tokens.size() > 3) {
        const Token& longCaption = Argument(tokens, 3, "un libellé long");
        if (!longCaption.quoted || tokens.size() > 4)
            Fail(StringTable::kFixtureSyntaxeLigne, {"caption", kCaptionSynopsis});
        if (!item.longCaptions.emplace(language, longCaption.value).second)
            Fail(StringTable::kFixtureSecondLibelleLong, {tokens[1].value});
    }
}

// Sets only the long caption. A long caption already given on a caption line for the same language
// counts as a second one and fails.
void DescriptionParser::OnLongCaption(const std::vector<Token>& tokens) {
    CQuestion& item = CurrentItem("long");
    const std::int32_t language = LanguageOf(Argument(tokens, 1, "une langue"));
    const Token& text = Argument(tokens, 2, "un libellé long");
    if (!text.quoted || tokens.size() > 3)
        Fail(StringTable::kFixtureSyntaxeLigne, {"long", "long LANGUE \"LIBELLÉ LONG\""});
    if (!item.longCaptions.emplace(language, text.value).second)
        Fail(StringTable::kFixtureSecondLibelleLong, {tokens[1].value});
}

void DescriptionParser::OnModality(const std::vector<Token>& tokens) {
    CQuestion& item = CurrentItem("modality");
    // A loop without count takes its iterations from modality lines. Otherwise only a question for
    // which EstAModalite() holds accepts modalities.
    const bool loopOverModalities = currentKind_ == ItemKind::Loop && item.type != 4;
    if (!loopOverModalities && !(currentKind_ == ItemKind::Question && item.EstAModalite()))
        Fail(StringTable::kFixtureSansModalites, {item.name});
    auto modality = std::make_unique<CModalite>(
        ToInt(Argument(tokens, 1, "le code de la modalité"), "le code de la modalité"));
    for (const auto& other : item.modalities)
        if (other->code == modality->code)
            Fail(StringTable::kFixtureModaliteRepetee, {std::to_string(modality->code), item.name});
    // value= must come directly after the code, as in modality 3 value=2.5 fr "Bien"; written
    // later, it would be read as a language and fail.
    std::size_t next = 2;
    if (next < tokens.size() && tokens[next].key == "value") {
        modality->value = ToDouble(tokens[next], "l'option value");
        ++next;
    }
    ReadCaptions(tokens, next, modality->shortCaptions);
    item.AddModalite(std::move(modality));
}

// Syntax: semiopen ID kind=K [modality=CODE] followed by captions. The key=value options stop at
// the first bare token, where the captions begin.
void DescriptionParser::OnSemiOpen(const std::vector<Token>& tokens) {
    CQuestion& item = CurrentItem("semiopen");
    if (currentKind_ != ItemKind::Question || !item.EstAModalite())
        Fail(StringTable::kFixtureSemiOuverteNonFermee, {item.name});
    CSemiOpen semiOpen;
    semiOpen.id = ToInt(Argument(tokens, 1, "l'identifiant de la réponse semi-ouverte"),
                        "l'identifiant de la réponse semi-ouverte");
    bool hasKind = false;
    bool hasModality = false;
    std::size_t next = 2;
    for (; next < tokens.size() && !tokens[next].key.empty(); ++next) {
        if (tokens[next].key == "kind") {
            const std::int32_t kind = ToInt(tokens[next], "l'option kind");
            if (kind < -32768 || kind > 32767)
                Fail(StringTable::kFixtureOptionHorsLimites, {"kind", "-32768", "32767"});
            semiOpen.kind = static_cast<std::int16_t>(kind);
            hasKind = true;
        } else if (tokens[next].key == "modality") {
            semiOpen.modalityCode = ToInt(tokens[next], "l'option modality");
            hasModality = true;
        } else {
            Fail(StringTable::kFixtureOptionInconnue, {tokens[next].key, "semiopen", "kind, modality"});
        }
    }
    if (!hasKind)
        Fail(StringTable::kFixtureArgumentManquant, {"semiopen", "kind=GENRE"});
    // Kind 1 must name a modality. Its existence is checked in Finish, since modality lines may
    // follow the semiopen line.
    if (semiOpen.kind == 1 && !hasModality)
        Fail(StringTable::kFixtureSemiOuverteSansModalite);
    // The question is recorded by name, which is enough because names are unique.
    if (semiOpen.kind == 1)
        semiOpenReferences_.push_back({line_, semiOpen.modalityCode, item.name});
    for (const CSemiOpen& other : item.semiOpens)
        if (other.id == semiOpen.id)
            Fail(StringTable::kFixtureCodeRepete, {std::to_string(semiOpen.id), "réponse semi-ouverte"});
    ReadCaptions(tokens, next, semiOpen.shortCaptions);
    item.semiOpens.push_back(std::move(semiOpen));
    item.semiOpen = true;
}

// Allowed only outside chapters and loops. Without loop= the table holds interviews, with
// loop=CODE it holds that loop's records, and each target may have only one table.
void DescriptionParser::OnRecords(const std::vector<Token>& tokens) {
    if (!blocks_.empty())
        Fail(StringTable::kFixtureRecordsDansBloc);
    FixtureDescription::Records records;
    records.line = line_;
    std::string fileName;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].key == "loop") {
            records.loopCode = ToInt(tokens[i], "l'option loop");
            loopReferences_.push_back({line_, *records.loopCode, "loop"});
        } else if (tokens[i].key.empty() && fileName.empty()) {
            fileName = tokens[i].value;
        } else {
            Fail(StringTable::kFixtureSyntaxeLigne, {"records", "records [loop=CODE] [\"FICHIER.csv\"]"});
        }
    }
    for (const auto& other : result_.records)
        if (other.loopCode == records.loopCode)
            Fail(records.loopCode ? FixtureMessage(StringTable::kFixtureRecordsBoucleRepetes,
                                                   {std::to_string(*records.loopCode)})
                                  : FixtureMessage(StringTable::kFixtureRecordsInterviewsRepetes));
    // An inline table is pushed now and filled at its "end" line, and the CSV text starts on the
    // next line.
    if (fileName.empty()) {
        inRecords_ = true;
        recordsText_.clear();
        recordsFirstLine_ = line_ + 1;
        result_.records.push_back(std::move(records));
        return;
    }
    // A relative name is resolved from the description's directory; an absolute one replaces the
    // base, as std::filesystem operator/ does.
    const std::filesystem::path path = baseDirectory_ / fileName;
    std::string reason;
    const std::optional<std::string> bytes = ReadWholeFile(path, reason);
    if (!bytes)
        Fail(StringTable::kFixtureFichierEnregistrementsIllisible, {path.string(), reason});
    // CSV errors in a separate file are reported against that file, not the description.
    records.table = CsvTable::Parse(TextOf(*bytes, path.string(), 1), path.string());
    result_.records.push_back(std::move(records));
}

// Runs the checks that need the whole text, in this order: open records block, open chapter or
// loop, semi-open modalities, loops without iterations, classes, loop codes, at least one
// question. It then sets the language and the version.
void DescriptionParser::Finish() {
    if (inRecords_)
        throw FixtureError(result_.file, recordsFirstLine_ - 1,
                           FixtureMessage(StringTable::kFixtureRecordsSansEnd));
    if (!blocks_.empty()) {
        // Only the innermost unclosed block is reported.
        const OpenBlock& open = blocks_.back();
        throw FixtureError(result_.file, open.line,
                           FixtureMessage(open.kind == ItemKind::Loop ? StringTable::kFixtureBoucleSansEnd
                                                                      : StringTable::kFixtureChapitreSansEnd,
                                          {open.name}));
    }
    CQuestionnaire& questionnaire = *result_.questionnaire;
    for (const PendingReference& reference : semiOpenReferences_) {
        const auto question = std::find_if(questionnaire.questions.begin(), questionnaire.questions.end(),
                                           [&](const auto& item) { return item->name == reference.what; });
        const bool known = question != questionnaire.questions.end() &&
                           std::any_of((*question)->modalities.begin(), (*question)->modalities.end(),
                                       [&](const auto& modality) { return modality->code == reference.code; });
        if (!known)
            throw FixtureError(result_.file, reference.line,
                               FixtureMessage(StringTable::kFixtureSemiOuverteModaliteInconnue,
                                              {reference.what, std::to_string(reference.code)}));
    }
    // line_ is moved to the loop's own line so that Fail reports where the loop was declared.
    for (const auto& question : questionnaire.questions) {
        if (question->kind == 2 && question->type != 4 && question->modalities.empty()) {
            line_ = names_[question->name];
            Fail(StringTable::kFixtureBoucleSansIterations, {question->name});
        }
    }
    for (const PendingReference& reference : classReferences_) {
        bool found = false;
        for (const CQuestionClass& questionClass : questionnaire.questionClasses)
            found = found || questionClass.code == reference.code;
        if (!found)
            throw FixtureError(
                result_.file, reference.line,
                FixtureMessage(StringTable::kFixtureClasseNonDeclaree, {std::to_string(reference.code)}));
    }
    // A code written in sharedlevel= or records loop= must belong to a loop: records loop=7, where
    // 7 is a question, fails.
    for (const PendingReference& reference : loopReferences_) {
        const auto known = codes_.find(reference.code);
        if (known == codes_.end() || known->second != ItemKind::Loop)
            throw FixtureError(result_.file, reference.line,
                               FixtureMessage(StringTable::kFixtureCodeNonBoucle,
                                              {reference.what, std::to_string(reference.code)}));
    }
    // A questionnaire without a question has nothing to analyse: the program would open it on an
    // empty tree.
    if (std::none_of(questionnaire.questions.begin(), questionnaire.questions.end(),
                     [](const auto& item) { return item->kind == 1; }))
        throw FixtureError(result_.file, 0, FixtureMessage(StringTable::kFixtureSansQuestion));
    // line_ is set to the questionnaire line so an unknown language is reported there. Without the
    // option, the first declared language is used, and with no languages the language is left
    // unchanged.
    if (!languageToken_.empty()) {
        line_ = languageLine_;
        Token token;
        token.value = languageToken_;
        questionnaire.language = LanguageOf(token);
    } else if (!questionnaire.languages.empty()) {
        questionnaire.language = questionnaire.languages.front().id;
    }
    // For example a file version of 403 gives major 4 and minor 3.
    questionnaire.majorVersion = result_.fileVersion / 100;
    questionnaire.minorVersion = result_.fileVersion % 100;
}

} // namespace qesbuild
