// The lexical caches are believed only for the answers they were made from: a cache altered,
// foreign or older than the answers is built again, and gives the dictionary of the answers
// counted by hand; the analyst's Lem file that cannot be read is set aside, never dropped; and
// caches that cannot be written leave every reading whole, computed in memory.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "IndependentTokens.h"
#include "OpenAnswersFixture.h"
#include "app/ChampEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/LexicalCacheFingerprint.h"
#include "app/StringTable.h"
#include "openanswers/TableauxReponses.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/RecordingUserInterface.h"
#include "support/SettingsFixture.h"
#include "support/SmallLexicalCaches.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tools/qesbuild/DemoSurvey.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Counts = std::vector<std::pair<std::string, int>>;

const std::vector<std::string> kThreeAnswers = {"très bon produit", "bon produit", ""};
// By hand, in the dictionary order.
const Counts kThreeCounts = {{"bon", 2}, {"produit", 2}, {"très", 1}};

class CacheFingerprintTest : public OpenAnswersTest {
protected:
    // Messages of that id the user was shown.
    std::vector<Message> Shown(int id) const {
        std::vector<Message> found;
        for (const auto& shown : ui->shown)
            if (shown.message.id == id)
                found.push_back(shown.message);
        return found;
    }

    // The questionnaire reopened after another program changed it.
    void Reopen() {
        const std::string path = context.questionnairePath;
        context.FermerEtude();
        context.questionnairePath = path;
        ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    }

    // As another program changes them, then the questionnaire reopened.
    void ChangeAnswers(const std::string& sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(context.questionnairePath.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        Reopen();
    }

    std::string Folder() { return context.DonnerRepertoireInversion(); }
};

// Each change the caches' own checks let through before: the dictionary then showed what the
// files said. Expected: the answers' own dictionary, counted by hand.
TEST_F(CacheFingerprintTest, CachesOfOtherAnswersAreBuiltAgain) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> answers; // after the change
        Counts counts;
        std::vector<std::string> segments;
    };
    const std::vector<Case> cases = {
        // "bon" (bytes 7 to 9 of Dic) read "ban": still in the dictionary order.
        {"a byte of Dic flipped",
         [this] {
             Bytes dic = FileBytes("Dic");
             dic[8] = 'a';
             WriteBytes("Dic", dic);
         },
         kThreeAnswers, kThreeCounts, {"bon produit"}},
        // The second answer's «bon» (id 1, byte 18 of Crp) made «très» (id 0): the totals still agree.
        {"a Crp token moved to another id",
         [this] {
             Bytes crp = FileBytes("Crp");
             crp[18] = 0;
             WriteBytes("Crp", crp);
         },
         kThreeAnswers, kThreeCounts, {"bon produit"}},
        {"the Dic and Crp of other answers, as many",
         [this] {
             WriteBytes("Dic", small_lexical_caches::OtherDictionary());
             WriteBytes("Crp", small_lexical_caches::OtherCorpus());
         },
         kThreeAnswers, kThreeCounts, {"bon produit"}},
        {"a pipe at the dictionary's name",
         [this] {
             std::filesystem::remove(CacheFile("Dic"));
             ASSERT_EQ(::mkfifo(CacheFile("Dic").c_str(), 0644), 0);
         },
         kThreeAnswers, kThreeCounts, {"bon produit"}},
        {"the answers changed, as many",
         [this] {
             ChangeAnswers("update \"VEL Reponse1\" set \"1;1\" = replace(\"1;1\", 'bon', 'mauvais')");
         },
         {"très mauvais produit", "mauvais produit", ""},
         {{"mauvais", 2}, {"produit", 2}, {"très", 1}},
         {"mauvais produit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAnswers(kThreeAnswers);
        {
            auto corpus = Corpus();
            ASSERT_TRUE(corpus->ChargerSegments());
        }
        c.change();
        COuvCorpus probe(context, Named("AVIS"));
        EXPECT_FALSE(probe.Charger());
        auto corpus = Corpus();
        EXPECT_EQ(Entries(*corpus), c.counts);
        ASSERT_TRUE(corpus->ChargerSegments());
        EXPECT_EQ(SegmentTexts(*corpus), c.segments);
        // Built again and recorded: the next engine reads them.
        COuvCorpus next(context, Named("AVIS"));
        ASSERT_TRUE(next.Charger());
        EXPECT_EQ(Entries(next), c.counts);
        EXPECT_TRUE(next.ChargerFichierSegments());
        EXPECT_TRUE(ui->shown.empty());
    }
}

// What the program writes itself is recorded as it writes it: segments and lemmas are read back
// by the next engine, nothing set aside, nothing said.
TEST_F(CacheFingerprintTest, TheProgramsOwnWritesAreBelieved) {
    OpenAnswers(kThreeAnswers);
    {
        auto corpus = Corpus();
        ASSERT_TRUE(corpus->ChargerSegments());
        int bon = -1, produit = -1;
        ASSERT_TRUE(corpus->ChercherForme("bon", bon));
        ASSERT_TRUE(corpus->ChercherForme("produit", produit));
        ASSERT_GE(corpus->CreerLemme({bon, produit}), 0);
    }
    COuvCorpus next(context, Named("AVIS"));
    ASSERT_TRUE(next.Charger());
    EXPECT_TRUE(next.ChargerFichierSegments());
    EXPECT_EQ(Entries(next), (Counts{{"très", 1}, {"bon", 4}}));
    EXPECT_TRUE(ui->shown.empty());
    EXPECT_FALSE(std::filesystem::exists(CacheFile("Lem").string() + ".illisible"));
}

// A study field saved changes the questionnaire file but no answer: the caches stay believed, and
// the next change by another program is still seen.
TEST_F(CacheFingerprintTest, ADefinitionSavedKeepsTheCaches) {
    OpenAnswers(kThreeAnswers);
    {
        auto corpus = Corpus();
        ASSERT_TRUE(corpus->ChargerSegments());
    }
    LexicalCacheFingerprint::Stamp before;
    ASSERT_TRUE(LexicalCacheFingerprint::StampOf(context.questionnairePath, before));
    {
        CDBQuestionnaire definitions(context);
        CChampEtude field;
        field.name = "Tous";
        ASSERT_TRUE(definitions.SaveSubPopulation(field)) << definitions.GetLastError();
    }
    LexicalCacheFingerprint::Stamp after;
    ASSERT_TRUE(LexicalCacheFingerprint::StampOf(context.questionnairePath, after));
    ASSERT_NE(after.modified, before.modified);
    COuvCorpus kept(context, Named("AVIS"));
    EXPECT_TRUE(kept.Charger());
    EXPECT_TRUE(kept.ChargerFichierSegments());

    ChangeAnswers("update \"VEL Reponse1\" set \"1;1\" = 'rien' where \"1;1\" = 'bon produit'");
    COuvCorpus changed(context, Named("AVIS"));
    EXPECT_FALSE(changed.Charger());
    EXPECT_EQ(Entries(*Corpus()), (Counts{{"bon", 1}, {"produit", 1}, {"rien", 1}, {"très", 1}}));
}

// A Lem file that cannot be read goes aside under a name of its own, whole, and the analyst is
// told; the lemmas read before the fault are kept (none when the file is not the one the
// program wrote).
TEST_F(CacheFingerprintTest, AnUnreadableLemFileIsSetAside) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        Counts counts; // after the next opening
    };
    const Counts withoutLemma = kThreeCounts;
    const Counts withLemma = {{"très", 1}, {"bon", 4}};
    const std::vector<Case> cases = {
        // Lem: count 1, then «bon» (length 3 at byte 2, text at 3 to 5)...
        {"a byte of a lemma's text changed",
         [this] {
             Bytes lem = FileBytes("Lem");
             lem[4] = 'a';
             WriteBytes("Lem", lem);
         },
         withoutLemma},
        {"cut short",
         [this] {
             Bytes lem = FileBytes("Lem");
             lem.pop_back();
             WriteBytes("Lem", lem);
         },
         withoutLemma},
        {"written by another program with bytes after its lemma, no record",
         [this] {
             Bytes lem = FileBytes("Lem");
             lem.push_back(0);
             WriteBytes("Lem", lem);
             std::filesystem::remove(CacheFile(LexicalCacheFingerprint::kPrefix));
         },
         withLemma},
        {"a folder at its name",
         [this] {
             std::filesystem::remove(CacheFile("Lem"));
             std::filesystem::create_directories(CacheFile("Lem") / "dedans");
         },
         withoutLemma},
        {"a pipe at its name",
         [this] {
             std::filesystem::remove(CacheFile("Lem"));
             ASSERT_EQ(::mkfifo(CacheFile("Lem").c_str(), 0644), 0);
         },
         withoutLemma},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAnswers(kThreeAnswers);
        {
            auto corpus = Corpus();
            int bon = -1, produit = -1;
            ASSERT_TRUE(corpus->ChercherForme("bon", bon));
            ASSERT_TRUE(corpus->ChercherForme("produit", produit));
            ASSERT_GE(corpus->CreerLemme({bon, produit}), 0);
        }
        // A file already set aside is never written over: the next one takes another name.
        const std::string lem = CacheFile("Lem").string();
        std::ofstream(lem + ".illisible") << "plus ancien";
        c.damage();
        const bool aFolder = std::filesystem::is_directory(lem);
        const bool aFile = std::filesystem::is_regular_file(lem);
        const Bytes damaged = aFile ? FileBytes("Lem") : Bytes();

        auto corpus = Corpus();
        EXPECT_EQ(Entries(*corpus), c.counts);
        EXPECT_FALSE(std::filesystem::exists(lem));
        const std::string aside = lem + ".illisible.2";
        EXPECT_EQ(aFolder, std::filesystem::is_directory(aside));
        EXPECT_EQ(aFile, std::filesystem::is_regular_file(aside));
        if (aFile) {
            std::ifstream file(aside, std::ios::binary);
            EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), damaged);
        }
        std::ifstream older(lem + ".illisible");
        std::string text;
        std::getline(older, text);
        EXPECT_EQ(text, "plus ancien");
        const std::vector<Message> told = Shown(StringTable::kLemmesIllisibles);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(StringTable::Format(told.front()),
                  "Les lemmes de la question 'Votre avis' n'ont pas pu être lus dans le fichier '" + lem +
                      "' : il a été mis de côté sous le nom '" + aside + "'.");
        EXPECT_EQ(ui->shown.size(), 1u);
        // The lemmas kept are written again, and read back without a word.
        if (c.counts == withLemma) {
            int bon = -1;
            ASSERT_TRUE(corpus->ChercherForme("bon", bon));
            ASSERT_TRUE(corpus->RenommerLemme(bon, "bon produit"));
            ui->shown.clear();
            EXPECT_EQ(Entries(*Corpus()), (Counts{{"très", 1}, {"bon produit", 4}}));
            EXPECT_TRUE(ui->shown.empty());
        }
    }
}

// A lemma made, renamed or dissolved whose Lem file cannot be written (a folder stands at its
// name) is undone: the entries are what they were, and the error says why in French.
TEST_F(CacheFingerprintTest, ALemmaThatCannotBeStoredIsUndone) {
    OpenAnswers(kThreeAnswers);
    auto corpus = Corpus();
    int bon = -1, produit = -1, tres = -1;
    ASSERT_TRUE(corpus->ChercherForme("bon", bon));
    ASSERT_TRUE(corpus->ChercherForme("produit", produit));
    ASSERT_TRUE(corpus->ChercherForme("très", tres));
    const int lemma = corpus->CreerLemme({bon, produit});
    ASSERT_GE(lemma, 0);
    const Counts before = Entries(*corpus);
    const Bytes stored = FileBytes("Lem");
    std::filesystem::remove(CacheFile("Lem"));
    std::filesystem::create_directories(CacheFile("Lem") / "dedans");
    const std::string expected = "Les lemmes de la question 'Votre avis' ne peuvent pas être enregistrés dans le "
                                 "fichier '" + CacheFile("Lem").string() + "' : la modification est annulée.";

    const int entries = corpus->GetNbreFormes();
    EXPECT_EQ(corpus->CreerLemme({lemma, tres}), -1);
    EXPECT_EQ(corpus->GetNbreFormes(), entries);
    EXPECT_EQ(Entries(*corpus), before);
    EXPECT_EQ(StringTable::Format(corpus->GetErreur()), expected);

    EXPECT_FALSE(corpus->RenommerLemme(lemma, "achat"));
    EXPECT_EQ(Entries(*corpus), before);

    std::vector<int> freed = {7};
    EXPECT_FALSE(corpus->DissocierLemme(lemma, freed));
    EXPECT_TRUE(freed.empty());
    EXPECT_EQ(Entries(*corpus), before);
    EXPECT_EQ(StringTable::Format(corpus->GetErreur()), expected);

    // Once the file can be written again, the same lemma is made and kept.
    std::filesystem::remove_all(CacheFile("Lem"));
    WriteBytes("Lem", stored);
    ASSERT_GE(corpus->CreerLemme({lemma, tres}), 0);
    EXPECT_EQ(Entries(*Corpus()), (Counts{{"bon", 5}}));
}

// Caches that cannot be written never stop a reading: the dictionary and the segments are
// computed in memory, whole, and the user is told once that they were not kept.
TEST_F(CacheFingerprintTest, CachesThatCannotBeWrittenAreComputedInMemory) {
    struct Case {
        const char* name;
        std::function<void()> block;
        bool lemmas; // whether a lemma can still be stored
    };
    const std::vector<Case> cases = {
        {"a file at the folder's name",
         [this] {
             std::filesystem::remove_all(Folder());
             std::ofstream(Folder()) << "pas un dossier";
         },
         false},
        {"a folder at the dictionary's name",
         [this] {
             std::filesystem::remove_all(Folder());
             std::filesystem::create_directories(CacheFile("Dic") / "dedans");
         },
         true},
        {"a folder at the segments' name",
         [this] {
             std::filesystem::remove_all(Folder());
             std::filesystem::create_directories(CacheFile("Sgm") / "dedans");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAnswers(kThreeAnswers);
        c.block();
        for (int opening = 0; opening < 2; ++opening) {
            ui->shown.clear();
            COuvCorpus corpus(context, Named("AVIS"));
            ASSERT_TRUE(corpus.Ouvrir());
            EXPECT_EQ(Entries(corpus), kThreeCounts);
            ASSERT_TRUE(corpus.ChargerSegments());
            EXPECT_EQ(SegmentTexts(corpus), std::vector<std::string>{"bon produit"});
            ASSERT_TRUE(corpus.RecalculerSegments());
            EXPECT_EQ(SegmentTexts(corpus), std::vector<std::string>{"bon produit"});
            const std::vector<Message> told = Shown(StringTable::kOuverteCacheImpossible);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(StringTable::Format(told.front()),
                      "Les fichiers du dictionnaire de la question 'Votre avis' ne peuvent pas être enregistrés "
                      "dans le dossier '" + Folder() + "' : le dictionnaire et les segments sont calculés sans être "
                      "conservés.");
            EXPECT_EQ(ui->shown.size(), 1u);
        }
        COuvCorpus corpus(context, Named("AVIS"));
        ASSERT_TRUE(corpus.Ouvrir());
        int bon = -1, produit = -1;
        ASSERT_TRUE(corpus.ChercherForme("bon", bon));
        ASSERT_TRUE(corpus.ChercherForme("produit", produit));
        EXPECT_EQ(corpus.CreerLemme({bon, produit}) >= 0, c.lemmas);
    }
}

// Answers that cannot be read (their column gone) are said in a whole French sentence, with the
// reason of the reading and no format mark left in it.
TEST_F(CacheFingerprintTest, AnswersThatCannotBeReadAreSaidWhole) {
    OpenAnswers(kThreeAnswers);
    ChangeAnswers("alter table \"VEL Reponse1\" drop column \"1;1\"");
    COuvCorpus corpus(context, Named("AVIS"));
    EXPECT_FALSE(corpus.Ouvrir());
    const std::string told = StringTable::Format(corpus.GetErreur());
    const std::string start = "Les réponses ouvertes de la question 'Votre avis' ne peuvent pas être lues : ";
    EXPECT_EQ(told.substr(0, start.size()), start) << told;
    EXPECT_GT(told.size(), start.size()) << told;
    EXPECT_EQ(told.find('%'), std::string::npos) << told;
}

// The demo questionnaire (2,000 interviews) in a folder of the test's own.
class DemoCachesTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        EnregistrerOuvertes();
        folder = std::filesystem::path(::testing::TempDir()) / ("demo_caches_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        qesbuild::DemoSurvey::Write(folder);
        Open();
    }
    void TearDown() override {
        context.FermerEtude();
        std::filesystem::remove_all(folder);
        SettingsFixture::TearDown();
    }

    void Open() {
        auto recorder = std::make_unique<RecordingUserInterface>();
        ui = recorder.get();
        context.SetUserInterface(std::move(recorder));
        context.questionnairePath = (folder / "demo.qes").string();
        ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    }

    // Every form of the opinions with its frequency, as the dictionary request prints them.
    std::map<std::string, int> Dictionary() {
        CExecuteurTraitement runner(context);
        EXPECT_EQ(runner.Executer(TableauxReponses::TraitementDictionnaire(
                      *context.TrouverQuestionParNom("SERVICE"), "Dictionnaire", 0, true, 0)),
                  1);
        std::map<std::string, int> printed;
        for (const auto& table : runner.TakeTableaux())
            for (std::int32_t r = 0; r < table->RowCount(); ++r)
                printed[table->GetLibelleLigne(0, r)] = static_cast<int>(table->GetValeur(r, 0));
        return printed;
    }

    // The same counted here from the answers as the file holds them.
    std::map<std::string, int> Counted() {
        std::map<std::string, int> counts;
        db::Database database(context.questionnairePath, db::Database::Access::ReadOnly);
        db::Recordset records(database, "VEL Reponse1");
        for (; !records.isEOF(); records.moveNext()) {
            const db::Value opinion = records.value("14;1");
            if (!opinion.isNull())
                for (const std::string& token : independent_tokens::OwnTokens(opinion.toText()))
                    ++counts[token];
        }
        return counts;
    }

    std::filesystem::path folder;
    CContexteEtude context;
    RecordingUserInterface* ui = nullptr;
};

// «Très» made «Trop» in every opinion by another program, the interviews as many: the
// dictionary counts the answers as they now are.
TEST_F(DemoCachesTest, ASameCountTextChangeIsCountedAsTheAnswersAre) {
    EXPECT_EQ(Dictionary(), Counted());
    context.FermerEtude();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(context.questionnairePath.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "update \"VEL Reponse1\" set \"14;1\" = replace(\"14;1\", 'Très', 'Trop')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    Open();
    const std::map<std::string, int> counted = Counted();
    // As a copy of the questionnaire without caches counts them.
    EXPECT_EQ(counted.at("très"), 98);
    EXPECT_EQ(counted.at("trop"), 323);
    EXPECT_EQ(Dictionary(), counted);
    EXPECT_TRUE(ui->shown.empty());
}

} // namespace
