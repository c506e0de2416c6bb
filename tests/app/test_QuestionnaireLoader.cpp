/*
 * Tests CQuestionnaireLoader on two kinds of input: fixture text written to a temporary file and
 * read through FileSource, or questionnaires built in code and served by CodeSource. Each test
 * loads the questionnaire into a TestSurvey through Load, then checks names, modality codes,
 * levels and iteration values. Codes and Names flatten the results so that a whole list can be
 * compared at once. The last test covers the recoded copies that InsertTwoPerAnswer puts into a
 * survey that is already built.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/QuestionBuilder.h"
#include "LoaderTestSupport.h"
#include "SurveyTestSupport.h"
#include "app/QuestionCalculee.h"
#include "app/QuestionnaireLoader.h"
#include "app/Recodage.h"

using namespace survey_test;

namespace {

// Language ids used as keys for localised captions. The default header declares both, and kFrench
// is the one the fixture names as the questionnaire's language.
constexpr std::int32_t kFrench = 1036;
constexpr std::int32_t kEnglish = 1033;

// Lists modality codes in the order DonnerCodeModalites gives them, so one comparison covers real
// codes and the negative ones the loader appends after them.
std::vector<std::int32_t> Codes(const CQuestionEtendue& question) {
    std::vector<std::int32_t> codes;
    question.DonnerCodeModalites(codes);
    return codes;
}

// Question names in survey order, so that a test checks both which generated questions exist and
// where they were inserted.
std::vector<std::string> Names(const CEnquete& survey) {
    std::vector<std::string> names;
    for (const auto& question : survey.questions)
        names.push_back(question->name);
    return names;
}

// Hands the survey's own containers to Charger by reference and returns its success flag.
// AFailedReadLoadsNothing relies on these staying empty when it is false.
bool Load(CQuestionnaireSource& source, CEnquete& survey) {
    CQuestionnaireLoader loader(source, survey);
    return loader.Charger(survey.languages, survey.questions, survey.levels, survey.versions, survey.questionClasses,
                          survey.questionnaireLanguage, survey.fileVersion);
}

// ---- Fixtures read through the structure layer ---------------------------------------------------

class LoaderFileTest : public ::testing::Test {
protected:
    // Loads the questionnaire described by the body (languages French and English declared).
    static constexpr const char* kHeader = "questionnaire \"Q\" language=fr\n"
                                           "language 1036 fr \"Français\"\n"
                                           "language 1033 en \"English\"\n";

    // `damage`: SQL run on the written file before it is loaded (WriteFixtureText).
    bool LoadFixture(const std::string& body, const std::string& header = kHeader, const std::string& damage = {}) {
        // Every fixture uses the same file name inside its own folder, so a test calls LoadFixture
        // only once.
        const std::string path = folder.Sub("q.qes");
        // The damage SQL runs after the builder has written the file. This creates states the
        // builder refuses, such as a semi-open answer pointing at a modality that does not exist.
        WriteFixtureText(header + body, folder.Path(), path, damage);
        FileSource source(path);
        return Load(source, survey);
    }

    // A name that is not found is recorded as a failure. The first question is returned instead,
    // so the caller's expectation still has an object to read.
    const CQuestionEtendue& Question(const std::string& name) const {
        const CQuestionEtendue* found = survey.TrouverQuestionParNom(name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : *survey.questions.front();
    }

    TemporaryFolder folder;
    TestSurvey survey;
};

TEST_F(LoaderFileTest, ClosedQuestionsGetTheMissingAnswerModalities) {
    ASSERT_TRUE(LoadFixture(R"(
question 1 WITHFLAG closed noanswer
  modality 1 fr "Un"
  modality 2 fr "Deux"
question 2 WITHOUT closed
  modality 1 fr "Un"
  modality 2 fr "Deux"
question 3 FREE numeric
)"));
    struct Case {
        const char* name;
        std::vector<std::int32_t> codes;
    };
    // The noanswer flag adds -1; every closed question gets -2, and a numeric question gets no
    // codes at all.
    const Case cases[] = {{"WITHFLAG", {1, 2, -1, -2}}, {"WITHOUT", {1, 2, -2}}, {"FREE", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Codes(Question(c.name)), c.codes) << c.name;
    // Index 3 is zero-based and lands on code -2, the "Not asked" modality.
    EXPECT_EQ(Question("WITHFLAG").GetModalite(3)->GetLocalisedShortCaption(kEnglish), "Not asked");
    ASSERT_EQ(survey.levels.size(), 1u);
    EXPECT_EQ(survey.levels[0]->name, "Interviews");
    EXPECT_EQ(survey.levels[0]->levelTable, 1);
    // The header gives no version, and the loaded survey reports 404.
    EXPECT_EQ(survey.fileVersion, 404);
    EXPECT_EQ(survey.questionnaireLanguage, kFrench);
}

// Epsilon (13) belongs to modality 9, which BRANDS does not have: the builder refuses it, so the
// file is given it afterwards.
constexpr const char* kSemiOpen = R"(
question 1 BRANDS closed noanswer
  modality 1 fr "Alpha"
  modality 2 fr "Bêta"
  semiopen 11 kind=1 modality=2 fr "Gamma"
  semiopen 12 kind=0 fr "Delta"
  semiopen 13 kind=1 modality=2 fr "Epsilon"
)";
// Moves Epsilon (id 13) onto modality 9, which BRANDS lacks.
constexpr const char* kSemiOpenOfNoModality = "UPDATE SemiOpen SET ModaliteCode = 9 WHERE Id = 13";

TEST_F(LoaderFileTest, GroupedSemiOpenAnswersJoinTheirModality) {
    survey.GroupSemiOpens = true;
    ASSERT_TRUE(LoadFixture(kSemiOpen, kHeader, kSemiOpenOfNoModality));
    const CQuestionEtendue& brands = Question("BRANDS");
    // With grouping, an "other" modality -3 sits after the real codes and before the
    // missing-answer ones.
    EXPECT_EQ(Codes(brands), (std::vector<std::int32_t>{1, 2, -3, -1, -2}));
    // Index 1 is modality 2, which receives Gamma (kind 1, modality 2) as -11.
    EXPECT_EQ(brands.GetModaliteEtendue(1)->values, std::vector<std::int32_t>{-11});
    // The other kinds, and a kind 1 whose modality does not exist, go to the "other" modality.
    EXPECT_EQ(brands.GetModaliteEtendue(2)->values, (std::vector<std::int32_t>{-12, -13}));
    EXPECT_EQ(brands.GetModalite(2)->GetLocalisedShortCaption(kFrench), "Autre (préciser)");
}

TEST_F(LoaderFileTest, UngroupedSemiOpenAnswersOfOtherKindsBecomeModalities) {
    survey.GroupSemiOpens = false;
    ASSERT_TRUE(LoadFixture(kSemiOpen, kHeader, kSemiOpenOfNoModality));
    const CQuestionEtendue& brands = Question("BRANDS");
    // Ungrouped, the kind-0 answer 12 becomes its own modality -12, placed before -1 and -2.
    // Epsilon, whose modality does not exist, still falls to -3.
    EXPECT_EQ(Codes(brands), (std::vector<std::int32_t>{1, 2, -3, -12, -1, -2}));
    EXPECT_EQ(brands.GetModalite(3)->GetLocalisedShortCaption(kFrench), "Delta");
    EXPECT_EQ(brands.GetModaliteEtendue(1)->values, std::vector<std::int32_t>{-11});
    EXPECT_EQ(brands.GetModaliteEtendue(2)->values, std::vector<std::int32_t>{-13});
    // The modality made from Delta carries no values of its own.
    EXPECT_TRUE(brands.GetModaliteEtendue(3)->values.empty());
}

TEST_F(LoaderFileTest, AnExpandedLoopWithOneSubQuestion) {
    ASSERT_TRUE(LoadFixture(R"(
loop 50 L expand
  modality 1 fr "A"
  modality 2 fr "B"
  question 51 Q closed
    caption fr "Q" "Note de ??L??"
    modality 1 fr "Oui"
end
)"));
    // The loop and its sub-question stay in place, followed by one copy per iteration. With a
    // single sub-question, each copy is named by its iteration's caption.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"L", "Q", "A", "B"}));
    ASSERT_EQ(survey.levels.size(), 2u);
    EXPECT_EQ(survey.levels[1]->code, 50);
    // The loop opens level 1 under the interview level.
    EXPECT_EQ(survey.levels[1]->depth, 1);
    const CQuestionEtendue& loop = *survey.questions[0];
    EXPECT_EQ(loop.kind, 1);
    EXPECT_EQ(loop.type, 1);
    EXPECT_EQ(loop.generated, 1);
    EXPECT_EQ(loop.level, 1);
    // The loop gets -2 but not -1, since it has no noanswer flag.
    EXPECT_EQ(Codes(loop), (std::vector<std::int32_t>{1, 2, -2}));
    EXPECT_EQ(survey.questions[1]->level, 1);
    EXPECT_TRUE(survey.questions[1]->values.empty());
    struct Case {
        int index;
        std::vector<std::int32_t> values;
        const char* caption;
    };
    const Case cases[] = {{2, {1}, "Note de A"}, {3, {2}, "Note de B"}};
    for (const Case& c : cases) {
        const CQuestionEtendue& iteration = *survey.questions[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(iteration.level, 0);
        EXPECT_EQ(iteration.code, 51);
        EXPECT_EQ(iteration.values, c.values);
        EXPECT_EQ(iteration.GetLocalisedLongCaption(kFrench), c.caption);
    }
}

TEST_F(LoaderFileTest, AnExpandedLoopWithTwoSubQuestions) {
    ASSERT_TRUE(LoadFixture(R"(
loop 50 L expand
  modality 1 fr "A"
  modality 2 fr "B"
  question 51 Q1 numeric
  question 52 Q2 open
end
question 60 AFTER open
)"));
    // With two sub-questions, each copy is named "sub-question (iteration)". Copies are grouped by
    // iteration, and the question after the loop follows them.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"L", "Q1", "Q2", "Q1 (A)", "Q2 (A)", "Q1 (B)", "Q2 (B)",
                                                       "AFTER"}));
    // Index 6 is "Q2 (B)", so its value is iteration B's code 2.
    EXPECT_EQ(survey.questions[6]->values, std::vector<std::int32_t>{2});
    EXPECT_EQ(survey.questions[7]->level, 0);
}

TEST_F(LoaderFileTest, ALoopCountedByANumber) {
    ASSERT_TRUE(LoadFixture(R"(
loop 50 L count=3 expand
  question 51 Q numeric
end
)"));
    // A count of 3 makes iterations 1 to 3, named by their numbers.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"L", "Q", "1", "2", "3"}));
    const CQuestionEtendue& loop = *survey.questions[0];
    // Counted loops come out as type 5 with one answer and an upper bound equal to the count.
    EXPECT_EQ(loop.type, 5);
    EXPECT_EQ(loop.answerCount, 1);
    EXPECT_DOUBLE_EQ(loop.upperBound, 3.0);
    for (std::int32_t k = 1; k <= 3; ++k)
        EXPECT_EQ(survey.questions[static_cast<std::size_t>(k) + 1]->values, std::vector<std::int32_t>{k});
}

TEST_F(LoaderFileTest, LoopsWithoutTheExpandFlagStayAtTheirLevel) {
    ASSERT_TRUE(LoadFixture(R"(
loop 50 L
  modality 1 fr "A"
  question 51 Q numeric
end
)"));
    // Without expand, no per-iteration copies are generated.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"L", "Q"}));
}

TEST_F(LoaderFileTest, LoopsOfOneCodeOrNamingASharedLevelShareIt) {
    ASSERT_TRUE(LoadFixture(R"(
loop 50 FIRST
  modality 1 fr "A"
  question 51 Q1 numeric
end
loop 50 SECOND
  modality 1 fr "A"
  question 52 Q2 numeric
end
loop 70 THIRD sharedlevel=50
  modality 1 fr "A"
  question 53 Q3 numeric
end
)"));
    // FIRST and SECOND share code 50, and THIRD names level 50, so only one loop level is created.
    ASSERT_EQ(survey.levels.size(), 2u);
    for (const char* name : {"FIRST", "Q1", "SECOND", "Q2", "THIRD", "Q3"})
        EXPECT_EQ(Question(name).level, 1) << name;
}

TEST_F(LoaderFileTest, ANoLevelLoopOverOneNumericQuestion) {
    ASSERT_TRUE(LoadFixture(R"(
loop 50 L nolevel
  modality 1 fr "A"
  question 51 Q numeric
end
loop 60 M nolevel
  modality 1 fr "A"
  question 61 R closed
    modality 1 fr "Oui"
end
)"));
    // Loop L over a single numeric question becomes one per-level question "L (P)". Loop M, over a
    // closed question, leaves nothing in the survey.
    EXPECT_EQ(Names(survey), std::vector<std::string>{"L (P)"});
    const CQuestionEtendue& perLevel = *survey.questions[0];
    EXPECT_EQ(perLevel.type, 8);
    EXPECT_EQ(perLevel.kind, 1);
    EXPECT_EQ(perLevel.generated, 1);
    EXPECT_EQ(perLevel.level, 0);
    // The per-level question keeps a link to the question it summarises, here code 51.
    ASSERT_NE(perLevel.GetQuestionNiveau(), nullptr);
    EXPECT_EQ(perLevel.GetQuestionNiveau()->code, 51);
    // A nolevel loop creates no level.
    EXPECT_EQ(survey.levels.size(), 1u);
}

TEST_F(LoaderFileTest, ItemsOutOfUseAreDroppedWithTheirSubQuestions) {
    ASSERT_TRUE(LoadFixture(R"(
chapter 100 OLD notinuse
  question 1 UNDER_OLD numeric
end
chapter 200 KEPT notinanalysis
  question 2 SHOWN numeric
  loop 50 HIDDEN notinanalysis
    modality 1 fr "A"
    question 3 UNDER_HIDDEN numeric
  end
  question 4 LAST numeric
end
)"));
    // The notinuse chapter goes with its question. The notinanalysis chapter KEPT stays, but the
    // notinanalysis loop HIDDEN inside it is dropped together with its sub-question.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"KEPT", "SHOWN", "LAST"}));
    // The dropped loop leaves no level behind.
    EXPECT_EQ(survey.levels.size(), 1u);
}

TEST_F(LoaderFileTest, AVersion400FileSpeaksTheProgramsLanguage) {
    survey.applicationLanguage = kEnglish;
    ASSERT_TRUE(LoadFixture("question 1 SEXE closed\n  modality 1 fr \"Homme\"\n",
                            "questionnaire \"Q\" language=fr version=400\nlanguage 1036 fr \"Français\"\n"));
    ASSERT_EQ(survey.languages.size(), 1u);
    // In a version 400 file, the declared French is replaced by the program's language, which
    // becomes the only language and the default.
    EXPECT_EQ(survey.languages[0].id, kEnglish);
    EXPECT_TRUE(survey.languages[0].isDefault);
    EXPECT_EQ(survey.questionnaireLanguage, kEnglish);
    EXPECT_EQ(survey.fileVersion, 400);
    // Index 1 is -2, which is captioned in the program's language.
    EXPECT_EQ(Question("SEXE").GetModalite(1)->GetLocalisedShortCaption(kEnglish), "Not asked");
}

// ---- Questionnaires built in code ---------------------------------------------------------------

void AddIteration(CQuestion& loop, std::int32_t code, const std::string& caption) {
    // Adds one iteration as a modality whose code is the iteration code, with a French short
    // caption.
    auto modality = std::make_unique<CModalite>(code);
    modality->SetLocalisedShortCaption(kFrench, caption);
    loop.AddModalite(std::move(modality));
}

// The smallest questionnaire the loader accepts in these tests: French as its language and one
// default version.
void FrenchQuestionnaire(CQuestionnaire& questionnaire) {
    questionnaire.language = kFrench;
    questionnaire.AddLanguage(CLanguage(kFrench, "Français"));
    questionnaire.versions.push_back(CVersion{});
}

TEST(LoaderCodeTest, AFailedReadLoadsNothing) {
    TestSurvey survey;
    CodeSource source([](CQuestionnaire& q) { FrenchQuestionnaire(q); });
    // The read fails even though a variable table is offered, so the test can show that recodes
    // are never read.
    source.failing = true;
    source.hasVariableTable = true;
    EXPECT_FALSE(Load(source, survey));
    EXPECT_TRUE(survey.questions.empty());
    EXPECT_TRUE(survey.levels.empty());
    EXPECT_EQ(source.recodeReads, 0);
}

TEST(LoaderCodeTest, AnEmptyQuestionnaireWithComputedVariables) {
    TestSurvey survey;
    CodeSource source([](CQuestionnaire& q) { FrenchQuestionnaire(q); });
    source.hasVariableTable = true;
    source.variables = {{4, "Score"}, {9, "Indice"}};
    ASSERT_TRUE(Load(source, survey));
    EXPECT_EQ(survey.levels.size(), 1u);
    EXPECT_EQ(survey.versions.size(), 1u);
    // The variable table adds a group "Questions calculées", followed by one question per computed
    // variable in table order.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"Questions calculées", "Score", "Indice"}));
    const CQuestionEtendue& group = *survey.questions[0];
    // The group takes code -100000 and depth 1. Each variable takes its id negated, so 4 becomes
    // -4.
    EXPECT_EQ(group.code, -100000);
    EXPECT_EQ(group.kind, 0);
    EXPECT_EQ(group.depth, 1);
    EXPECT_EQ(group.GetLocalisedLongCaption(kFrench), "Questions calculées");
    EXPECT_EQ(survey.questions[1]->code, -4);
    EXPECT_EQ(survey.questions[2]->code, -9);
    // newQuestionCode is the highest variable id, 9.
    EXPECT_EQ(survey.newQuestionCode, 9);
    // Recodes are read once when the load succeeds.
    EXPECT_EQ(source.recodeReads, 1);
}

TEST(LoaderCodeTest, WithoutTheVariableTableNoGroupIsMade) {
    TestSurvey survey;
    CodeSource source([](CQuestionnaire& q) {
        FrenchQuestionnaire(q);
        q.AddQuestion(Item(1, "AGE", 1, 1, 5));
    });
    ASSERT_TRUE(Load(source, survey));
    // Without a variable table, no computed-question group is added.
    EXPECT_EQ(Names(survey), std::vector<std::string>{"AGE"});
}

// Nested expanded loops: the names carry both iterations, the values both codes in nesting
// order.
TEST(LoaderCodeTest, NestedExpandedLoops) {
    TestSurvey survey;
    CodeSource source([](CQuestionnaire& q) {
        FrenchQuestionnaire(q);
        auto outer = Item(50, "OUT", 1, 2, 1);
        outer->expandIterations = true;
        AddIteration(*outer, 1, "A");
        AddIteration(*outer, 2, "B");
        q.AddQuestion(std::move(outer));
        auto inner = Item(60, "IN", 2, 2, 1);
        inner->expandIterations = true;
        AddIteration(*inner, 7, "X");
        q.AddQuestion(std::move(inner));
        q.AddQuestion(Item(61, "Q", 3, 1, 5));
        q.AddQuestion(Item(62, "X", 1, 1, 5));
    });
    ASSERT_TRUE(Load(source, survey));
    // Built at its level, the outer loop's content is not expanded: the inner iterations appear
    // only under the outer ones.
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"OUT", "IN", "Q", "IN (A)", "A x X", "IN (B)", "B x X", "X"}));
    // Three levels: interviews, the outer loop and the inner loop at depth 2.
    ASSERT_EQ(survey.levels.size(), 3u);
    EXPECT_EQ(survey.levels[2]->depth, 2);
    EXPECT_EQ(survey.questions[1]->level, 2);
    EXPECT_EQ(survey.questions[2]->level, 2);
    EXPECT_EQ(survey.questions[3]->level, 2);
    EXPECT_EQ(survey.questions[3]->values, std::vector<std::int32_t>{1});
    // The inner copy under A is named "A x X" and carries values {1, 7}, outer code first. It
    // drops to level 0.
    EXPECT_EQ(survey.questions[4]->values, (std::vector<std::int32_t>{1, 7}));
    EXPECT_EQ(survey.questions[4]->level, 0);
    EXPECT_EQ(survey.questions[6]->values, (std::vector<std::int32_t>{2, 7}));
    // X, after both loops, carries no iteration values.
    EXPECT_TRUE(survey.questions[7]->values.empty());
}

TEST(LoaderCodeTest, ASecondSingleSubQuestionOfTheSameNameKeepsItsOwnName) {
    TestSurvey survey;
    CodeSource source([](CQuestionnaire& q) {
        FrenchQuestionnaire(q);
        for (std::int32_t code : {50, 70}) {
            auto loop = Item(code, code == 50 ? "L1" : "L2", 1, 2, 1);
            loop->expandIterations = true;
            AddIteration(*loop, 1, "A");
            q.AddQuestion(std::move(loop));
            q.AddQuestion(Item(code + 1, code == 50 ? "Q1" : "Q2", 2, 1, 5));
        }
    });
    ASSERT_TRUE(Load(source, survey));
    // The second loop's single sub-question cannot take the name "A", which the first loop's copy
    // already holds, so it becomes "Q2 (A)".
    EXPECT_EQ(Names(survey), (std::vector<std::string>{"L1", "Q1", "A", "L2", "Q2", "Q2 (A)"}));
}

// ---- Recoded questions ----------------------------------------------------------------------------


TEST(InsererRecodage, InsertsARecodedCopyAfterEveryMatchingQuestion) {
    TestSurvey survey;
    CQuestionEtendue& age = AddQuestion(survey, 5, "AGE", 1, 1, 5);
    age.hasNoAnswer = 1;
    age.shortCaptions[0] = "Âge";
    age.longCaptions[0] = "Âge de la personne";
    CQuestionEtendue& iteration = AddQuestion(survey, 5, "AGE (A)", 1, 1, 5);
    iteration.values = {1};
    iteration.shortCaptions[0] = "Âge (A)";
    AddQuestion(survey, 5, "AGE TEXT", 1, 1, 4); // not applicable
    AddQuestion(survey, 6, "OTHER", 1, 1, 5);
    // Inserts a copy with recode 33 after each question of code 5 that is not excluded. AGE TEXT
    // and OTHER are left alone.
    InsertTwoPerAnswer(survey, 33, 5, 0, "en classes");

    EXPECT_EQ(Names(survey), (std::vector<std::string>{"AGE", "en classes", "AGE (A)", "AGE (A) en classes",
                                                       "AGE TEXT", "OTHER"}));
    const CQuestionEtendue& recoded = *survey.questions[1];
    EXPECT_EQ(recoded.recodeId, 33);
    EXPECT_EQ(recoded.depth, 2);
    // The copy is made multiple with two answers and no noanswer flag, and it keeps the source's
    // iteration values (index 3 has {1}).
    EXPECT_EQ(recoded.answerCount, 2);
    EXPECT_TRUE(recoded.multipleAnswers);
    EXPECT_EQ(recoded.hasNoAnswer, 0);
    EXPECT_EQ(recoded.type, 1);
    ASSERT_NE(recoded.GetRecodage(), nullptr);
    EXPECT_EQ(recoded.GetRecodage()->id, 33);
    EXPECT_EQ(survey.questions[3]->values, std::vector<std::int32_t>{1});
    // Titled by the recode, not by the caption of the question it recodes.
    EXPECT_EQ(recoded.shortCaptions.at(0), "en classes");
    EXPECT_EQ(recoded.longCaptions.at(0), "en classes");
    EXPECT_EQ(survey.questions[3]->shortCaptions.at(0), "Âge (A) en classes");

    // A recode of a recoded question matches only the questions carrying that recode.
    InsertTwoPerAnswer(survey, 34, 5, 33, "bis");
    EXPECT_EQ(survey.questions[2]->name, "bis");
    // Its copy follows "en classes" at index 2 and reports 4 answers. The survey grows from 6 to 8
    // questions.
    EXPECT_EQ(survey.questions[2]->answerCount, 4);
    EXPECT_EQ(survey.questions.size(), 8u);
}

} // namespace
