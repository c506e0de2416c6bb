// The variables made from the dictionary of an open question: each modality a list of words and
// quoted segments, each interview receiving every modality whose list its answer holds. The
// expected codes are read off the six answers below by hand, and on the demo counted by the
// test's own reading of the raw answers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SqlTestSupport.h"
#include "VariablesTestSupport.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/StringTable.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/OuvCorpus.h"
#include "support/DemoSurveyFolder.h"
#include "variables/CalculDictionnaire.h"
#include "variables/ConstructionVariable.h"

using namespace variables_test;

namespace {

constexpr const char* kAnswers = R"(
questionnaire "Dictionnaire" language=fr
language 1036 fr "Français"
question 1 AVIS open
question 2 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
records
Cle1,1;1,2;1
1,"Trop cher pour moi",1
2,"Bon prix",2
3,"vraiment TROP cher",1
4,"Les prix sont chers",2
5,,1
6,"Service rapide, bon accueil",2
end
)";

// "trop cher" is a repeated segment (answers 1 and 3); "inconnu" is in no answer.
constexpr const char* kCaptions = "Prix|Service|Cher|Bon|";
constexpr const char* kLists = "prix \"trop cher\"|  service accueil inconnu |cher|Bon|";

using Positions = std::vector<std::vector<int>>;

class VariableDictionnaireTest : public VariablesFixture {
protected:
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerQuestionsCalculees();
        EnregistrerOuvertes();
        OpenFixture(kAnswers, "dictionnaire");
    }

    PartiesVariable Parts(CQuestionEtendue* source, const std::string& lists = kLists) {
        PartiesVariable parts;
        parts.label = "Thèmes";
        parts.kind = CVariableCalculee::kDictionnaire;
        parts.themes = kCaptions;
        parts.definition = lists;
        parts.source1 = source;
        return parts;
    }

    // The modality positions each interview holds, in interview order.
    Positions Received(CQuestionEtendue& question) {
        CDataAccess access(context, true);
        CMatriceCodes codes;
        EXPECT_TRUE(access.LireReponsesFermeesNiveau(question, 0, codes)) << access.GetErrorText();
        Positions rows(static_cast<std::size_t>(codes.GetNbLignes()));
        for (int row = 0; row < codes.GetNbLignes(); ++row)
            for (int column = 0; column < codes.GetNbColonnes(); ++column)
                if (codes.GetAt(row, column) >= 0 && codes.GetAt(row, column) < question.GetNbreModalite())
                    rows[static_cast<std::size_t>(row)].push_back(codes.GetAt(row, column));
        return rows;
    }
};

TEST(CalculDictionnaire, WordListsSplitAtBlanksWithQuotedSegmentsWhole) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
        std::vector<std::string> segments;
    } cases[] = {
        {"prix \"trop cher\"", {"prix"}, {"trop cher"}},
        {"  a   b  ", {"a", "b"}, {}},
        {"avant\"au milieu\"après", {"avant", "après"}, {"au milieu"}},
        {"\"jamais fermé", {}, {"jamais fermé"}},
        {"", {}, {}},
        {"\"\"", {}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CalculDictionnaire::ListeMots list = CalculDictionnaire::DecouperListe(c.text);
        EXPECT_EQ(list.mots, c.words);
        EXPECT_EQ(list.segments, c.segments);
    }
}

TEST_F(VariableDictionnaireTest, EachInterviewReceivesEveryModalityItsAnswerHoldsAndKeepsItAfterReopening) {
    Message error;
    CQuestionEtendue* built = CConstructionVariable::Construire(context, nullptr, Parts(&Named("AVIS")), error);
    ASSERT_NE(built, nullptr) << StringTable::Format(error);
    // Prix: "prix" in 2 and 4, the segment in 1 and 3; Service: 6; Cher: the form alone, so not
    // "chers" (4); Bon: 2 and 6, capitals folded. Interview 5 answered nothing.
    const Positions expected = {{0, 2}, {0, 3}, {0, 2}, {0}, {}, {1, 3}};
    EXPECT_EQ(Received(*built), expected);

    ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    EXPECT_EQ(Received(Named("Thèmes")), expected);
}

// A quoted segment codes every answer holding its forms in that order, met once or kept out of the
// repeated segments; a word or segment that no answer holds is named once the variable is built.
TEST_F(VariableDictionnaireTest, SegmentsCodeEveryAnswerHoldingThemAndWhatNoAnswerHoldsIsNamed) {
    Message error;
    PartiesVariable parts = Parts(&Named("AVIS"), "\"bon accueil\" \"Les prix\"|\"trop cher pour\" absent|"
                                                  "\"prix bon\" \"service, rapide\"|l'accueil|");
    CQuestionEtendue* built = CConstructionVariable::Construire(context, nullptr, parts, error);
    ASSERT_NE(built, nullptr) << StringTable::Format(error);
    // "bon accueil" in 6 alone and "les prix" in 4 alone; "trop cher pour" in 1; "service rapide"
    // in 6 across its comma; "l'accueil" is the forms l then accueil, which no answer holds.
    EXPECT_EQ(Received(*built), (Positions{{1}, {}, {}, {0}, {}, {0, 2}}));
    EXPECT_EQ(ui->ShownTexts(),
              std::vector<std::string>{StringTable::Format(Message(
                  StringTable::kMotsAbsentsDesReponses, {"Thèmes", "absent, \"prix bon\", l'accueil"}))});
}

TEST_F(VariableDictionnaireTest, RecalculationFollowsALemmaMadeAfterwards) {
    Message error;
    ASSERT_NE(CConstructionVariable::Construire(context, nullptr, Parts(&Named("AVIS")), error), nullptr);
    {
        COuvCorpus corpus(context, Named("AVIS"));
        ASSERT_TRUE(corpus.Ouvrir());
        int cher = 0;
        int chers = 0;
        ASSERT_TRUE(corpus.ChercherForme("cher", cher));
        ASSERT_TRUE(corpus.ChercherForme("chers", chers));
        corpus.CreerLemme({cher, chers});
    }
    ASSERT_TRUE(CConstructionVariable::Recalculer(context, Named("Thèmes"), error)) << StringTable::Format(error);
    // The lemma "cher" now holds "chers": interview 4 receives Cher too.
    EXPECT_EQ(Received(Named("Thèmes")), (Positions{{0, 2}, {0, 3}, {0, 2}, {0, 2}, {}, {1, 3}}));
}

// Another program changed an answer, the interviews as many: recalculating every variable codes
// the answers as they now are, not as the dictionary's files last saw them.
TEST_F(VariableDictionnaireTest, RecalculationReadsTheAnswersAsTheyNowAre) {
    Message error;
    ASSERT_NE(CConstructionVariable::Construire(context, nullptr, Parts(&Named("AVIS")), error), nullptr);
    const std::string path = context.questionnairePath;
    context.FermerEtude();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "update \"VEL Reponse1\" set \"1;1\" = 'Bon accueil' where Cle1 = 2", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    context.questionnairePath = path;
    ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    EXPECT_TRUE(CConstructionVariable::RecalculerTout(context).empty());
    // Interview 2 now says «Bon accueil»: Service and Bon, no longer Prix.
    EXPECT_EQ(Received(Named("Thèmes")), (Positions{{0, 2}, {1, 3}, {0, 2}, {0}, {}, {1, 3}}));
}

TEST_F(VariableDictionnaireTest, ASourceThatIsNotAnOpenQuestionOrListsThatDisagreeBuildNothing) {
    const int questions = context.DonnerNbreQuestions();
    struct Case {
        const char* name;
        CQuestionEtendue* source;
        const char* lists;
        std::int32_t message;
    } cases[] = {
        {"closed source", &Named("SEXE"), kLists, StringTable::kSelectionnerQuestionAutorisee},
        {"no source", nullptr, kLists, StringTable::kSelectionnerQuestionAutorisee},
        {"three lists for four captions", &Named("AVIS"), "a|b|c|", StringTable::kVariableDefinitionIncoherente},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Message error;
        EXPECT_EQ(CConstructionVariable::Construire(context, nullptr, Parts(c.source, c.lists), error), nullptr);
        EXPECT_EQ(error.id, c.message);
        EXPECT_EQ(context.DonnerNbreQuestions(), questions);
    }
}

// The demo's opinions of the service: "personne ne répond" always goes on "au téléphone", so the
// repeated segments keep only the longer one; the segment still codes every answer holding it.
class DemoDictionnaireTest : public FixtureStudyTest {
protected:
    static constexpr int kInterviews = 2000;

    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerQuestionsCalculees();
        EnregistrerOuvertes();
        folder = std::filesystem::path(::testing::TempDir()) / ("demo_" + TestName());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / "demo.qes";
        std::filesystem::copy_file(DemoSurveyFolder::QuestionnairePath(kInterviews), path);
        auto recorder = std::make_unique<RecordingUserInterface>();
        ui = recorder.get();
        context.SetUserInterface(std::move(recorder));
        context.questionnairePath = path.string();
        ASSERT_TRUE(context.OuvrirEtude()) << context.GetLastError();
    }

    void TearDown() override {
        CQuestionCalculee::EnregistrerFabrique(nullptr);
        FixtureStudyTest::TearDown();
    }

    // Lower-case words of the text: runs of letters and digits, every byte of a multi-byte
    // character taken as a letter.
    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> words(1);
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80 || std::isalnum(byte)) {
                words.back().push_back(static_cast<char>(std::tolower(byte)));
            } else if (!words.back().empty()) {
                words.emplace_back();
            }
        }
        if (words.back().empty())
            words.pop_back();
        return words;
    }

    static bool Holds(const std::vector<std::string>& words, const std::vector<std::string>& wanted) {
        for (std::size_t i = 0; i + wanted.size() <= words.size(); ++i)
            if (std::equal(wanted.begin(), wanted.end(), words.begin() + static_cast<std::ptrdiff_t>(i)))
                return true;
        return false;
    }

    // For each interview in key order, whether its raw answer to SERVICE holds the words in order.
    std::vector<bool> RawAnswersHolding(const std::vector<std::string>& wanted) {
        std::vector<bool> holding;
        for (const auto& row : Query(context.questionnairePath, "SELECT \"14;1\" FROM \"VEL Reponse1\" ORDER BY Cle1"))
            holding.push_back(Holds(Words(row.at(0)), wanted));
        return holding;
    }

    std::vector<bool> Coded(CQuestionEtendue& question) {
        CDataAccess access(context, true);
        CMatriceCodes codes;
        EXPECT_TRUE(access.LireReponsesFermeesNiveau(question, 0, codes)) << access.GetErrorText();
        std::vector<bool> coded(static_cast<std::size_t>(codes.GetNbLignes()), false);
        for (int row = 0; row < codes.GetNbLignes(); ++row)
            coded[static_cast<std::size_t>(row)] = codes.GetAt(row, 0) == 0;
        return coded;
    }
};

TEST_F(DemoDictionnaireTest, ASegmentThePruningLeftOutCodesEveryAnswerHoldingIt) {
    {
        COuvCorpus corpus(context, Named("SERVICE"));
        ASSERT_TRUE(corpus.Ouvrir() && corpus.ChargerSegments());
        int index = 0;
        ASSERT_FALSE(corpus.ChercherSegment("personne ne répond", index));
        ASSERT_TRUE(corpus.ChercherSegment("personne ne répond au téléphone", index));
    }
    PartiesVariable parts;
    parts.label = "Injoignable";
    parts.kind = CVariableCalculee::kDictionnaire;
    parts.themes = "Personne ne répond|";
    parts.definition = "\"personne ne répond\"|";
    parts.source1 = &Named("SERVICE");
    Message error;
    CQuestionEtendue* built = CConstructionVariable::Construire(context, nullptr, parts, error);
    ASSERT_NE(built, nullptr) << StringTable::Format(error);

    const std::vector<bool> expected = RawAnswersHolding({"personne", "ne", "répond"});
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kInterviews));
    EXPECT_EQ(std::count(expected.begin(), expected.end(), true), 47);
    EXPECT_EQ(Coded(*built), expected);
    EXPECT_TRUE(ui->shown.empty()) << ::testing::PrintToString(ui->ShownTexts());
}

} // namespace
