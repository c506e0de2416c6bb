// The reading facade over scripted table readers: which source each kind of question is read
// from, values of closed questions, carried reads, and the derived reads of the recodes (grouped
// modalities, intervals, discrete values, change of level) through small recode doubles.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SurveyTestSupport.h"
#include "app/CacheDonnees.h"
#include "app/DataAccess.h"
#include "app/MatriceCodes.h"
#include "app/Recodage.h"
#include "app/StringTable.h"
#include "app/VecteurDouble.h"

using namespace survey_test;

namespace {

constexpr double kNotAsked = -888888.88;
constexpr double kNoAnswer = -999999.99;
constexpr std::int16_t kE = CMatriceCodes::kEmptyCell;

using Rows = std::vector<std::vector<std::int16_t>>;

// Sizes the matrix first, then writes each given cell; a row shorter than `columns` leaves its
// remaining cells unwritten, so MatrixOf({{0}}, 1) gives one row of one cell.
CMatriceCodes MatrixOf(const Rows& rows, int columns) {
    CMatriceCodes matrix(static_cast<std::int16_t>(columns));
    matrix.SetNbLignes(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            matrix.SetAt(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    return matrix;
}

// Copies every cell, row by row, into plain vectors so a lent matrix can still be compared after
// it has been given back to its cache.
Rows RowsOf(const CMatriceCodes& matrix) {
    Rows rows(static_cast<std::size_t>(matrix.GetNbLignes()));
    for (int r = 0; r < matrix.GetNbLignes(); ++r)
        for (int c = 0; c < matrix.GetNbColonnes(); ++c)
            rows[static_cast<std::size_t>(r)].push_back(matrix.GetAt(r, c));
    return rows;
}

// Copies the vector's values in index order, for the same reason as RowsOf.
std::vector<double> ValuesOf(const CVecteurDouble& vector) {
    std::vector<double> values;
    for (int i = 0; i < vector.GetSize(); ++i)
        values.push_back(vector.GetAt(i));
    return values;
}

// Sizes the vector to the list, then sets each value at its own index.
CVecteurDouble VectorOf(const std::vector<double>& values) {
    CVecteurDouble vector(static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        vector.SetAt(static_cast<int>(i), values[i]);
    return vector;
}

// A recode of any type whose lookups answer what the test sets.
class RecodeDouble : public CRecodage {
public:
    // The type is fixed at construction because GetType must answer it before any field is set;
    // the lookups below answer only from the public fields.
    RecodeDouble(CEnquete* survey, std::int16_t type) : CRecodage(survey), m_type(type) {}

    std::int16_t GetType() const override { return m_type; }
    // These three hooks answer constants; the tests steer the reads only through the type and the
    // public fields.
    int DonnerNombreReponses(const CQuestionEtendue&) const override { return 1; }
    void Appliquer(CQuestionEtendue&, bool) const override {}
    bool EstApplicable(const CQuestionEtendue&) const override { return true; }

    bool GetEstCumule() const override { return everyOccurrence; }
    std::int16_t GetSousType() const override { return rule; }
    int GetNiveauDepart() const override { return sourceLevel; }
    int GetNiveauArrivee() const override { return targetLevel; }
    // Records the level it was asked at, then appends the groups scripted for the code. A code
    // with no script appends nothing, and groups already in the caller's vector are kept.
    void DonnerGroupesDuCode(std::int32_t code, int level, std::vector<std::int16_t>& groups) const override {
        lookedUpLevel = level;
        const auto found = groupsOfCode.find(code);
        if (found != groupsOfCode.end())
            groups.insert(groups.end(), found->second.begin(), found->second.end());
    }
    // Both counts return classCount and both lookups go through ClassOf, so an interval recode and
    // a discrete one class the same values alike.
    int DonnerNombreClasses() const override { return classCount; }
    std::int16_t DonnerClasse(double value) const override { return ClassOf(value); }
    int DonnerNombreValeurs() const override { return classCount; }
    std::int16_t DonnerIndexValeur(double value) const override { return ClassOf(value); }

    // These fields are returned by GetEstCumule, GetSousType, GetNiveauDepart and
    // GetNiveauArrivee; tests set them before building the recoded question.
    bool everyOccurrence = false;
    std::int16_t rule = 0;
    int sourceLevel = 0;
    int targetLevel = 0;
    // Groups per modality code, appended in the order listed.
    std::map<std::int32_t, std::vector<std::int16_t>> groupsOfCode;
    int classCount = 0;
    std::vector<double> classUpperBounds; // class i holds values up to bound i; above the last: none
    // Mutable because the const lookup writes it; it stays -1 until DonnerGroupesDuCode is first
    // called.
    mutable int lookedUpLevel = -1;

protected:
    // Copies every field, the scripted answers with them, so a clone answers as the double it came
    // from.
    std::unique_ptr<CRecodage> Clone() const override { return std::make_unique<RecodeDouble>(*this); }

private:
    // Returns the first class whose upper bound the value does not exceed, so the bounds must
    // ascend. With {10, 20, 30}, 5 gives 0, 20 gives 1 since the bound is inclusive, and 45 gives
    // kNoGroup.
    std::int16_t ClassOf(double value) const {
        for (std::size_t i = 0; i < classUpperBounds.size(); ++i)
            if (value <= classUpperBounds[i])
                return static_cast<std::int16_t>(i);
        return kNoGroup;
    }

    std::int16_t m_type;
};

// Table readers that answer scripted containers through the survey's caches, as the real ones
// do, and count which reader each question went to.
class ScriptedAccess : public CDataAccess {
public:
    explicit ScriptedAccess(CEnquete& survey) : CDataAccess(survey, false) {}

    // Each override counts its call under its own name and lends from the script. The two closed
    // readers share one script, as do the two numeric ones, so only the counts tell them apart.
    bool LireTableFermee(CQuestionEtendue& question, CMatriceCodes*& out) override {
        ++calls["LireTableFermee"];
        return Lend(question, closed, out);
    }
    bool LireTableCleFermee(CQuestionEtendue& question, CMatriceCodes*& out) override {
        ++calls["LireTableCleFermee"];
        return Lend(question, closed, out);
    }
    bool LireTableNumerique(CQuestionEtendue& question, CVecteurDouble*& out) override {
        ++calls["LireTableNumerique"];
        return Lend(question, numeric, out);
    }
    bool LireTableCleNumerique(CQuestionEtendue& question, CVecteurDouble*& out) override {
        ++calls["LireTableCleNumerique"];
        return Lend(question, numeric, out);
    }
    // Open answers bypass the caches: they are copied straight from the script, and a question
    // with no script reads as false.
    bool LireTableOuverte(CQuestionEtendue& question, std::vector<std::string>& out) override {
        ++calls["LireTableOuverte"];
        const auto found = open.find(&question);
        if (found == open.end())
            return false;
        out = found->second;
        return true;
    }

    // Scripts are keyed by the question's address, so they must be set on the very object the
    // facade reads.
    std::map<const CQuestionEtendue*, CMatriceCodes> closed;
    std::map<const CQuestionEtendue*, CVecteurDouble> numeric;
    std::map<const CQuestionEtendue*, std::vector<std::string>> open;
    // Number of calls per reader name; a reader never called has no entry.
    std::map<std::string, int> calls;

private:
    // Answers from the survey's cache when it already keeps the question; otherwise it copies the
    // scripted container into the cache and lends the cached copy, and out stays null when neither
    // has it. Because the copy is kept, a later read succeeds even after the script is cleared,
    // which the kept-result tests rely on.
    template <class Container>
    bool Lend(CQuestionEtendue& question, const std::map<const CQuestionEtendue*, Container>& script, Container*& out) {
        out = nullptr;
        // Closed matrices go to the closed-answer cache; every other container, here
        // CVecteurDouble, goes to the numeric cache.
        CCacheDonnees* cache = std::is_same_v<Container, CMatriceCodes> ? GetEnquete()->GetClosedAnswerCache()
                                                                         : GetEnquete()->GetNumericCache();
        if (CObjetDonnees* kept = nullptr; cache->Chercher(&question, kept)) {
            // The cast relies on the cache keeping, for a question, a container of the type this
            // reader lends.
            out = static_cast<Container*>(kept);
            return true;
        }
        const auto found = script.find(&question);
        if (found == script.end())
            return false;
        out = static_cast<Container*>(cache->Ajouter(&question, std::make_unique<Container>(found->second)));
        return true;
    }
};

// Households 1, 2 and 4 (level 0) and their members (level 1); member (3, 1) lies under no
// household.
class ReadingFacadeTest : public ::testing::Test {
protected:
    // CreerCaches runs first because Lend and TearDown use the caches. There are three households
    // at level 0 and seven members at level 1; interviewCount matches the three household keys.
    void SetUp() override {
        survey.basePath = folder.Sub("absent.qes");
        survey.currentLanguage = 1036;
        survey.questionnaireLanguage = 1036;
        survey.CreerCaches();
        AddLevel(survey, 0, 0, "Interviews");
        AddLevel(survey, 500, 1, "MEMBRES").SetLocalisedShortCaption(1036, "Membres");
        auto keys = std::make_unique<ScriptedRecordKeys>();
        keys->keysByLevel[0] = {{1}, {2}, {4}};
        // Member keys, in the row order every level-1 script follows: (1,1) (1,2) (1,3) | (2,1) |
        // (3,1) with no household | (4,1) (4,2).
        keys->keysByLevel[1] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {4, 1}, {4, 2}};
        survey.SetRecordKeySource(std::move(keys));
        survey.interviewCount = 3;
    }

    // A closed question with the codes, the -1 and the -2 modalities after them.
    CQuestionEtendue& Closed(std::int32_t code, const std::string& name, std::int16_t depth, int level,
                             const std::vector<std::pair<std::int32_t, double>>& modalities) {
        // The given modalities take indices from 0 upward in order, then -1 and -2 follow; with
        // two given modalities, -1 sits at index 2 and -2 at index 3.
        CQuestionEtendue& question = AddQuestion(survey, code, name, depth);
        question.level = level;
        for (const auto& [modalityCode, value] : modalities)
            AddModality(question, modalityCode).value = value;
        AddModality(question, -1).value = kNoAnswer;
        AddModality(question, -2).value = kNotAsked;
        return question;
    }

    CQuestionEtendue& Numeric(std::int32_t code, const std::string& name, std::int16_t depth, int level) {
        CQuestionEtendue& question = AddQuestion(survey, code, name, depth, 1, 5);
        question.level = level;
        return question;
    }

    // A question recoding `source`: the same code, right after it and one depth below, the
    // recode kept by it.
    CQuestionEtendue& Recoded(const CQuestionEtendue& source, const RecodeDouble& recode, std::int16_t type,
                              int level) {
        // The question is inserted right after its source, so it sits just below it with the same
        // code.
        auto question = std::make_unique<CQuestionEtendue>(&survey);
        question->code = source.code;
        question->name = source.name + " R";
        question->depth = static_cast<std::int16_t>(source.depth + 1);
        question->type = type;
        question->level = level;
        question->recodeId = 7;
        question->SetRecodage(&recode);
        // The reference is taken before the move; the question itself stays where it is on the
        // heap, now owned by the survey.
        CQuestionEtendue& added = *question;
        int index = 0;
        // EXPECT is used rather than ASSERT because this helper returns a reference. If the source
        // is missing, index stays 0 and the question goes in at position 1.
        EXPECT_TRUE(survey.TrouverIndexQuestion(&source, index));
        survey.questions.insert(survey.questions.begin() + index + 1, std::move(question));
        return added;
    }

    // Drops the question and what the caches keep of it.
    void Remove(const CQuestionEtendue& question) {
        // Forgotten first because the caches key their entries by the question's address, which
        // erasing frees for reuse.
        survey.OublierDonneesQuestion(question);
        int index = 0;
        ASSERT_TRUE(survey.TrouverIndexQuestion(&question, index));
        survey.questions.erase(survey.questions.begin() + index);
    }

    // Reads the closed answers, copies them, gives them back.
    Rows ReadClosed(CQuestionEtendue& question) {
        // Lends, copies and gives back the matrix so that TearDown finds no loan outstanding. A
        // failed read returns no rows, which any expected rows then differ from.
        CMatriceCodes* matrix = nullptr;
        EXPECT_TRUE(access->LireReponsesFermees(question, matrix)) << access->GetErrorText();
        if (matrix == nullptr)
            return {};
        Rows rows = RowsOf(*matrix);
        access->MemoriserReponsesFermees(question, matrix);
        return rows;
    }

    // Same loan discipline as ReadClosed, applied to numeric values.
    std::vector<double> ReadValues(CQuestionEtendue& question) {
        CVecteurDouble* vector = nullptr;
        EXPECT_TRUE(access->LireValeursNumeriques(question, vector)) << access->GetErrorText();
        if (vector == nullptr)
            return {};
        std::vector<double> values = ValuesOf(*vector);
        access->MemoriserValeursNumeriques(question, vector);
        return values;
    }

    void TearDown() override {
        // Every container lent was given back: nothing is left outside the caches' slots.
        EXPECT_EQ(survey.GetClosedAnswerCache()->GetOutsideLoanCount(), 0);
        EXPECT_EQ(survey.GetNumericCache()->GetOutsideLoanCount(), 0);
        // Each slot of the closed cache must also be unused once the test ends.
        for (int slot = 0; slot < survey.GetClosedAnswerCache()->GetSlotCount(); ++slot)
            EXPECT_EQ(survey.GetClosedAnswerCache()->GetUseCountAt(slot), 0) << slot;
    }

    TemporaryFolder folder;
    TestSurvey survey;
    // Declared after survey so it is built once the survey it refers to exists.
    std::unique_ptr<ScriptedAccess> access = std::make_unique<ScriptedAccess>(survey);
};

TEST_F(ReadingFacadeTest, EachKindOfQuestionGoesToItsReader) {
    CQuestionEtendue& closed = Closed(1, "Q1", 1, 0, {{1, 1.0}});
    CQuestionEtendue& loop = Closed(500, "MEMBRES", 1, 1, {{1, 1.0}});
    loop.generated = 1;
    CQuestionEtendue& numeric = Numeric(2, "Q2", 1, 0);
    CQuestionEtendue& counted = Numeric(501, "N", 1, 1);
    counted.generated = 1;
    CQuestionEtendue& text = AddQuestion(survey, 3, "Q3", 1, 1, 4);
    // One row per household for the level-0 closed question.
    access->closed[&closed] = MatrixOf({{0}, {kE}, {0}}, 1);
    access->closed[&loop] = MatrixOf({{0}}, 1);
    access->numeric[&numeric] = VectorOf({1, 2, 3});
    access->numeric[&counted] = VectorOf({4});
    access->open[&text] = {"a", "b", "c"};

    ReadClosed(closed);
    ReadClosed(loop);
    ReadValues(numeric);
    ReadValues(counted);
    std::vector<std::string> texts;
    EXPECT_TRUE(access->LireReponsesOuvertes(text, texts));
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
    // One call per reader: each of the five questions went to a different one.
    EXPECT_EQ(access->calls, (std::map<std::string, int>{{"LireTableFermee", 1},
                                                         {"LireTableCleFermee", 1},
                                                         {"LireTableNumerique", 1},
                                                         {"LireTableCleNumerique", 1},
                                                         {"LireTableOuverte", 1}}));
}

TEST_F(ReadingFacadeTest, AClosedQuestionsValuesAreThoseOfTheModalityInItsFirstColumn) {
    CQuestionEtendue& question = Closed(1, "Q1", 1, 0, {{1, 1.0}, {2, 3.0}});
    // Row 0's second column does not change its value: only the first column is read.
    access->closed[&question] = MatrixOf({{1, 0}, {kE, 1}, {3, kE}}, 2);
    // Index 1 is the modality valued 3.0; an empty first column gives -888888.88 even when the
    // second holds an answer; index 3 is the -2 modality, valued -888888.88.
    EXPECT_EQ(ReadValues(question), (std::vector<double>{3.0, kNotAsked, kNotAsked}));
}

TEST_F(ReadingFacadeTest, AQuestionKeepingItsMatricesInMemoryIsAskedForThem) {
    struct KeepingQuestion : CQuestionEtendue {
        using CQuestionEtendue::CQuestionEtendue;
        bool KeepsCodeMatricesInMemory() const override { return true; }
        bool DonnerCodesNiveau(std::int32_t key, CMatriceCodes& out) const override {
            askedKey = key;
            out = MatrixOf({{1}, {0}}, 1);
            return true;
        }
        mutable std::int32_t askedKey = 0;
    };
    auto owned = std::make_unique<KeepingQuestion>(&survey);
    KeepingQuestion& question = *owned;
    survey.questions.push_back(std::move(owned));
    // The facade is expected to pass this selector word as the key.
    survey.selectorWord = 42;
    EXPECT_EQ(ReadClosed(question), (Rows{{1}, {0}}));
    EXPECT_EQ(question.askedKey, 42);
    // No table reader was called, because the matrix came from the question itself.
    EXPECT_TRUE(access->calls.empty());
}

TEST_F(ReadingFacadeTest, ReadsAtAnotherLevelCarryTheAnswersDownOrSayWhyNot) {
    CQuestionEtendue& household = Closed(1, "REGION", 1, 0, {{1, 1.0}, {2, 2.0}});
    household.SetLocalisedShortCaption(1036, "Région");
    access->closed[&household] = MatrixOf({{0}, {1}, {kE}}, 1);
    CMatriceCodes carried;
    // Households 1, 2 and 4 hold rows 0, 1 and empty. Members (1,1) to (1,3) take 0 and (2,1)
    // takes 1; (3,1) has no household and stays empty, while (4,1) and (4,2) take household 4's
    // empty row.
    ASSERT_TRUE(access->LireReponsesFermeesNiveau(household, 1, carried)) << access->GetErrorText();
    // The member of household 9, which does not exist, keeps an empty row.
    EXPECT_EQ(RowsOf(carried), (Rows{{0}, {0}, {0}, {1}, {kE}, {kE}, {kE}}));

    CQuestionEtendue& age = Numeric(52, "AGEMEMBRE", 2, 1);
    age.SetLocalisedShortCaption(1036, "Âge du membre");
    access->numeric[&age] = VectorOf({40, 38, 9, 71, 5, 30, 2});
    CVecteurDouble up;
    // A member question read at the household level is refused; the message uses the question's
    // short caption and the level's caption.
    EXPECT_FALSE(access->LireValeursNumeriquesNiveau(age, 0, up));
    EXPECT_EQ(access->GetErrorText(), "Question 'Âge du membre' dans le niveau 'Interviews' inaccessible");
}

TEST_F(ReadingFacadeTest, ALevelThatCannotBeLoadedGivesItsMessage) {
    // Marks level 1 as unloadable in the scripted key source; its text is the message passed on.
    static_cast<ScriptedRecordKeys*>(survey.GetRecordKeySource())->failing.insert(1);
    CQuestionEtendue& household = Closed(1, "REGION", 1, 0, {{1, 1.0}});
    access->closed[&household] = MatrixOf({{0}, {0}, {0}}, 1);
    CMatriceCodes carried;
    EXPECT_FALSE(access->LireReponsesFermeesNiveau(household, 1, carried));
    EXPECT_EQ(access->GetErrorText(), "level 1 unreadable");
}

TEST_F(ReadingFacadeTest, OpenAnswersAreCarriedDownAndNamedByTheirNamesWhenTheyCannotBe) {
    CQuestionEtendue& note = AddQuestion(survey, 4, "NOTE", 1, 1, 4);
    access->open[&note] = {"un", "deux", "trois"};
    std::vector<std::string> carried;
    ASSERT_TRUE(access->LireReponsesOuvertesNiveau(note, 1, carried)) << access->GetErrorText();
    // Members under households 1, 2 and 4 copy their household's text; (3,1), which has no
    // household, gets an empty string.
    EXPECT_EQ(carried, (std::vector<std::string>{"un", "un", "un", "deux", "", "trois", "trois"}));

    CQuestionEtendue& first = AddQuestion(survey, 51, "PRENOM", 2, 1, 4);
    first.level = 1;
    first.SetLocalisedShortCaption(1036, "Prénom");
    access->open[&first] = std::vector<std::string>(7, "x");
    // The upward read is refused. Unlike the numeric case, the message names the question by its
    // name, not by its short caption 'Prénom'.
    EXPECT_FALSE(access->LireReponsesOuvertesNiveau(first, 0, carried));
    EXPECT_EQ(access->GetErrorText(), "Question 'PRENOM' dans le niveau 'Interviews' inaccessible");
}

// ---- Grouped modalities ------------------------------------------------------------------------

TEST_F(ReadingFacadeTest, GroupedModalitiesWriteEachGroupOncePerRowUnlessEveryOccurrenceCounts) {
    CQuestionEtendue& source = Closed(11, "MARQUES", 1, 0, {{1, 1.0}, {2, 2.0}, {3, 3.0}});
    source.answerCount = 3;
    // Modality indices map to codes as follows: 0 is code 1, 1 is code 2 and 2 is code 3. Row 0
    // holds codes 1 and 2, both in group 0; row 1 holds codes 3 then 1, giving groups 1, 0 and 0.
    access->closed[&source] = MatrixOf({{0, 1, kE}, {2, 0, kE}, {kE, kE, kE}}, 3);
    RecodeDouble recode(&survey, CRecodage::kModalite);
    recode.groupsOfCode = {{1, {0}}, {2, {0}}, {3, {1, 0}}};
    struct Case {
        bool everyOccurrence;
        Rows expected;
    };
    // Once per row keeps the first-seen order, {0} and {1, 0}; every occurrence keeps repeats, {0,
    // 0} and {1, 0, 0}; the empty row stays empty.
    const Case cases[] = {
        {false, {{0, kE, kE}, {1, 0, kE}, {kE, kE, kE}}},
        {true, {{0, 0, kE}, {1, 0, 0}, {kE, kE, kE}}},
    };
    for (const Case& c : cases) {
        recode.everyOccurrence = c.everyOccurrence;
        // Each case builds its own question and removes it, so the second read cannot be answered
        // from the first one's kept matrix.
        CQuestionEtendue& question = Recoded(source, recode, 1, 0);
        question.answerCount = 3;
        EXPECT_EQ(ReadClosed(question), c.expected) << c.everyOccurrence;
        Remove(question);
    }
}

TEST_F(ReadingFacadeTest, AGroupingGivingMoreGroupsThanTheAnswerCountWidensItsMatrix) {
    CQuestionEtendue& source = Closed(11, "MARQUES", 1, 0, {{1, 1.0}, {2, 2.0}});
    access->closed[&source] = MatrixOf({{0, 1}}, 2);
    RecodeDouble recode(&survey, CRecodage::kModalite);
    // Code 1 gives groups 0 and 1, and code 2 gives group 2: three groups against an answer count
    // of 1.
    recode.groupsOfCode = {{1, {0, 1}}, {2, {2}}};
    CQuestionEtendue& question = Recoded(source, recode, 1, 0);
    question.answerCount = 1;
    const Rows rows = ReadClosed(question);
    ASSERT_EQ(rows.size(), 1u);
    // Only the first three cells are checked.
    EXPECT_EQ((std::vector<std::int16_t>(rows[0].begin(), rows[0].begin() + 3)), (std::vector<std::int16_t>{0, 1, 2}));
    // The groups were asked at level 0, the recoded question's level.
    EXPECT_EQ(static_cast<const RecodeDouble*>(question.GetRecodage())->lookedUpLevel, 0);
}

TEST_F(ReadingFacadeTest, ARecodeWithoutItsSourceQuestionCannotBeRead) {
    CQuestionEtendue& other = Closed(1, "AUTRE", 1, 0, {{1, 1.0}});
    RecodeDouble recode(&survey, CRecodage::kModalite);
    // Its code, 99, is held by no earlier question, so there is no source to find; AUTRE has code
    // 1.
    CQuestionEtendue& orphan = AddQuestion(survey, 99, "ORPHELIN", 2);
    orphan.SetLocalisedShortCaption(1036, "Orphelin");
    orphan.recodeId = 3;
    orphan.SetRecodage(&recode);
    CMatriceCodes* matrix = nullptr;
    EXPECT_FALSE(access->LireReponsesFermees(orphan, matrix));
    EXPECT_EQ(matrix, nullptr);
    EXPECT_EQ(access->GetErrorText(), "Lecture impossible de 'Orphelin'...");
    (void)other;

    // Intervals and discrete values fail without a message.
    for (const std::int16_t type : {CRecodage::kIntervalle, CRecodage::kDiscrete}) {
        // Cleared so that an empty text after the read shows no message was set.
        access->SetErrorText("");
        RecodeDouble classes(&survey, type);
        orphan.SetRecodage(&classes);
        EXPECT_FALSE(access->LireReponsesFermees(orphan, matrix)) << type;
        EXPECT_EQ(access->GetErrorText(), "") << type;
    }
    // A recode of another kind answers false.
    RecodeDouble open(&survey, CRecodage::kLevelOpen);
    orphan.SetRecodage(&open);
    EXPECT_FALSE(access->LireReponsesFermees(orphan, matrix));
}

// ---- Intervals and discrete values -------------------------------------------------------------

TEST_F(ReadingFacadeTest, IntervalsAndDiscreteValuesClassEachValueAndKeepTheResult) {
    CQuestionEtendue& source = Numeric(2, "AGE", 1, 0);
    // Three classes: up to 10, up to 20, up to 30; 45 lies in none.
    const std::vector<double> values = {5, 20, 45, kNotAsked, kNoAnswer};
    struct Case {
        std::int16_t type;
        bool countLowering;
        std::vector<std::int16_t> expected;
    };
    // With bounds 10, 20, 30 and classCount 3, values 5 and 20 give classes 0 and 1. With
    // hasNoAnswer set, 45 and kNotAsked take index 4 and kNoAnswer takes index 3; without it, all
    // three take index 3.
    const Case cases[] = {
        {CRecodage::kIntervalle, true, {0, 1, 4, 4, 3}},
        {CRecodage::kIntervalle, false, {0, 1, 3, 3, 3}},
        {CRecodage::kDiscrete, true, {0, 1, 4, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        access->numeric[&source] = VectorOf(values);
        RecodeDouble recode(&survey, c.type);
        recode.classCount = 3;
        recode.classUpperBounds = {10, 20, 30};
        CQuestionEtendue& question = Recoded(source, recode, 1, 0);
        question.hasNoAnswer = c.countLowering ? 1 : 0;
        Rows expected;
        for (std::int16_t index : c.expected)
            expected.push_back({index});
        EXPECT_EQ(ReadClosed(question), expected);
        // The classes are kept: the second read finds them without reading the source again.
        access->numeric.clear();
        EXPECT_EQ(ReadClosed(question), expected);
        // The recoded question's values are its source's.
        access->numeric[&source] = VectorOf(values);
        EXPECT_EQ(ReadValues(question), values);
        // The source's kept values are forgotten so the next case reads its own script.
        survey.OublierDonneesQuestion(source);
        Remove(question);
    }
}

// ---- Change of level ---------------------------------------------------------------------------

class LevelChangeTest : public ReadingFacadeTest {
protected:
    void SetUp() override {
        ReadingFacadeTest::SetUp();
        // Both member-level questions hold one row per member key, seven in all.
        link = &Closed(53, "LIEN", 1, 1, {{1, 1.0}, {2, 2.0}, {3, 3.0}});
        link->SetLocalisedShortCaption(1036, "Lien");
        age = &Numeric(52, "AGEMEMBRE", 1, 1);
    }

    CQuestionEtendue& Gathered(CQuestionEtendue& source, std::int16_t recodeType, std::int16_t questionType,
                               std::int16_t rule) {
        RecodeDouble recode(&survey, recodeType);
        recode.sourceLevel = 1;
        recode.targetLevel = 0;
        recode.rule = rule;
        CQuestionEtendue& question = Recoded(source, recode, questionType, 0);
        // The gathered question takes the source's modality codes in the same order, so a source
        // index means the same modality in the result.
        for (int i = 0; i < source.GetNbreModalite(); ++i)
            AddModality(question, source.GetCodeModalite(i));
        return question;
    }

    std::vector<double> Combined(std::int16_t rule, const std::vector<double>& memberValues) {
        // Forgetting age and removing the question after the read lets the next call read fresh
        // member values.
        access->numeric[age] = VectorOf(memberValues);
        CQuestionEtendue& question = Gathered(*age, CRecodage::kLevelNumerique, 5, rule);
        std::vector<double> values = ReadValues(question);
        survey.OublierDonneesQuestion(*age);
        Remove(question);
        return values;
    }

    CQuestionEtendue* link = nullptr;
    CQuestionEtendue* age = nullptr;
};

// Members in key order: (1,1) (1,2) (1,3) | (2,1) | (9,1) without household | (3,1) (3,2).
TEST_F(LevelChangeTest, NumericRulesGatherTheMembersOfEachHousehold) {
    struct Case {
        std::int16_t rule;
        std::vector<double> members;
        std::vector<double> expected;
    };
    const double x = 1000; // the member without household: it must count nowhere
    // Traces for households 1 | 2 | 4, with member (3,1) skipped: the sum is 1+5=6 | 2 |
    // kNoAnswer, given only kNoAnswer and kNotAsked; the count of answered values is 2 | 0 | 0;
    // the mean is (1+2+6)/3=3 | 5 | 1. Rule 8 gives kNotAsked for every household.
    const Case cases[] = {
        // Sum, smallest, largest, count, mean.
        {0, {1, 5, kNotAsked, 2, x, kNoAnswer, kNotAsked}, {6, 2, kNoAnswer}},
        {1, {3, 1, 2, kNotAsked, x, kNotAsked, kNotAsked}, {1, kNotAsked, kNotAsked}},
        {2, {3, 1, 2, kNoAnswer, x, 7, 7}, {3, kNoAnswer, 7}},
        {3, {1, kNotAsked, 4, kNoAnswer, x, kNotAsked, kNotAsked}, {2, 0, 0}},
        {4, {1, 2, 6, 5, x, kNoAnswer, 1}, {3, 5, 1}},
        // Median: index n / 2 of the sorted values; an even count takes the upper one.
        {5, {1, 5, 3, 4, x, kNoAnswer, kNotAsked}, {3, 4, kNoAnswer}},
        {5, {kNotAsked, kNotAsked, kNotAsked, 3, x, 9, 1}, {kNotAsked, 3, 9}},
        {8, {1, 2, 3, 4, x, 5, 6}, {kNotAsked, kNotAsked, kNotAsked}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(Combined(c.rule, c.members), c.expected);
    }
}

TEST_F(LevelChangeTest, TheMedianOfOneToNineIsFiveAndOnlyNoAnswerGivesNoAnswer) {
    // The Part's examples: rule 5 over 1, 5, 3, 9 gives 5 (index 2 of the sorted values).
    auto keys = std::make_unique<ScriptedRecordKeys>();
    keys->keysByLevel[0] = {{1}, {2}};
    keys->keysByLevel[1] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}};
    // The new key source replaces the fixture's before any question is gathered: two households,
    // holding four members and one member.
    survey.SetRecordKeySource(std::move(keys));
    // The sorted values 1, 3, 5, 9 at index 4 / 2 = 2 give 5; household 2 holds only kNoAnswer.
    EXPECT_EQ(Combined(5, {1, 5, 3, 9, kNoAnswer}), (std::vector<double>{5, kNoAnswer}));
}

// Deviations are centred and never negative. References: the population variance of
// 2, 4, 4, 4, 5, 5, 7, 9 is 4 (standard deviation 2), by hand; tolerance 1e-12.
TEST_F(LevelChangeTest, StandardDeviationAndVarianceAreCentredAndConstantDataGivesZero) {
    auto keys = std::make_unique<ScriptedRecordKeys>();
    keys->keysByLevel[0] = {{1}, {2}};
    keys->keysByLevel[1] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}};
    survey.SetRecordKeySource(std::move(keys));
    // Household 1 holds three equal values; household 2 holds the eight reference values.
    const std::vector<double> members = {0.1, 0.1, 0.1, 2, 4, 4, 4, 5, 5, 7, 9};
    const std::vector<double> deviation = Combined(6, members);
    const std::vector<double> variance = Combined(7, members);
    ASSERT_EQ(deviation.size(), 2u);
    ASSERT_EQ(variance.size(), 2u);
    // EXPECT_EQ counts -0.0 as equal to 0.0, so the sign is checked separately.
    EXPECT_EQ(deviation[0], 0.0);
    EXPECT_FALSE(std::signbit(deviation[0]));
    EXPECT_EQ(variance[0], 0.0);
    EXPECT_NEAR(deviation[1], 2.0, 1e-12);
    EXPECT_NEAR(variance[1], 4.0, 1e-12);
}

TEST_F(LevelChangeTest, ClosedRulesGatherTheAnswersOfTheMembers) {
    // LIEN modalities: 0 code 1, 1 code 2, 2 code 3, 3 code -1, 4 code -2.
    access->closed[link] = MatrixOf({{1}, {0}, {1}, {3}, {2}, {kE}, {kE}}, 1);
    struct Case {
        std::int16_t rule;
        Rows expected;
    };
    // Household 1 holds indices 1, 0, 1 and household 2 only index 3. Household 4 holds only empty
    // rows and takes index 4, the -2 modality; the 2 of (3,1) counts nowhere. Rule 0 keeps all
    // three, rule 1 each once in first-seen order, rule 2 gives 0 and rule 3 gives 1, the index
    // seen twice; rule 9 leaves every cell empty.
    const Case cases[] = {
        {0, {{1, 0, 1}, {3, kE, kE}, {4, kE, kE}}},
        {1, {{1, 0}, {3, kE}, {4, kE}}},
        {2, {{0}, {3}, {4}}},
        {3, {{1}, {3}, {4}}}, // household 2 holds only the -1 modality: its index
        {9, {{kE}, {kE}, {kE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CQuestionEtendue& question = Gathered(*link, CRecodage::kLevelModalite, 1, c.rule);
        question.answerCount = 1;
        EXPECT_EQ(ReadClosed(question), c.expected);
        Remove(question);
    }
}

// After gathering all answers, the answer count is the widest row's, W.
TEST_F(LevelChangeTest, TheAnswerCountAfterGatheringIsTheWidestRows) {
    // Household 1 gets 1, 0, 2, household 2 gets 3 and household 4 gets 0, so the widest row is 3
    // whatever count the question starts with.
    access->closed[link] = MatrixOf({{1}, {0}, {2}, {3}, {2}, {0}, {kE}}, 1);
    for (const std::int16_t startCount : {std::int16_t{-1}, std::int16_t{1}, std::int16_t{8}}) {
        SCOPED_TRACE(startCount);
        CQuestionEtendue& question = Gathered(*link, CRecodage::kLevelModalite, 1, 0);
        question.answerCount = startCount;
        CMatriceCodes* matrix = nullptr;
        ASSERT_TRUE(access->LireReponsesFermees(question, matrix)) << access->GetErrorText();
        EXPECT_EQ(question.answerCount, 3);
        EXPECT_EQ(matrix->GetNbColonnes(), 3);
        EXPECT_EQ(matrix->GetAt(0, 2), 2); // the third answer of household 1 is kept
        access->MemoriserReponsesFermees(question, matrix);
        // The gathered matrix is kept: a second read does not read the members again.
        access->closed.erase(link);
        ASSERT_TRUE(access->LireReponsesFermees(question, matrix));
        access->MemoriserReponsesFermees(question, matrix);
        // Restored for the next start count, whose new question has nothing kept.
        access->closed[link] = MatrixOf({{1}, {0}, {2}, {3}, {2}, {0}, {kE}}, 1);
        Remove(question);
    }
}

TEST_F(LevelChangeTest, OpenAnswersOfTheMembersAreJoinedWithABlankAfterEach) {
    CQuestionEtendue& first = AddQuestion(survey, 51, "PRENOM", 1, 1, 4);
    first.level = 1;
    // Household 1 gets Paul, an empty answer and Léa; Nemo is (3,1) and belongs to no household.
    access->open[&first] = {"Paul", "", "Léa", "Anne", "Nemo", "Zoé", "Tom"};
    CQuestionEtendue& question = Gathered(first, CRecodage::kLevelOpen, 4, 0);
    std::vector<std::string> texts;
    ASSERT_TRUE(access->LireReponsesOuvertes(question, texts)) << access->GetErrorText();
    // The empty answer adds neither text nor blank.
    EXPECT_EQ(texts, (std::vector<std::string>{"Paul Léa ", "Anne ", "Zoé Tom "}));
}

TEST_F(LevelChangeTest, ALevelChangeTowardsADeeperLevelFails) {
    access->numeric[age] = VectorOf({1, 2, 3, 4, 5, 6, 7});
    // The levels are reversed, going from households down to members; the message names the target
    // level by its short caption.
    RecodeDouble down(&survey, CRecodage::kLevelNumerique);
    down.sourceLevel = 0;
    down.targetLevel = 1;
    CQuestionEtendue& question = Recoded(*age, down, 5, 1);
    question.SetLocalisedShortCaption(1036, "Âge");
    CVecteurDouble* values = nullptr;
    EXPECT_FALSE(access->LireValeursNumeriques(question, values));
    EXPECT_EQ(access->GetErrorText(), "Question 'Âge' dans le niveau 'Membres' inaccessible");
}

TEST_F(LevelChangeTest, ALevelChangeWhoseLevelCannotBeLoadedGivesItsMessage) {
    CVecteurDouble* values = nullptr;
    // Level 1, the source level, cannot be loaded, so the read fails with the key source's text.
    static_cast<ScriptedRecordKeys*>(survey.GetRecordKeySource())->failing.insert(1);
    CQuestionEtendue& up = Gathered(*age, CRecodage::kLevelNumerique, 5, 0);
    EXPECT_FALSE(access->LireValeursNumeriques(up, values));
    EXPECT_EQ(access->GetErrorText(), "level 1 unreadable");
}

} // namespace
