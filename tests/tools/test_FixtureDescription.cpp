/*
 * Tests of qesbuild's fixture reading: DescriptionParser turns a text description into a
 * FixtureDescription (questionnaire outline, captions, records), CsvTable splits record tables,
 * and WriteFixture writes the questionnaire file. Descriptions come either from a string through
 * ParseText, named "fixture.txt" so every message starts "fixture.txt:LINE:", or from files in a
 * TempFolder through ParseFile. Faults arrive as FixtureError with a file, a line and a French
 * sentence. Some come from parsing and others only from WriteFixture, once record cells go into
 * their fields, and the tests check that no target file is created or changed then.
 */
#include "ToolsTestSupport.h"
#include "tools/qesbuild/CsvTable.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/FixtureError.h"
#include "tools/qesbuild/QesWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace qesbuild;
using tools_test::ReadBytes;
using tools_test::TempFolder;
using tools_test::WriteText;

namespace {

const char* const kHeader = "questionnaire \"Q\" language=fr\n"
                            "language 1036 fr \"Français\"\n";

// Every message carries the name "fixture.txt". The base is handed to the parser unchanged;
// callers here leave it empty.
FixtureDescription ParseText(const std::string& text, const std::filesystem::path& base = {}) {
    return DescriptionParser::Parse(text, "fixture.txt", base);
}

} // namespace

// Chapters and loops are entries of the question list, in the order of their lines: top-level
// lines have depth 1, a chapter's members depth 2, and the loop's member depth 3.
TEST(DescriptionParser, OutlineDepthsKindsAndTypesFollowTheBlocks) {
    const FixtureDescription fixture = ParseText(std::string(kHeader) + "chapter 100 C\n"
                                                                        "  question 1 A closed\n"
                                                                        "  loop 500 L count=4\n"
                                                                        "    question 2 B date datekind=2\n"
                                                                        "  end\n"
                                                                        "end\n"
                                                                        "question 3 D discrete\n"
                                                                        "question 4 E interval\n");
    // Six entries: the chapter, question 1, the loop, question 2 inside it, and questions 3 and 4
    // after the 'end' lines.
    const auto& q = fixture.questionnaire->questions;
    ASSERT_EQ(q.size(), 6u);
    struct Expected {
        std::int32_t code;
        std::int16_t depth, kind, type;
    };
    // Read by the test as pairs: the chapter has kind 0, questions kind 1 and the loop kind 2;
    // closed gives type 1, date 3, discrete 6 and interval 7.
    const Expected expected[] = {{100, 1, 0, 1}, {1, 2, 1, 1}, {500, 2, 2, 4},
                                 {2, 3, 1, 3},   {3, 1, 1, 6}, {4, 1, 1, 7}};
    for (std::size_t i = 0; i < q.size(); ++i) {
        SCOPED_TRACE(q[i]->name);
        EXPECT_EQ(q[i]->code, expected[i].code);
        EXPECT_EQ(q[i]->depth, expected[i].depth);
        EXPECT_EQ(q[i]->kind, expected[i].kind);
        EXPECT_EQ(q[i]->type, expected[i].type);
    }
    // Options land on their entry: the loop's count=4 becomes answerCount and datekind=2 becomes
    // dateKind.
    EXPECT_EQ(q[2]->answerCount, 4);
    EXPECT_EQ(q[3]->dateKind, 2);
    EXPECT_EQ(fixture.questionnaire->language, 1036);
    // The header has no 'version' line, and the file version expected then is 404.
    EXPECT_EQ(fixture.fileVersion, 404);
}

// A '#' outside quotes starts a comment, but inside quotes it is text; runs of blanks separate
// fields.
TEST(DescriptionParser, QuotedTextsKeepEscapesBlanksAndHashes) {
    const FixtureDescription fixture =
        ParseText(std::string(kHeader) + "question 1 A open   # a comment\n"
                                         "  caption fr \"Say \\\"hi\\\" # not a comment\" \"two\\nlines\"\n");
    const CQuestion& question = *fixture.questionnaire->questions[0];
    // The first quoted text is the short caption and the second the long one, with \" and \n
    // turned into a quote and a line break.
    EXPECT_EQ(question.GetLocalisedShortCaption(1036), "Say \"hi\" # not a comment");
    EXPECT_EQ(question.GetLocalisedLongCaption(1036), "two\nlines");
}

// Cle1 is the key column, so cells[0] of each row is the key and cells[1], cells[2] follow the
// header's two question fields.
TEST(CsvTable, EmptyCellsAreAbsentAndQuotedCellsAreTexts) {
    const CsvTable table = CsvTable::Parse("Cle1,1;1,2;1\n"
                                           "1,\"a, \"\"b\"\"\nc\",\n"
                                           "\n"
                                           "2,\"\",x\n",
                                           "data.csv");
    ASSERT_EQ(table.rows().size(), 2u);
    // The quoted cell keeps its comma and line break, and a doubled quote becomes one quote.
    EXPECT_EQ(table.rows()[0].cells[1], std::optional<std::string>("a, \"b\"\nc"));
    // An unquoted empty cell is absent (nullopt), while the quoted "" of the second row is an
    // empty text.
    EXPECT_EQ(table.rows()[0].cells[2], std::nullopt);
    EXPECT_EQ(table.rows()[1].line, 5); // the quoted line break counts, the blank line is skipped
    EXPECT_EQ(table.rows()[1].cells[1], std::optional<std::string>(""));
}

// Each bad description names its line and writes nothing: no file where there was none, and an
// existing target keeps its bytes.
TEST(DescriptionParser, FaultsNameTheirLineAndWriteNoFile) {
    struct Case {
        const char* name;
        std::string description;
        // The line the error must name, counted from the header's two lines.
        int line;
        const char* message;
    };
    const std::string q1 = "question 1 A closed\n  modality 1 fr \"a\"\n";
    // Cell faults (numbers, keys, duplicates) may only be raised by WriteFixture, so each case
    // runs both calls inside the same try.
    const Case cases[] = {
        {"unknown keyword", std::string(kHeader) + "questoin 1 A closed\n", 3,
         "le mot-clé 'questoin' n'existe pas"},
        {"duplicate question code", std::string(kHeader) + q1 + "question 1 B open\n", 5,
         "le code 1 est déjà donné"},
        {"duplicate modality code", std::string(kHeader) + q1 + "  modality 1 fr \"b\"\n", 5,
         "le code de modalité 1 est déjà donné"},
        {"unknown option", std::string(kHeader) + "question 1 A closed colour=red\n", 3,
         "l'option 'colour' n'existe pas"},
        {"unknown language", std::string(kHeader) + q1 + "  caption xx \"A\"\n", 5,
         "la langue 'xx' n'est pas déclarée"},
        {"loop left open", std::string(kHeader) + "loop 5 L count=2\nquestion 1 A open\n", 3,
         "n'a pas de ligne 'end'"},
        {"modality of an open question", std::string(kHeader) + "question 1 A open\n  modality 1 fr \"a\"\n",
         4, "ne prend pas de modalités"},
        {"unterminated quote", std::string(kHeader) + "question 1 A open\n  caption fr \"A\n", 4,
         "n'est pas fermé"},
        {"column naming no question", std::string(kHeader) + q1 + "records\nCle1,1;1,9;1\n1,1,2\nend\n", 6,
         "ne nomme aucune question"},
        {"non-number in a numeric column",
         std::string(kHeader) + "question 2 N numeric\nrecords\nCle1,2;1\n1,3.5\n2,abc\nend\n", 7,
         "'abc' n'est pas un nombre"},
        {"NaN in a numeric column",
         std::string(kHeader) + "question 2 N numeric\nrecords\nCle1,2;1\n1,3.5\n2,nan\nend\n", 7,
         "'nan' n'est pas un nombre"},
        {"an overflow in a numeric column",
         std::string(kHeader) + "question 2 N numeric\nrecords\nCle1,2;1\n1,3.5\n2,1e999\nend\n", 7,
         "'1e999' n'est pas un nombre"},
        {"non-number in a closed column", std::string(kHeader) + q1 + "records\nCle1,1;1\n1,1.5\nend\n", 7,
         "n'est pas un nombre entier"},
        {"missing key", std::string(kHeader) + q1 + "records\n1;1\n1\nend\n", 6,
         "le champ de clé 'Cle1' manque"},
        {"key given twice", std::string(kHeader) + q1 + "records\nCle1,1;1\n1,1\n1,1\nend\n", 8,
         "un enregistrement de mêmes clés est déjà donné plus haut"},
        {"records of a loop without level",
         std::string(kHeader) +
             "loop 5 L count=2 nolevel\nquestion 1 A open\nend\nrecords loop=5\nCle1,Cle2\nend\n",
         7, "n'a pas de niveau à elle"},
    };
    // An existing target holding known bytes, to prove that a refused write leaves it untouched.
    TempFolder folder;
    const std::filesystem::path existing = folder.path() / "existing.qes";
    WriteText(existing, "previous content");
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case is tried once against a target that does not exist and once against the
        // existing one.
        for (const std::filesystem::path& target : {folder.path() / "new.qes", existing}) {
            try {
                FixtureDescription fixture = ParseText(test.description);
                WriteFixture(fixture, target);
                // Reached only when neither parsing nor writing threw.
                ADD_FAILURE() << "no error";
            } catch (const FixtureError& error) {
                EXPECT_EQ(error.line(), test.line) << error.what();
                EXPECT_NE(std::string(error.what()).find(test.message), std::string::npos) << error.what();
                // The message must begin with the description's name and the line,
                // "fixture.txt:N:".
                EXPECT_NE(std::string(error.what()).find("fixture.txt:" + std::to_string(test.line) + ":"),
                          std::string::npos)
                    << error.what();
            }
        }
        // Checked after every case: no new file appeared and the old one kept its bytes.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "new.qes"));
        EXPECT_EQ(ReadBytes(existing), "previous content");
        // The folder holds only existing.qes, so a write that failed midway left no temporary file
        // behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
            << "a temporary file left";
    }
}

// The description names data.csv without a folder; it is found beside fixture.txt, and its own
// faults name data.csv, not the description.
TEST(DescriptionParser, RecordFilesAreReadBesideTheDescriptionAndFaultsNameThem) {
    TempFolder folder;
    WriteText(folder.path() / "fixture.txt",
              std::string(kHeader) + "question 2 N numeric\nrecords \"data.csv\"\n");
    WriteText(folder.path() / "data.csv", "Cle1,2;1\n1,4\n2,x\n");
    FixtureDescription fixture = DescriptionParser::ParseFile(folder.path() / "fixture.txt");
    // Parsing succeeds: the bad cell is only found when WriteFixture writes the records.
    ASSERT_EQ(fixture.records.size(), 1u);
    try {
        WriteFixture(fixture, folder.path() / "out.qes");
        ADD_FAILURE() << "no error";
    } catch (const FixtureError& error) {
        EXPECT_EQ(error.file(), (folder.path() / "data.csv").string());
        EXPECT_EQ(error.line(), 3);
    }
    // The failed write created no out.qes.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out.qes"));

    // A file that is missing or not a plain file (a folder, a device) cannot be read.
    std::filesystem::create_directories(folder.path() / "folder.csv");
    for (const char* name : {"missing.csv", "folder.csv", "/dev/zero"}) {
        SCOPED_TRACE(name);
        WriteText(folder.path() / "fixture.txt", std::string(kHeader) + "records \"" + name + "\"\n");
        try {
            DescriptionParser::ParseFile(folder.path() / "fixture.txt");
            ADD_FAILURE() << "no error";
        } catch (const FixtureError& error) {
            EXPECT_EQ(error.line(), 3);
            EXPECT_NE(std::string(error.what()).find(std::string("le fichier d'enregistrements")),
                      std::string::npos);
            EXPECT_NE(std::string(error.what()).find(std::string("ne peut pas être lu : ")),
                      std::string::npos);
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos);
        }
    }
    try {
        DescriptionParser::ParseFile(folder.path() / "folder.csv");
        ADD_FAILURE() << "no error";
    } catch (const FixtureError& error) {
        EXPECT_EQ(error.line(), 0);
        EXPECT_NE(std::string(error.what()).find("la description ne peut pas être lue : "),
                  std::string::npos);
    }
}

// What qesbuild says of a faulty description, in full: the file, the line and a French sentence.
TEST(DescriptionParser, EachFaultIsSaidInAFrenchSentence) {
    // The whole message is compared, so any change of wording, punctuation or line fails here.
    const struct {
        std::string lines; // after the questionnaire and language lines
        std::string said;  // after "fixture.txt:"
    } cases[] = {
        {"questoin 1 A closed\n",
         "3: le mot-clé 'questoin' n'existe pas (mots-clés : questionnaire, language, class, version, "
         "interviewer, "
         "chapter, question, loop, end, caption, long, modality, semiopen, records)."},
        {"question 1 A open\n  caption fr \"Avis\n", "4: le texte entre guillemets n'est pas fermé."},
        {"question 1 A open\n  caption fr \"A\\q\"\n",
         "4: l'échappement '\\q' n'existe pas dans un texte entre guillemets (\\\", \\\\, \\n, \\t)."},
        {"question 1 A weird\n", "3: le type de question 'weird' n'existe pas (types : closed, date, open, "
                                 "numeric, discrete, interval)."},
        {"question 1 A closed colour=red\n",
         "3: l'option 'colour' n'existe pas pour la ligne 'question' (options : answers, multiple, noanswer, "
         "ranking, "
         "min, max, datekind, semiopen, class, classattribute, typeflag, notinuse, notinanalysis)."},
        {"chapter 1 C count=2\nend\n", "3: l'option 'count' ne s'applique pas à un chapitre."},
        {"question 1 A closed answers\n", "3: l'option 'answers' attend une valeur (answers=...)."},
        {"question 1 A closed answers=0\n", "3: l'option 'answers' attend un nombre entier de 1 à 32767."},
        {"question 1 A closed answers=deux\n", "3: 'deux' n'est pas un nombre entier (l'option answers)."},
        {"question 1 A numeric min=bas\n", "3: 'bas' n'est pas un nombre (l'option min)."},
        {"class\n", "3: la ligne 'class' attend le code de la classe."},
        {"question 1 A open\nquestion 2 A open\n", "4: le nom 'A' est déjà donné à la ligne 3."},
        {"end\n", "3: 'end' ne ferme ni chapitre ni boucle."},
        {"caption fr \"A\"\n",
         "3: la ligne 'caption' suit celle de sa question, de son chapitre ou de sa boucle."},
        {"question 1 A open\n  caption fr A\n",
         "4: la ligne 'caption' s'écrit : caption LANGUE \"COURT\" [\"LONG\"]."},
        {"question 1 A open\n  caption xx \"A\"\n",
         "4: la langue 'xx' n'est pas déclarée (déclarez-la d'abord par une ligne 'language')."},
        {"question 1 A open\n  modality 1 fr \"a\"\n", "4: 'A' ne prend pas de modalités."},
        {"loop 5 L\nend\n", "3: la boucle 'L' attend count=N ou des lignes 'modality'."},
        {"chapter 1 C\n", "3: le chapitre 'C' n'a pas de ligne 'end'."},
        {"records\nCle1\n", "3: les enregistrements n'ont pas de ligne 'end' qui les ferme."},
        {"question 1 A closed class=4\n", "3: la classe 4 n'est pas déclarée."},
        {"records\nCle1,Cle1\nend\n", "4: le champ 'Cle1' est nommé deux fois dans la ligne d'en-tête."},
        {"records\nCle1\n1,2\nend\n", "5: 2 cellule(s) alors que l'en-tête nomme 1 champ(s)."},
        // A semi-open answer belongs to a modality its question has, even one given below it.
        {"question 1 A closed\n  modality 1 fr \"a\"\n  semiopen 11 kind=1 modality=3 fr \"x\"\n"
         "  modality 2 fr \"b\"\n",
         "5: la question 'A' n'a pas de modalité 3 à laquelle la réponse semi-ouverte appartiendrait."},
        // Nothing to analyse: the program would open an empty tree.
        {"", " la description ne déclare aucune question : le questionnaire serait vide."},
        {"chapter 1 C\nend\n", " la description ne déclare aucune question : le questionnaire serait vide."},
    };
    // Every case must be refused by parsing alone; a case that parses is a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        try {
            ParseText(std::string(kHeader) + c.lines);
            ADD_FAILURE() << "no error";
        } catch (const FixtureError& error) {
            EXPECT_EQ(std::string(error.what()), "fixture.txt:" + c.said);
        }
    }
}

// The same of a record's cells, once they are written into their fields.
TEST(DescriptionParser, EachFaultOfARecordIsSaidInAFrenchSentence) {
    const std::string questions = "question 1 A closed\n  modality 1 fr \"a\"\nquestion 2 D date\n";
    const struct {
        std::string records;
        std::string said;
    } cases[] = {
        {"Cle1,1;1\n1,1.5\n", "5: champ '1;1' : '1.5' n'est pas un nombre entier."},
        {"Cle1,2;1\n1,2024-02-30\n",
         "5: champ '2;1' : '2024-02-30' n'est pas une date (AAAA-MM-JJ[ HH:MM[:SS]] ou un nombre de jours)."},
        {"Cle1,Completed\n1,oui\n",
         "5: champ 'Completed' : 'oui' n'est pas un booléen (true, false, 1 ou 0)."},
        {"Cle1,9;1\n1,1\n", "4: le champ '9;1' ne nomme aucune question (aucune question n'a le code 9)."},
        {"Cle1,1;2\n1,1\n", "4: champ '1;2' : les ordres de la question A vont de 0 à 1."},
        {"Cle1,X\n1,1\n", "4: le champ 'X' n'est ni une clé, ni un champ d'interview de ce niveau, ni un "
                          "champ de réponse code;ordre."},
        {"1;1\n1\n", "4: le champ de clé 'Cle1' manque."},
        {"Cle1,1;1\n1,1\n1,1\n", "6: un enregistrement de mêmes clés est déjà donné plus haut."},
        // Codes the program would read as absent answers, with a warning at each run: one no
        // modality has, and the non-response of a question without the non-response flag.
        {"Cle1,1;1\n1,1\n2,7\n", "6: champ '1;1' : le code 7 ne désigne aucune réponse de la question A (ses "
                                  "modalités, -2, -1 avec noanswer, -ID de ses réponses semi-ouvertes)."},
        {"Cle1,1;1\n1,-1\n", "5: champ '1;1' : le code -1 ne désigne aucune réponse de la question A (ses "
                             "modalités, -2, -1 avec noanswer, -ID de ses réponses semi-ouvertes)."},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        try {
            FixtureDescription fixture =
                ParseText(std::string(kHeader) + "records\n" + c.records + "end\n" + questions);
            WriteFixture(fixture, folder.path() / "sortie.qes");
            ADD_FAILURE() << "no error";
        } catch (const FixtureError& error) {
            EXPECT_EQ(std::string(error.what()), "fixture.txt:" + c.said);
        }
    }
}

// A description and its record files as editors save them: UTF-8 with or without its mark, or
// Windows-1252, read as UTF-8; UTF-16 and NUL bytes refused with the file and a French sentence.
TEST(DescriptionParser, DescriptionsAndRecordFilesAreReadWhateverTheirEncoding) {
    TempFolder folder;
    // Writes both files, then parses the description, which reads data.csv beside it.
    const auto parsed = [&](const std::string& description, const std::string& records) {
        WriteText(folder.path() / "fixture.txt", description);
        WriteText(folder.path() / "data.csv", records);
        return DescriptionParser::ParseFile(folder.path() / "fixture.txt");
    };
    const std::string utf8 =
        std::string(kHeader) + "question 1 A open\n  caption fr \"Été\"\nrecords \"data.csv\"\n";
    // The same description as utf8 in Windows-1252 bytes; the test expects the caption to come
    // back as UTF-8 "Été".
    const std::string windows1252 = "questionnaire \"Q\" language=fr\nlanguage 1036 fr \"Fran\xE7"
                                    "ais\"\n"
                                    "question 1 A open\n  caption fr \"\xC9t\xE9\"\nrecords \"data.csv\"\n";
    const struct {
        const char* what;
        std::string description;
        std::string records;
    } cases[] = {
        {"UTF-8", utf8, "Cle1,1;1\n1,Noël\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8,
         "\xEF\xBB\xBF"
         "Cle1,1;1\n1,Noël\n"},
        {"Windows-1252", windows1252, "Cle1,1;1\n1,No\xEBl\n"},
    };
    // All three encodings must give the same UTF-8 caption and cell.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FixtureDescription fixture = parsed(c.description, c.records);
        ASSERT_EQ(fixture.questionnaire->questions.size(), 1u);
        EXPECT_EQ(fixture.questionnaire->questions[0]->GetLocalisedShortCaption(1036), "Été");
        ASSERT_EQ(fixture.records.size(), 1u);
        // The key's name is "Cle1" without the mark, so the mark is not glued to the first header
        // field.
        EXPECT_EQ(fixture.records[0].table.header()[0], "Cle1");
        EXPECT_EQ(fixture.records[0].table.rows()[0].cells[1], std::optional<std::string>("Noël"));
    }

    // Sentence shared by both UTF-16 refusals, which name the file but no line.
    const std::string utf16 =
        "le fichier est écrit dans un autre encodage (UTF-16 ?) ; enregistrez-le en UTF-8 ou en "
        "Windows-1252.";
    // ParseFile reports the full paths, so expected messages start with them instead of
    // "fixture.txt".
    const std::string description = (folder.path() / "fixture.txt").string();
    const std::string records = (folder.path() / "data.csv").string();
    // The texts with NULs are built with explicit lengths, so the bytes after each NUL are kept.
    const struct {
        const char* what;
        std::string description;
        std::string records;
        std::string said;
    } refused[] = {
        {"a description in UTF-16", std::string("\xFF\xFEq\0u\0", 6), "", description + ": " + utf16},
        {"records in UTF-16", utf8, std::string("C\0l\0e\0", 6), records + ": " + utf16},
        {"a NUL in the description", utf8 + std::string("question 2 B\0 open\n", 19), "",
         description + ":6: la ligne contient un octet nul, qui n'a pas sa place dans un texte."},
        {"a NUL in the records", utf8, std::string("Cle1,1;1\n1,a\0b\n", 15),
         records + ":2: la ligne contient un octet nul, qui n'a pas sa place dans un texte."},
    };
    // Each refusal must match its expected message exactly, path included.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        try {
            parsed(c.description, c.records);
            ADD_FAILURE() << "no error";
        } catch (const FixtureError& error) {
            EXPECT_EQ(std::string(error.what()), c.said);
        }
    }
}
