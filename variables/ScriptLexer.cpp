/*
 * Cuts a script's text in one pass into tokens and coloured spans, moving a byte offset and a
 * character count together so that places are counted in characters. In compile mode the tokens
 * are stored, each question reference is attached to the survey's question, and the first fault
 * stops the pass. In any other mode only spans are produced, and a fault is coloured and skipped
 * so the rest of the text is still coloured. In both modes the first fault is the one recorded,
 * with its 1-based character position and length.
 */
#include "variables/ScriptLexer.h"

#include "app/Enquete.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "formula/FormulaText.h"
#include "platform/questionnaire/StaticTools.h"
#include "platform/questionnaire/TextEncoding.h"
#include "variables/ScriptKeywords.h"

#include <optional>
#include <string>

namespace ScriptLexer {

// Numbers, keywords (logical words, functions and the Si branch words) and question references
// each take their own colour; operators, parentheses and every other kind are drawn in the normal
// colour.
std::uint32_t CouleurDe(std::uint16_t kind) {
    switch (kind) {
    case CElementCompile::kNombre:
        return kCouleurNombre;
    case CElementCompile::kLogique:
    case CElementCompile::kFonction:
    case CElementCompile::kSi:
    case CElementCompile::kAlors:
    case CElementCompile::kSinon:
    case CElementCompile::kSinonSi:
    case CElementCompile::kFinSi:
        return kCouleurMotCle;
    case CElementCompile::kQuestionNumerique:
    case CElementCompile::kQuestionFermee:
    case CElementCompile::kQuestionFermeeMultiple:
        return kCouleurQuestion;
    default:
        return kCouleurNormale;
    }
}

} // namespace ScriptLexer

namespace {

using E = CElementCompile;

bool EstChiffre(char c) { return c >= '0' && c <= '9'; }
bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes of the character at `at`, as the formula language counts characters (a malformed
// sequence too): the places of tokens and faults must count the same characters as the text's
// length does.
std::size_t OctetsDuCaractere(std::string_view text, std::size_t at) {
    std::size_t next = at;
    // DecodeUtf8 moves `next` past one character, so the difference is that character's byte
    // count.
    TextEncoding::DecodeUtf8(text, next);
    return next - at;
}

// One pass over the text: `m_byte` and `m_character` walk together.
class Cutter {
public:
    // Only kCompiler turns on m_compile; every other mode produces spans alone.
    Cutter(std::string_view text, int mode, const CEnquete& survey, ScriptLexing& out)
        : m_text(text), m_compile(mode == ScriptLexer::kCompiler), m_survey(survey), m_out(out) {}

    bool Run() {
        // In compile mode the first fault ends the pass; otherwise the pass goes on, and the
        // result still reports whether any fault was met.
        while (m_byte < m_text.size()) {
            if (!Step() && m_compile)
                return false;
        }
        return !m_failed;
    }

private:
    // Cuts what begins at the current place; false on a fault (the place has then moved past it).
    bool Step() {
        const char c = m_text[m_byte];
        // The end of the text reads as '\0', so the two-character operators below need no bounds
        // check of their own.
        const char next = m_byte + 1 < m_text.size() ? m_text[m_byte + 1] : '\0';
        if (EstBlanc(c)) {
            Advance(1, 1);
            return true;
        }
        switch (c) {
        case '(':
            return Token(E::kParentheseOuvrante, 0.0, 1);
        case ')':
            return Token(E::kParentheseFermante, 0.0, 1);
        case '*':
            return Token(E::kArithmetique, E::kFois, 1);
        case '+':
            return Token(E::kArithmetique, E::kPlus, 1);
        case '/':
            return Token(E::kArithmetique, E::kDivise, 1);
        case '=':
            return Token(E::kComparateur, E::kEgal, 1);
        // Two-character comparators are tried before the one-character one: '<=' and '<>' come
        // before '<'.
        case '<':
            if (next == '=')
                return Token(E::kComparateur, E::kInferieurEgal, 2);
            if (next == '>')
                return Token(E::kComparateur, E::kDifferent, 2);
            return Token(E::kComparateur, E::kInferieur, 1);
        case '>':
            if (next == '=')
                return Token(E::kComparateur, E::kSuperieurEgal, 2);
            return Token(E::kComparateur, E::kSuperieur, 1);
        case '-':
            // A minus directly before a digit starts a signed number, so '-3' becomes one number
            // token; otherwise the minus is the subtraction operator.
            if (EstChiffre(next))
                return Number();
            return Token(E::kArithmetique, E::kMoins, 1);
        case '?':
            return Reference();
        default:
            // A number may begin with a digit, a point or a comma; anything else is tried as a
            // keyword.
            if (EstChiffre(c) || c == '.' || c == ',')
                return Number();
            return Word();
        }
    }

    bool Number() {
        // Takes the longest run of digits, points and commas after the first character, which may
        // be '-', and lets EstDouble decide whether the run is a number; an invalid run is one
        // fault spanning all of it. The run is ASCII, so its bytes and characters count the same.
        std::size_t end = m_byte + 1;
        while (end < m_text.size() && (EstChiffre(m_text[end]) || m_text[end] == '.' || m_text[end] == ','))
            ++end;
        const std::string_view digits = m_text.substr(m_byte, end - m_byte);
        const auto length = static_cast<std::int32_t>(digits.size());
        double number = 0.0;
        if (!CStaticTools::EstDouble(digits, number))
            return Fault(Message(StringTable::kScriptValeurNumeriqueInvalide), digits.size(), length);
        return Token(E::kNombre, number, digits.size(), length);
    }

    bool Reference() {
        if (m_byte + 1 >= m_text.size() || m_text[m_byte + 1] != '?')
            return Fault(Message(StringTable::kScriptCaractereInattendu), 1, 1);
        const std::size_t nameStart = m_byte + 2;
        std::size_t close = m_text.find("??", nameStart);
        if (close == std::string_view::npos)
            return Fault(Message(StringTable::kScriptManqueFinQuestion), 2, 2);
        if (close + 2 < m_text.size() && m_text[close + 2] == '?')
            ++close;
        const std::string name(m_text.substr(nameStart, close - nameStart));
        // The four delimiting '?' are added to the name's length in bytes and in characters
        // separately, since the name may hold multi-byte characters.
        const std::size_t bytes = name.size() + 4;
        const std::int32_t characters = static_cast<std::int32_t>(FormulaText::CharacterCount(name)) + 4;
        CQuestionEtendue* question = m_survey.TrouverQuestionParNom(name);
        if (question == nullptr)
            return Fault(Message(StringTable::kScriptQuestionInexistante, {name}), bytes, characters);
        const std::optional<std::uint16_t> kind = ReferenceKind(*question);
        if (!kind)
            return Fault(Message(StringTable::kScriptQuestionInutilisable, {name}), bytes, characters);
        const bool cut = Token(*kind, 0.0, bytes, characters);
        // Only compile mode emits a token, so only then is the question attached to the last
        // token.
        if (m_compile)
            m_out.tokens.back().question = question;
        return cut;
    }

    // A question with modalities is read as its modalities' positions before it is taken for a
    // number: the interval and discrete recodes of a numeric question (and questions of those
    // types) count as numeric too, yet their answers are modalities, as formulas read them. None
    // for a question a script cannot read.
    static std::optional<std::uint16_t> ReferenceKind(const CQuestionEtendue& question) {
        if (question.EstFermee()) {
            // A closed question that takes multiple answers or has more than one answer slot is
            // read as a list.
            const bool several = question.multipleAnswers || question.answerCount > 1;
            return several ? E::kQuestionFermeeMultiple : E::kQuestionFermee;
        }
        if (question.EstNumerique())
            return E::kQuestionNumerique;
        return std::nullopt;
    }

    bool Word() {
        // Keywords are matched at the start of the remaining text. An unknown character is a fault
        // one character long but as many bytes as its encoding takes, so both counts stay aligned.
        const ScriptKeyword* word = ScriptKeywords::TrouverEnDebut(m_text.substr(m_byte));
        if (word == nullptr)
            return Fault(Message(StringTable::kScriptCaractereInattendu), OctetsDuCaractere(m_text, m_byte), 1);
        return Token(word->kind, word->value, word->text.size());
    }

    // A token of ASCII characters only.
    bool Token(std::uint16_t kind, double value, std::size_t bytes) {
        return Token(kind, value, bytes, static_cast<std::int32_t>(bytes));
    }

    // Every token gets a coloured span; only compile mode stores the token itself, with its place
    // and length in characters.
    bool Token(std::uint16_t kind, double value, std::size_t bytes, std::int32_t characters) {
        if (m_compile)
            m_out.tokens.emplace_back(kind, value, m_character, characters);
        m_out.spans.push_back({m_character, characters, ScriptLexer::CouleurDe(kind)});
        Advance(bytes, characters);
        return true;
    }

    bool Fault(Message message, std::size_t bytes, std::int32_t characters) {
        m_out.spans.push_back({m_character, characters, ScriptLexer::kCouleurErreur});
        // Only the first fault is recorded, at a 1-based character position; later faults only
        // colour their spans.
        if (!m_failed) {
            m_failed = true;
            m_out.error.message = std::move(message);
            m_out.error.position = m_character + 1;
            m_out.error.length = characters;
        }
        Advance(bytes, characters);
        return false;
    }

    void Advance(std::size_t bytes, std::int32_t characters) {
        m_byte += bytes;
        m_character += characters;
    }

    std::string_view m_text;
    bool m_compile;
    const CEnquete& m_survey;
    ScriptLexing& m_out;
    std::size_t m_byte = 0;
    std::int32_t m_character = 0;
    bool m_failed = false;
};

} // namespace

bool LexerScript(std::string_view text, int mode, const CEnquete& survey, ScriptLexing& out) {
    // An empty script is refused before any pass, with position and length 0; no span is produced.
    if (text.empty()) {
        out.error.message = Message(StringTable::kScriptExpressionVide);
        out.error.position = 0;
        out.error.length = 0;
        return false;
    }
    return Cutter(text, mode, survey, out).Run();
}
