// The three tools on copies of the demo damaged behind the program's back: a table without the
// index it is read by, and a question counting more answers than its response table has fields.
// What the database layer finds is told in French, naming what it did not find, in whole
// sentences.
#include "ToolsTestSupport.h"
#include "support/ExecuteSql.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesformula/Command.h"
#include "tools/qesrun/Command.h"
#include "tools/statrun/StatisticsCommand.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tools_test::Outcome;
using tools_test::TempFolder;
using Tool = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct Damage {
    const char* what;
    const char* sql;
    const char* said;
};

const Damage kDamages[] = {
    // The definitions SQLite reads first: their damage is told by the item damaged.
    {"a damaged index definition",
     "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX \"Interviewer.PrimaryKey\" "
     "ON \"Interviewer\" (' WHERE name = 'Interviewer.PrimaryKey'",
     "la structure du fichier est endommagée : la définition de « Interviewer.PrimaryKey » est illisible"},
    {"a damaged table definition",
     "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE \"Interviewer\" (\"\" (' "
     "WHERE name = 'Interviewer'",
     "la structure du fichier est endommagée : la définition de « Interviewer » est illisible"},
    {"the modalities without their index", "DROP INDEX \"Modalite.PrimaryKey\"",
     "l'index « PrimaryKey » n'existe pas dans la table « Modalite »"},
    {"the interviews' table without its index", "DROP INDEX \"VEL Reponse1.PrimaryKey\"",
     "l'index « PrimaryKey » n'existe pas dans la table « VEL Reponse1 »"},
    // SATISF (code 10) has one answer field, "10;1": the question is named, and what to do.
    {"more answers than fields", "UPDATE Question SET AnswerCount = 30000 WHERE Name = 'SATISF'",
     "La question 'SATISF' compte 30000 réponses, mais la table « VEL Reponse1 » n'a pas de champ pour sa "
     "réponse 2 (« 10;2 ») : ses réponses ne peuvent pas être lues. Le questionnaire est endommagé : "
     "ouvrez-en une copie intacte."},
};

// A sentence that goes on after a full stop starts as a sentence does.
bool LowerCaseAfterAFullStop(const std::string& text) {
    for (std::size_t at = text.find(". "); at != std::string::npos; at = text.find(". ", at + 1))
        if (at + 2 < text.size() && std::islower(static_cast<unsigned char>(text[at + 2])))
            return true;
    return false;
}

// The English words the database layer used to give.
const char* const kEnglish[] = {"no index named", "no field named", "in table", "malformed", "syntax error",
                                "incomplete input"};

TEST(ToolsDamagedDatabaseTexts, EveryToolSaysWhatTheDatabaseLacksInFrench) {
    TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path(), qesbuild::DemoSurvey::kSeed, 40);
    const std::string request = folder.Sub("satisf.req");
    tools_test::WriteText(request, "type tri-simple\nlignes SATISF\n");
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        const std::string copy = folder.Sub("damaged.qes");
        std::filesystem::copy_file(folder.path() / "demo.qes", copy, std::filesystem::copy_options::overwrite_existing);
        test_support::ExecuteSql(copy, damage.sql);
        const struct {
            const char* name;
            Tool run;
            std::vector<std::string> arguments;
        } tools[] = {
            {"qesrun", &qesrun::Command::Run, {copy, request}},
            {"qesformula", &qesformula::Command::Run, {copy, "??SATISF??"}},
            {"statistics-run", &statrun::Run, {"mca", copy, "--questions", "SATISF,SEXE"}},
        };
        for (const auto& tool : tools) {
            SCOPED_TRACE(tool.name);
            const Outcome run = tools_test::RunTool(tool.run, tool.arguments);
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.err.find(damage.said), std::string::npos) << run.err;
            for (const char* english : kEnglish)
                EXPECT_EQ(run.err.find(english), std::string::npos) << run.err;
            EXPECT_FALSE(LowerCaseAfterAFullStop(run.err)) << run.err;
        }
    }
}

// A numeric or an open question counting more answers than its table has fields is as damaged as
// a closed one: every tool that reads it refuses it with the same sentence, where it took its
// first answer as if the question were whole.
TEST(ToolsDamagedDatabaseTexts, NumericAndOpenQuestionsCountingMoreAnswersThanFieldsAreRefusedAsClosedOnes) {
    TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path(), qesbuild::DemoSurvey::kSeed, 40);
    const std::string copy = folder.Sub("damaged.qes");
    const std::string request = folder.Sub("request.req");
    struct ToolRun {
        const char* name;
        Tool run;
        std::vector<std::string> arguments;
    };
    struct Case {
        const char* question;
        const char* request; // qesrun's
        std::vector<ToolRun> others;
        const char* said;
    };
    // REVENU (code 7) and SERVICE (code 14) have one answer field each.
    const Case cases[] = {
        {"REVENU",
         "type statistiques\nlignes REVENU\n",
         {{"qesformula", &qesformula::Command::Run, {copy, "??REVENU??"}},
          {"statistics-run", &statrun::Run, {"pca", copy, "--questions", "REVENU,AGE"}}},
         "La question 'REVENU' compte 3 réponses, mais la table « VEL Reponse1 » n'a pas de champ pour sa "
         "réponse 2 (« 7;2 ») : ses réponses ne peuvent pas être lues. Le questionnaire est endommagé : "
         "ouvrez-en une copie intacte."},
        {"SERVICE",
         "type reponses\nlignes SERVICE\n",
         {},
         "La question 'SERVICE' compte 3 réponses, mais la table « VEL Reponse1 » n'a pas de champ pour sa "
         "réponse 2 (« 14;2 ») : ses réponses ne peuvent pas être lues. Le questionnaire est endommagé : "
         "ouvrez-en une copie intacte."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        std::filesystem::copy_file(folder.path() / "demo.qes", copy, std::filesystem::copy_options::overwrite_existing);
        test_support::ExecuteSql(copy, std::string("UPDATE Question SET AnswerCount = 3 WHERE Name = '") + c.question +
                                           "'");
        tools_test::WriteText(request, c.request);
        std::vector<ToolRun> tools = {{"qesrun", &qesrun::Command::Run, {copy, request}}};
        tools.insert(tools.end(), c.others.begin(), c.others.end());
        for (const ToolRun& tool : tools) {
            SCOPED_TRACE(tool.name);
            const Outcome run = tools_test::RunTool(tool.run, tool.arguments);
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        }
    }
}

// The reason a table is not computed is said once, and the table it stops is named: qesrun's
// error stream is read as the program's message boxes are, one per thing that went wrong.
TEST(ToolsDamagedDatabaseTexts, QesrunSaysOnceWhyATableIsNotComputedAndWhichOne) {
    TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path(), qesbuild::DemoSurvey::kSeed, 40);
    const std::string request = folder.Sub("satisf.req");
    tools_test::WriteText(request, "type tri-simple\nlignes SATISF\ntitre Satisfaction en 2024\n");
    const std::string copy = folder.Sub("damaged.qes");
    std::filesystem::copy_file(folder.path() / "demo.qes", copy);
    const Damage& moreAnswers = kDamages[4];
    test_support::ExecuteSql(copy, moreAnswers.sql);

    const Outcome run = tools_test::RunTool(&qesrun::Command::Run, {copy, request});

    EXPECT_NE(run.exitCode, 0);
    const std::size_t first = run.err.find(moreAnswers.said);
    ASSERT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(moreAnswers.said, first + 1), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Tableau non calculé : Satisfaction en 2024"), std::string::npos) << run.err;
}

// A table that cannot be computed (a loop's question asked at the interviews' level) is a
// refusal: qesrun says it as an error, never as a warning beside a result, and prints nothing.
TEST(ToolsDamagedDatabaseTexts, QesrunSaysATableNotComputedAsAnError) {
    TempFolder folder;
    qesbuild::DemoSurvey::Write(folder.path(), qesbuild::DemoSurvey::kSeed, 40);
    const std::string request = folder.Sub("lien.req");
    tools_test::WriteText(request, "type tri-simple\nlignes LIEN\n");
    const Outcome run = tools_test::RunTool(&qesrun::Command::Run, {folder.Sub("demo.qes"), request});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("qesrun: erreur : Question 'Lien de parenté' dans le niveau 'Interviews' inaccessible\n", 0),
              0u)
        << run.err;
    EXPECT_EQ(run.err.find("attention"), std::string::npos) << run.err;
}

} // namespace
