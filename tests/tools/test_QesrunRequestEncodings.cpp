// A request file as editors save it: UTF-8 with or without a byte-order mark, or Windows-1252,
// reads as the same request, its words in UTF-8 on the output and in the messages; UTF-16 and a
// NUL byte are refused with a French sentence, never with raw bytes cut at the first NUL.
#include "ToolsTestSupport.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesrun/Command.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace std::string_literals;
using qesrun::Command;
using tools_test::Outcome;
using tools_test::TempFolder;

constexpr const char* kSurvey = R"(questionnaire "Petite enquête" language=fr
language 1036 fr "Français"
question 1 SATISF closed
  caption fr "Satisfaction"
  modality 1 fr "Satisfait"
  modality 2 fr "Insatisfait"
records
Cle1,1;1
1,1
2,2
3,1
end
)";

// UTF-16 of an ASCII text, in either byte order, with or without its byte-order mark.
std::string Utf16(const std::string& ascii, bool bigEndian, bool mark) {
    std::string bytes =
        mark ? (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : std::string();
    for (char c : ascii) {
        bytes += bigEndian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    }
    return bytes;
}

class QesrunRequestEncodings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = std::make_unique<TempFolder>();
        qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::Parse(kSurvey, "enquete.txt", {});
        qesbuild::WriteFixture(fixture, folder->Sub("enquete.qes"));
    }
    static void TearDownTestSuite() { folder.reset(); }

    static Outcome Run(const std::string& name, const std::string& bytes) {
        const std::string request = folder->Sub(name);
        tools_test::WriteText(request, bytes);
        return tools_test::RunTool(&Command::Run, {folder->Sub("enquete.qes"), request});
    }

    static std::unique_ptr<TempFolder> folder;
};

std::unique_ptr<TempFolder> QesrunRequestEncodings::folder;

TEST_F(QesrunRequestEncodings, UnicodeWithOrWithoutItsMarkAndWindows1252ReadAsOneRequest) {
    const Outcome utf8 = Run("utf8.req", "type tri-simple\nlignes SATISF\ntitre Été à Noël\n");
    ASSERT_EQ(utf8.exitCode, Command::kTablesPrinted) << utf8.err;
    ASSERT_EQ(utf8.out.substr(0, utf8.out.find('\n')), "Été à Noël");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8-mark.req", "\xEF\xBB\xBFtype tri-simple\nlignes SATISF\ntitre Été à Noël\n"},
        {"windows-1252.req", "type tri-simple\nlignes SATISF\ntitre \xC9t\xE9 \xE0 No\xEBl\n"},
        {"windows-1252-crlf.req", "type tri-simple\r\nlignes SATISF\r\ntitre \xC9t\xE9 \xE0 No\xEBl\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Run(c.name, c.bytes);
        EXPECT_EQ(run.exitCode, Command::kTablesPrinted) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, utf8.out);
    }
    // A word of a Windows-1252 request is named in UTF-8 when it is refused.
    const Outcome refused = Run("cle.req", "type tri-simple\nlignes SATISF\nd\xE9j\xE0 1\n");
    EXPECT_EQ(refused.exitCode, Command::kRefused);
    EXPECT_EQ(refused.err.rfind("qesrun: Requête '" + folder->Sub("cle.req") +
                                    "', ligne 3 : la clé 'déjà' n'existe pas",
                                0),
              0u)
        << refused.err;
}

TEST_F(QesrunRequestEncodings, Utf16AndNulBytesAreRefusedWithASentence) {
    const std::string text = "type tri-simple\nlignes SATISF\n";
    const std::string utf16 =
        "le fichier est écrit dans un autre encodage (UTF-16 ?) ; enregistrez-le en UTF-8 ou en "
        "Windows-1252.\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string error; // after "qesrun: Requête 'FILE'"
    } cases[] = {
        {"utf16le-mark.req", Utf16(text, false, true), " : " + utf16},
        {"utf16be-mark.req", Utf16(text, true, true), " : " + utf16},
        {"utf16le.req", Utf16(text, false, false), " : " + utf16},
        {"utf16be.req", Utf16(text, true, false), " : " + utf16},
        {"nul.req", "type tri-simple\nlignes SAT\0ISF\n"s,
         ", ligne 2 : la ligne contient un octet nul, qui n'a pas sa place dans un texte.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Run(c.name, c.bytes);
        EXPECT_EQ(run.exitCode, Command::kRefused);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "qesrun: Requête '" + folder->Sub(c.name) + "'" + c.error);
    }
}

// The request's own words are quoted back readable: a byte-order mark left in mid-text (two
// requests put end to end) is shown by its code rather than as nothing, and a name pasted a
// million times over is cut after its first hundred characters. The lists the program offers
// stay whole.
TEST_F(QesrunRequestEncodings, RefusedWordsAreQuotedBackReadable) {
    const Outcome mark = Run("deux.req", "type tri-simple\nlignes SATISF\n\xEF\xBB\xBFtitre Deux\n");
    EXPECT_EQ(mark.exitCode, Command::kRefused);
    EXPECT_EQ(mark.err, "qesrun: Requête '" + folder->Sub("deux.req") +
                            "', ligne 3 : la clé '<U+FEFF>titre' n'existe pas (clés : type, lignes, colonnes, calculs, "
                            "calculs-colonnes, titre, champ, niveau, redressement, fusion, options, style, "
                            "frequence-minimum, mots-outils, tri).\n");
    const Outcome cut = Run("long.req", "type tri-simple\nlignes " + std::string(1'000'000, 'A') + "\n");
    EXPECT_EQ(cut.exitCode, Command::kRefused);
    EXPECT_EQ(cut.err, "qesrun: Requête '" + folder->Sub("long.req") + "', ligne 2 : la question '" +
                           std::string(100, 'A') + "\u2026' n'existe pas.\n");
}

} // namespace
