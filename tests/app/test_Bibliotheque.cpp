/*
 * Tests CBibliotheque, the library that stores weightings, recodes and styles in a database file.
 * It covers how that file is found, made and named through the settings folder and its ini file,
 * and how files that cannot be opened, or that are the open questionnaire or portfolio, are
 * refused with their cause. It also covers how saves, overwrites, lists and reads behave. The
 * LibraryTest fixture builds a study context inside a temporary folder and creates an empty
 * database file at the library path. It adds two levels and an AGE question, then opens a
 * TextLibrary on that file. Each test drives the library and checks the file's tables and bytes,
 * and what the recording user interface showed or asked. Tests about the default library clear
 * libraryPath first, so the path comes from the settings folder instead.
 */
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ContextTestSupport.h"
#include "DefinitionStoreTestSupport.h"
#include "SurveyTestSupport.h"
#include "app/Bibliotheque.h"
#include "app/DBQuestionnaire.h"
#include "app/IdName.h"
#include "app/IniFile.h"
#include "app/Redressement.h"
#include "app/StringTable.h"
#include "app/TblRedressement.h"
#include "platform/db/Database.h"
#include "support/ExecuteSql.h"
#include "support/FolderNames.h"
#include "support/InstalledOpenDocuments.h"
#include "support/MakeOld.h"

using namespace survey_test;
using namespace store_test;

namespace {

// The library with its style texts within reach of the tests.
class TextLibrary : public CBibliotheque {
public:
    using CBibliotheque::CBibliotheque;
    using CBibliotheque::ReadStyleTexts;
    using CBibliotheque::SaveStyleTexts;
};

// Keeps the names in the order the library listed them, so a list's order can be compared as plain
// strings.
std::vector<std::string> Labels(const std::vector<std::unique_ptr<CIdName>>& list) {
    std::vector<std::string> labels;
    for (const auto& entry : list)
        labels.push_back(entry->name);
    return labels;
}

// Every weighting built here has id 4 and total 500, so tests vary only the name and description.
// Three built with different names are listed as three records, so the shared id does not pick the
// record. Two with the same name make the save ask before overwriting.
CRedressement Weighting(const std::string& name, const std::string& description) {
    CRedressement weighting;
    weighting.id = 4;
    weighting.name = name;
    weighting.description = description;
    weighting.NTotal = 500;
    weighting.definition = "SEXE|1|2|48@52@#";
    return weighting;
}

// The library file already exists as an empty database when Open runs, so Open never makes the
// default library here. The level of code 42, second in the survey's levels, is the one the recode
// tests expect to find again as index 1.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings folder is inside the temporary folder, so the default library and its ini
        // file are made only there and are removed with the folder.
        context.SetConfigurationFolder(folder.Sub("config"));
        context.libraryPath = folder.Sub("bibliotheque.bib");
        { db::Database created(context.libraryPath, db::Database::Access::ReadWrite, db::Database::Creation::CreateIfMissing); }
        AddLevel(context, 0, 0, "Interviews");
        AddLevel(context, 42, 1, "Membres");
        age = &AddQuestion(context, 2, "AGE");
        // An assertion in SetUp stops the test body from running on a library that did not open.
        ASSERT_TRUE(library.Open());
    }

    // Sets every stored field of the recode to a value other than its default, so the round trip
    // can tell that each one was written and read back. The sourceLevel of 1 is the index of the
    // level of code 42 added in SetUp.
    FakeRecode Recode(const std::string& label, std::int32_t sourceCode, std::int32_t sourceRecode = 0) {
        FakeRecode recode(CRecodage::kIntervalle, &context);
        recode.id = 17;
        recode.label = label;
        recode.sourceQuestionCode = sourceCode;
        recode.sourceRecodeCode = sourceRecode;
        recode.subtype = 1;
        recode.cumulative = true;
        recode.grouping = "18;25;";
        recode.unit = "ans";
        recode.plus = true;
        recode.dateType = 3;
        recode.sourceLevel = 1;
        return recode;
    }

    // Declared first so it is destroyed last, after the library and the context that hold paths
    // inside it.
    TemporaryFolder folder;
    context_test::TestContext test;
    CContexteEtude& context = test.context;
    RecordingUserInterface& ui = *test.ui;
    // Members are built in declaration order, so the context this library is built on already
    // exists.
    TextLibrary library{context};
    CQuestionEtendue* age = nullptr;
};

// Each call opens a separate library on the given path and returns its error. A text file gets the
// database's own French message and a folder gets some message. Neither case reaches the user
// interface.
TEST_F(LibraryTest, ALibraryThatCannotBeOpenedIsRefusedWithItsCauseInFrenchAndShowsNothing) {
    const auto refusal = [&](const std::string& path) {
        context.libraryPath = path;
        CBibliotheque other(context);
        EXPECT_FALSE(other.Open()) << path;
        EXPECT_FALSE(other.IsOpen());
        return other.GetLastError();
    };
    std::ofstream(folder.Sub("texte.bib")) << "pas une base de données";
    EXPECT_EQ(refusal(folder.Sub("texte.bib")), "le fichier n'est pas une base de données");
    std::filesystem::create_directory(folder.Sub("dossier.bib"));
    EXPECT_FALSE(refusal(folder.Sub("dossier.bib")).empty());
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ui.asked.empty());
    // A named file that fails to open is not replaced by the default library.
    EXPECT_FALSE(std::filesystem::exists(folder.Sub("config/Bibliotheque.bib")));
}

// A first run: no "Velto.ini". The library is "Bibliotheque.bib" in the settings folder, made with
// its four tables when first needed, and "Velto.ini" names it for the runs to come.
TEST_F(LibraryTest, WithNoLibraryNamedTheFirstOpeningMakesTheDefaultOneAndNamesIt) {
    // With no path, the library falls back on the ini file in the settings folder, and then on the
    // default file there.
    context.libraryPath.clear();
    const std::string standard = folder.Sub("config/Bibliotheque.bib");
    CBibliotheque first(context);
    ASSERT_TRUE(first.Open()) << first.GetLastError();
    first.Close();
    // The four tables exist right after opening, before anything is saved.
    db::Database made(standard, db::Database::Access::ReadOnly);
    EXPECT_EQ(made.tables(), (std::vector<std::string>{"MotVide", "MFW Redressement", "MFW Recode", "MFW Style"}));
    EXPECT_EQ(IniFile::ReadValue(folder.Sub("config/Velto.ini"), "Bibliotheque", "Chemin", ""), standard);

    // Another run finds it through "Velto.ini" and writes to it.
    context_test::TestContext next;
    // This fresh context has no library path, so it finds the library only through the ini file
    // the first run wrote.
    next.context.SetConfigurationFolder(folder.Sub("config"));
    CBibliotheque again(next.context);
    ASSERT_TRUE(again.Open());
    EXPECT_TRUE(again.SaveWeighting(Weighting("Sexe", "Calage")));
    // Saving leaves the path in use unchanged: it still names the default library.
    EXPECT_EQ(next.context.DonnerCheminBibliotheque(), standard);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(next.ui->shown.empty());
}

// "Velto.ini" names a file that is not there: the default stands in, said once, and "Velto.ini"
// is rewritten to name it when it is made; its other lines stay as they were.
TEST_F(LibraryTest, ANamedLibraryThatIsMissingGivesWayToTheDefaultOnceSaid) {
    context.libraryPath.clear();
    std::filesystem::create_directories(folder.Sub("config"));
    const std::string ini = folder.Sub("config/Velto.ini");
    const std::string missing = folder.Sub("partie/Velto.bib");
    std::ofstream(ini) << "; réglages\r\n[Autre]\r\nCle=1\r\n[Bibliotheque]\r\nChemin=" << missing << "\r\n";
    const std::string standard = folder.Sub("config/Bibliotheque.bib");

    // Two calls in a row show the warning once. Reading the path only reports the default file; it
    // does not make it.
    EXPECT_EQ(CBibliotheque::CheminEnUsage(context), standard);
    EXPECT_EQ(CBibliotheque::CheminEnUsage(context), standard);
    ASSERT_EQ(ui.shown.size(), 1U);
    EXPECT_EQ(ui.ShownTexts().front(), "La bibliothèque '" + missing + "' que nomme Velto.ini n'existe pas : la bibliothèque '" +
                                      standard + "' est utilisée à sa place.");
    // Reading makes nothing; the first writing makes the default.
    EXPECT_FALSE(std::filesystem::exists(standard));
    CBibliotheque made(context);
    ASSERT_TRUE(made.Open()) << made.GetLastError();
    EXPECT_TRUE(std::filesystem::exists(standard));
    // The file the ini names is not made in its place.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Only the value of the path key changes. The other sections, the comment line and the CRLF
    // line ends are kept byte for byte.
    EXPECT_EQ(context_test::FileBytes(ini),
              "; réglages\r\n[Autre]\r\nCle=1\r\n[Bibliotheque]\r\nChemin=" + standard + "\r\n");
    EXPECT_EQ(ui.shown.size(), 1U);

    // Named again in another run while the default is there: the first writing names the default.
    std::ofstream(ini) << "[Bibliotheque]\nChemin=" << missing << "\n";
    context_test::TestContext next;
    next.context.SetConfigurationFolder(folder.Sub("config"));
    CBibliotheque again(next.context);
    ASSERT_TRUE(again.Open()) << again.GetLastError();
    // The warning is shown once to the new run's own interface.
    EXPECT_EQ(next.ui->shown.size(), 1U);
    EXPECT_EQ(context_test::FileBytes(ini), "[Bibliotheque]\nChemin=" + standard + "\n");
}

// Where no library can be made, the cause is given; nothing is left behind.
TEST_F(LibraryTest, ALibraryThatCannotBeMadeSaysWhy) {
    // The settings folder would lie under a regular file, so it cannot be created. The error names
    // that folder, and nothing is shown.
    context.libraryPath.clear();
    std::ofstream(folder.Sub("fichier")) << "un fichier, pas un dossier";
    context.SetConfigurationFolder(folder.Sub("fichier/config"));
    CBibliotheque refused(context);
    EXPECT_FALSE(refused.Open());
    EXPECT_EQ(refused.GetLastError(),
              "la bibliothèque ne peut pas être créée dans le dossier '" + folder.Sub("fichier/config") + "'");
    EXPECT_TRUE(ui.shown.empty());
}

// A run killed while it makes the default library (here by the limit on a file's size, at its
// first write) leaves its unfinished library under the writers' temporary name: once stale, the
// next writer of the settings folder removes it, and only the library and "Velto.ini" stay.
TEST_F(LibraryTest, WhatARunKilledWhileMakingTheLibraryLeftIsSweptByTheNextWriter) {
    // The child lowers its file size limit to one byte and restores the default action of SIGXFSZ.
    // Its first write past that limit kills it partway through making the library.
    context.libraryPath.clear();
    const std::filesystem::path settings = folder.Sub("config");
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        // The child is expected to die in Open. The _exit after it ends the child without running
        // exit handlers if it ever returns.
        CBibliotheque(context).Open();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that exits normally means the library was made without reaching the limit, which
    // defeats the rest of the test.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the run making the library was not killed";
    // The killed run left at least one file, and none under the library's own name.
    const std::vector<std::string> left = FolderNames(settings);
    ASSERT_FALSE(left.empty());
    EXPECT_FALSE(std::filesystem::exists(settings / "Bibliotheque.bib"));
    // Every leftover is aged so that the next writer of the folder counts it stale.
    for (const std::string& name : left)
        MakeOld(settings / name);

    CBibliotheque made(context);
    ASSERT_TRUE(made.Open()) << made.GetLastError();
    made.Close();
    // Only the finished library and the ini file remain, so the leftover was removed and the
    // library was made in full.
    EXPECT_EQ(FolderNames(settings), (std::vector<std::string>{"Bibliotheque.bib", "Velto.ini"}));
    db::Database kept((settings / "Bibliotheque.bib").string(), db::Database::Access::ReadOnly);
    EXPECT_EQ(kept.tables(), (std::vector<std::string>{"MotVide", "MFW Redressement", "MFW Recode", "MFW Style"}));
}

// The library's tables bear the names of the questionnaire's own ("MFW Redressement"...): a
// "Velto.ini" naming the open questionnaire, or an open portfolio, by a link or not, never gets
// the library's writings. Refused with the exports' words; every byte stays.
TEST_F(LibraryTest, TheOpenQuestionnaireOrAnOpenPortfolioIsNeverWrittenAsTheLibrary) {
    // Closed because the test copies its file and points libraryPath elsewhere in each case.
    library.Close();
    const std::string questionnaire = folder.Sub("enquete.qes");
    const std::string portfolio = folder.Sub("jour.dos");
    // A questionnaire holding the tables a library writes.
    std::filesystem::copy_file(context.libraryPath, questionnaire);
    std::ofstream(portfolio) << "";
    // A symbolic link to the questionnaire is refused like the questionnaire itself, so the check
    // looks through links.
    std::filesystem::create_symlink(questionnaire, folder.Sub("lien.bib"));
    context.questionnairePath = questionnaire;
    const InstalledOpenDocuments open({portfolio});
    // The stop words reach the library through the registered context.
    CContexteEtude::RegisterContext(&context);
    // Taken before any attempt, so the end can show that no byte of either file changed.
    const std::string bytes[] = {context_test::FileBytes(questionnaire), context_test::FileBytes(portfolio)};
    const struct {
        std::string library;
        int refusal;
    } cases[] = {
        {questionnaire, StringTable::kExportSurQuestionnaireOuvert},
        {folder.Sub("lien.bib"), StringTable::kExportSurQuestionnaireOuvert},
        {portfolio, StringTable::kExportSurDossierOuvert},
    };
    // For each named file, opening, saving a weighting and adding a stop word all fail. The stop
    // word's error contains the same formatted refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        context.libraryPath = c.library;
        const std::string refusal = StringTable::Format(Message(c.refusal, {c.library}));
        CBibliotheque named(context);
        EXPECT_FALSE(named.Open());
        EXPECT_EQ(named.GetLastError(), refusal);
        EXPECT_FALSE(named.SaveWeighting(Weighting("Sexe", "Calage")));
        Message error;
        // A static call that reaches the library only through the registered context, so this
        // checks a second way of writing.
        EXPECT_FALSE(CDBQuestionnaire::AjouterMotVide("enquête", &error));
        EXPECT_NE(StringTable::Format(error).find(refusal), std::string::npos) << StringTable::Format(error);
    }
    // Unregistered before the final checks, so nothing later reaches this fixture's context
    // through the registration.
    CContexteEtude::RegisterContext(nullptr);
    EXPECT_EQ(context_test::FileBytes(questionnaire), bytes[0]);
    EXPECT_EQ(context_test::FileBytes(portfolio), bytes[1]);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ui.asked.empty());
}

// Opening an existing empty database makes no tables. The first save makes the weighting table
// with one row and asks nothing.
TEST_F(LibraryTest, TheFirstSaveOfAWeightingCreatesItsTable) {
    ASSERT_FALSE(db::Database(context.libraryPath, db::Database::Access::ReadOnly).tableExists("MFW Redressement"));
    ASSERT_TRUE(library.SaveWeighting(Weighting("Sexe", "Calage"))) << library.GetLastError();
    db::Database database(context.libraryPath, db::Database::Access::ReadOnly);
    EXPECT_TRUE(database.tableExists("MFW Redressement"));
    EXPECT_EQ(database.rowCount("MFW Redressement"), 1);
    EXPECT_TRUE(ui.asked.empty());
}

// After a refused overwrite the file is byte for byte as before. An accepted overwrite replaces
// the record: one entry remains, with the new description.
TEST_F(LibraryTest, OverwritingAWeightingIsAskedOnceAndNoKeepsTheRecord) {
    ASSERT_TRUE(library.SaveWeighting(Weighting("Sexe", "ancien")));
    const std::string before = context_test::FileBytes(context.libraryPath);

    // The scripted reply of false answers the single overwrite question.
    ui.ScriptReplies({false});
    EXPECT_FALSE(library.SaveWeighting(Weighting("Sexe", "nouveau")));
    ASSERT_EQ(ui.asked.size(), 1U);
    EXPECT_EQ(ui.asked[0], Message(StringTable::kEcraserRedressement));
    EXPECT_EQ(StringTable::Format(ui.asked[0]), "Souhaitez-vous écraser le redressement existant ?");
    EXPECT_EQ(context_test::FileBytes(context.libraryPath), before);

    ui.ScriptReplies({true});
    EXPECT_TRUE(library.SaveWeighting(Weighting("Sexe", "nouveau")));
    EXPECT_EQ(ui.asked.size(), 2U);
    std::vector<std::unique_ptr<CIdName>> list;
    ASSERT_TRUE(library.GetWeightingList(list));
    ASSERT_EQ(list.size(), 1U);
    CRedressement read;
    ASSERT_TRUE(library.ReadWeighting(list[0]->id, read));
    EXPECT_EQ(read.description, "nouveau");
}

// Reading fills the name, description and definition but keeps the target's own id 9 and total
// 1000.
TEST_F(LibraryTest, AWeightingReadFromTheLibraryKeepsTheKeyAndTotalOfTheOneItFills) {
    ASSERT_TRUE(library.SaveWeighting(Weighting("Sexe", "Calage")));
    std::vector<std::unique_ptr<CIdName>> list;
    ASSERT_TRUE(library.GetWeightingList(list));
    ASSERT_EQ(list.size(), 1U);

    CRedressement current;
    current.id = 9;
    current.NTotal = 1000;
    ASSERT_TRUE(library.ReadWeighting(list[0]->id, current));
    EXPECT_EQ(current.id, 9);
    EXPECT_EQ(current.NTotal, 1000);
    EXPECT_EQ(current.name, "Sexe");
    EXPECT_EQ(current.description, "Calage");
    EXPECT_EQ(current.definition, "SEXE|1|2|48@52@#");

    // Reading an id that is not stored returns false and leaves the target's name as it was.
    CRedressement untouched = current;
    EXPECT_FALSE(library.ReadWeighting(list[0]->id + 1, current));
    EXPECT_EQ(current.name, untouched.name);
}

// Saving a style under a name already stored replaces its calculations without asking, so one
// entry remains.
TEST_F(LibraryTest, StylesAreReplacedWithoutAsking) {
    ASSERT_TRUE(library.SaveStyleTexts("Complet", "2|3|"));
    ASSERT_TRUE(library.SaveStyleTexts("Complet", "4|"));
    EXPECT_TRUE(ui.asked.empty());
    std::vector<std::unique_ptr<CIdName>> list;
    ASSERT_TRUE(library.GetStyleList(list));
    ASSERT_EQ(list.size(), 1U);
    std::string name;
    std::string calculations;
    ASSERT_TRUE(library.ReadStyleTexts(list[0]->id, name, calculations));
    EXPECT_EQ(name, "Complet");
    EXPECT_EQ(calculations, "4|");
    EXPECT_FALSE(library.ReadStyleTexts(list[0]->id + 1, name, calculations));
}

// Reads on a library without tables fail and must not create the style or recode tables.
TEST_F(LibraryTest, ReadingARecodeOrAStyleOfAMissingTableCreatesNothing) {
    std::string name;
    std::string calculations;
    EXPECT_FALSE(library.ReadStyleTexts(1, name, calculations));
    FakeRecodeFactory factory;
    EXPECT_EQ(library.ReadRecode(1, age), nullptr);
    EXPECT_TRUE(db::Database(context.libraryPath, db::Database::Access::ReadOnly).tables().empty());
}

// Three weightings and three styles are saved with the same names, then three recodes of two
// source questions. Both labelled lists come out as "Alpha", "beta", "zèbre". Recodes come by
// source question code, then by source recode: c (2, 1), b (2, 5), a (9, 0).
TEST_F(LibraryTest, ListsComeInLabelOrderAndRecodesInSourceQuestionOrder) {
    for (const char* label : {"zèbre", "Alpha", "beta"}) {
        ASSERT_TRUE(library.SaveWeighting(Weighting(label, "")));
        ASSERT_TRUE(library.SaveStyleTexts(label, ""));
    }
    ASSERT_TRUE(library.SaveRecode(Recode("a", 9), *age));
    ASSERT_TRUE(library.SaveRecode(Recode("b", 2, 5), *age));
    ASSERT_TRUE(library.SaveRecode(Recode("c", 2, 1), *age));

    const std::vector<std::string> byLabel{"Alpha", "beta", "zèbre"};
    std::vector<std::unique_ptr<CIdName>> weightings;
    ASSERT_TRUE(library.GetWeightingList(weightings));
    EXPECT_EQ(Labels(weightings), byLabel);
    std::vector<std::unique_ptr<CIdName>> styles;
    ASSERT_TRUE(library.GetStyleList(styles));
    EXPECT_EQ(Labels(styles), byLabel);
    std::vector<std::unique_ptr<CIdName>> recodes;
    ASSERT_TRUE(library.GetRecodeList(recodes));
    EXPECT_EQ(Labels(recodes), (std::vector<std::string>{"c", "b", "a"}));
}

// The grouping is stored with the source question's name in brackets, so "18;25;" comes back as
// "[AGE]18;25;". groupedWith takes the name of the question passed to ReadRecode. Fields never
// set, such as minus and targetLevel, come back at their defaults. An id that is not stored reads
// as null.
TEST_F(LibraryTest, ARecodeRoundTripsThroughTheFactoryWithItsPortableGrouping) {
    FakeRecodeFactory factory;
    ASSERT_TRUE(library.SaveRecode(Recode("AGE en classes", 2), *age)) << library.GetLastError();
    std::vector<std::unique_ptr<CIdName>> list;
    ASSERT_TRUE(library.GetRecodeList(list));
    ASSERT_EQ(list.size(), 1U);

    std::unique_ptr<CRecodage> read = library.ReadRecode(list[0]->id, age);
    ASSERT_NE(read, nullptr);
    // A reference dynamic_cast throws if the factory made another type, which fails the test.
    const auto& recode = dynamic_cast<const FakeRecode&>(*read);
    EXPECT_EQ(recode.GetType(), CRecodage::kIntervalle);
    EXPECT_EQ(recode.id, 0); // not stored in the questionnaire yet
    EXPECT_EQ(recode.label, "AGE en classes");
    EXPECT_EQ(recode.sourceQuestionCode, 2);
    EXPECT_EQ(recode.subtype, 1);
    EXPECT_TRUE(recode.cumulative);
    EXPECT_EQ(recode.grouping, "[AGE]18;25;"); // written with the source question
    EXPECT_EQ(recode.groupedWith, "AGE");      // read with the question given
    EXPECT_EQ(recode.unit, "ans");
    EXPECT_TRUE(recode.plus);
    EXPECT_FALSE(recode.minus);
    EXPECT_EQ(recode.dateType, 3);
    EXPECT_EQ(recode.sourceLevel, 1); // level code 42 found again among the survey's levels
    EXPECT_EQ(recode.targetLevel, 0);
    EXPECT_EQ(recode.preparations, 1);
    EXPECT_EQ(library.ReadRecode(list[0]->id + 1, age), nullptr);
}

// A second save with the same label and source question asks. Once refused, the file keeps its
// bytes even though the unit changed.
TEST_F(LibraryTest, OverwritingARecodeIsAskedOnceAndNoKeepsTheRecord) {
    ASSERT_TRUE(library.SaveRecode(Recode("AGE en classes", 2), *age));
    const std::string before = context_test::FileBytes(context.libraryPath);
    ui.ScriptReplies({false});
    FakeRecode changed = Recode("AGE en classes", 2);
    changed.unit = "années";
    EXPECT_FALSE(library.SaveRecode(changed, *age));
    ASSERT_EQ(ui.asked.size(), 1U);
    EXPECT_EQ(StringTable::Format(ui.asked[0]), "Souhaitez-vous écraser le recodage existant ?");
    EXPECT_EQ(context_test::FileBytes(context.libraryPath), before);
}

// The trigger aborts any update of the style table, so saving an existing style name fails with
// the trigger's message. The file is left byte for byte unchanged, and nothing is shown.
TEST_F(LibraryTest, AFailingSaveLeavesTheLibraryUnchanged) {
    ASSERT_TRUE(library.SaveStyleTexts("Complet", "2|"));
    test_support::ExecuteSql(context.libraryPath, "CREATE TRIGGER refuse BEFORE UPDATE ON \"MFW Style\" "
                                 "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    const std::string before = context_test::FileBytes(context.libraryPath);
    EXPECT_FALSE(library.SaveStyleTexts("Complet", "3|"));
    EXPECT_EQ(library.GetLastError(), "refused by the test");
    EXPECT_EQ(context_test::FileBytes(context.libraryPath), before);
    EXPECT_TRUE(ui.shown.empty());

    // A table that cannot be created: the creator shows why, and nothing of it remains.
    test_support::ExecuteSql(context.libraryPath, "CREATE TABLE \"MFW Redressement.Libelle\" (x)");
    const std::string withBlock = context_test::FileBytes(context.libraryPath);
    EXPECT_FALSE(library.SaveWeighting(Weighting("Sexe", "")));
    EXPECT_EQ(ui.shown.size(), 1U);
    EXPECT_EQ(context_test::FileBytes(context.libraryPath), withBlock);
}

// After Close, listing and saving both fail, the list stays empty and no table is created in the
// file.
TEST_F(LibraryTest, NothingIsDoneOnAClosedLibrary) {
    library.Close();
    std::vector<std::unique_ptr<CIdName>> list;
    EXPECT_FALSE(library.GetWeightingList(list));
    EXPECT_FALSE(library.SaveWeighting(Weighting("Sexe", "")));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(db::Database(context.libraryPath, db::Database::Access::ReadOnly).tables().empty());
}

} // namespace
