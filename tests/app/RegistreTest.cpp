/*
 * Tests CRegistre, whose static getters and setters read and write preferences through a settings
 * store installed behind it. SettingsFixture supplies that store as Store(), so tests can either
 * write raw text under a section and key and check what a getter makes of it, or call a setter and
 * check the exact text stored. The tests cover defaults from an empty store and from no store,
 * stored values outside their bounds or unreadable, and round trips. They also check that doubles
 * are formatted the same way under the C and French locales, and they check the fixed palette
 * lookup.
 */
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MemorySettingsStore.h"
#include "app/Registre.h"
#include "support/LocaleGuard.h"
#include "support/SettingsFixture.h"

namespace {

using RegistreTest = SettingsFixture;

// One numeric preference: a name to label failures, a reader called fresh on each check, and the
// value it must give when nothing usable is stored; boolean and integer getters are widened to
// double so one table holds them all.
struct NumberCase {
    const char* name;
    std::function<double()> read;
    double expectedDefault;
};

// Every single preference read from an empty store, against the defaults of the settings table.
const std::vector<NumberCase>& DefaultCases()
{
    // Built once and reused by both default tests; the lambdas run only when the table is walked,
    // so each read sees whatever store is installed at that moment.
    static const std::vector<NumberCase> cases{
        {"CaptionType", [] { return CRegistre::GetCaptionType(); }, 2},
        {"EffectifSignificativite", [] { return CRegistre::GetEffectifSignificativite(); }, 5},
        {"SignificanceType", [] { return CRegistre::GetSignificanceType(); }, 0},
        {"SignificanceThreshold3", [] { return CRegistre::GetSignificanceThreshold3(); }, 2.576},
        {"SignificanceThreshold2", [] { return CRegistre::GetSignificanceThreshold2(); }, 1.96},
        {"SignificanceThreshold1", [] { return CRegistre::GetSignificanceThreshold1(); }, 1.645},
        {"ConfidenceIntervalThreshold", [] { return CRegistre::GetConfidenceIntervalThreshold(); }, 1.96},
        {"TotalType", [] { return CRegistre::GetTotalType(); }, 0},
        {"UseCompletedOnly", [] { return CRegistre::GetUseCompletedOnly(); }, 0},
        {"CheckInversion", [] { return CRegistre::GetCheckInversion(); }, 1},
        {"GroupSemiOpens", [] { return CRegistre::GetGroupSemiOpens(); }, 0},
        {"MarqueurSurLigne", [] { return CRegistre::GetMarqueurSurLigne(); }, 0},
        {"NombreLigneApresTableau", [] { return CRegistre::GetNombreLigneApresTableau(); }, 1},
        {"NombreLigneApresTitre", [] { return CRegistre::GetNombreLigneApresTitre(); }, 1},
        {"LinesPerTableInWord", [] { return CRegistre::GetLinesPerTableInWord(false); }, 32768},
        {"LinesPerTableInWordLandscape", [] { return CRegistre::GetLinesPerTableInWord(true); }, 32768},
        {"ColumnsPerTableInWord", [] { return CRegistre::GetColumnsPerTableInWord(false); }, 32768},
        {"ColumnsPerTableInWordLandscape", [] { return CRegistre::GetColumnsPerTableInWord(true); }, 32768},
        {"IsBreakColumnsFirst", [] { return CRegistre::GetIsBreakColumnsFirst(); }, 1},
        {"IsTotalBefore", [] { return CRegistre::GetIsTotalBefore(); }, 0},
        {"Langue", [] { return CRegistre::GetLangue(); }, 1036},
        {"IterationPerQuestion", [] { return CRegistre::GetIterationPerQuestion(); }, 30},
        {"Accuracy", [] { return CRegistre::GetAccuracy(); }, 10},
        {"MinWeight", [] { return CRegistre::GetMinWeight(); }, 0.0},
        {"MaxWeight", [] { return CRegistre::GetMaxWeight(); }, 5.0},
        {"IsOneSheetPerTable", [] { return CRegistre::GetIsOneSheetPerTable(); }, 0},
        {"IsFastExport", [] { return CRegistre::GetIsFastExport(); }, 0},
    };
    return cases;
}

// Shared by the empty-store test and the no-store test, so both situations must give the same
// defaults, text keys included (empty strings).
void ExpectEveryDefault()
{
    for (const NumberCase& c : DefaultCases())
        EXPECT_DOUBLE_EQ(c.read(), c.expectedDefault) << c.name;
    EXPECT_EQ(CRegistre::GetMarqueurRTFAvant(), "");
    EXPECT_EQ(CRegistre::GetMarqueurRTFApres(), "");
    EXPECT_EQ(CRegistre::GetMarqueurAvant(), "");
    EXPECT_EQ(CRegistre::GetMarqueurApres(), "");
    EXPECT_EQ(CRegistre::GetPostcodePath(), "");
    EXPECT_EQ(CRegistre::GetLabelPath(1), "");
}

TEST_F(RegistreTest, AnEmptyStoreGivesEveryKeyItsDefault)
{
    ExpectEveryDefault();
}

// Plain TEST rather than the fixture, because the test removes the store itself.
TEST(RegistreWithoutStore, ReadersGiveDefaultsAndWritersDoNothing)
{
    // InstallStore hands back the store it replaces. The setters run before the checks so that the
    // defaults also show that writes with no store are dropped rather than kept somewhere.
    auto previous = CRegistre::InstallStore(nullptr);
    CRegistre::SetSignificanceType(2);
    CRegistre::SetSignificanceThreshold1(3.0);
    CRegistre::SetIsTotalBefore(true);
    ExpectEveryDefault();
    // Puts the previous store back so later tests find it; EXPECT failures do not return early, so
    // this line always runs.
    CRegistre::InstallStore(std::move(previous));
}

// A stored integer outside its key's bounds, or one that is not an integer, reads as the default;
// the bounds themselves are accepted.
struct StoredCase {
    const char* section;
    const char* key;
    const char* stored;
    std::function<double()> read;
    double expected;
};

TEST_F(RegistreTest, StoredValuesOutsideTheirBoundsReadAsTheDefault)
{
    // Pairs on either side of a limit pin both ends of each range. For example,
    // EffectifSignificativite accepts 50 but not 51, LinesPerTableInWord accepts 10 but not 9, and
    // IterationPerQuestion rejects 0 but accepts 1000.
    const std::vector<StoredCase> cases{
        {"Options", "CaptionType", "3", [] { return CRegistre::GetCaptionType(); }, 2},
        {"Options", "CaptionType", "-1", [] { return CRegistre::GetCaptionType(); }, 2},
        {"Options", "CaptionType", "0", [] { return CRegistre::GetCaptionType(); }, 0},
        {"Options", "CaptionType", "abc", [] { return CRegistre::GetCaptionType(); }, 2},
        {"Options", "EffectifSignificativite", "50", [] { return CRegistre::GetEffectifSignificativite(); }, 50},
        {"Options", "EffectifSignificativite", "51", [] { return CRegistre::GetEffectifSignificativite(); }, 5},
        {"Options", "SignificanceType", "2", [] { return CRegistre::GetSignificanceType(); }, 2},
        {"Options", "SignificanceType", "3", [] { return CRegistre::GetSignificanceType(); }, 0},
        {"Options", "TotalType", "2", [] { return CRegistre::GetTotalType(); }, 0},
        {"Tableau", "NombreLigneApresTableau", "10", [] { return CRegistre::GetNombreLigneApresTableau(); }, 10},
        {"Tableau", "NombreLigneApresTitre", "11", [] { return CRegistre::GetNombreLigneApresTitre(); }, 1},
        {"Tableau", "LinesPerTableInWord", "9", [] { return CRegistre::GetLinesPerTableInWord(false); }, 32768},
        {"Tableau", "LinesPerTableInWord", "10", [] { return CRegistre::GetLinesPerTableInWord(false); }, 10},
        {"Tableau", "LinesPerTableInWordLandscape", "32769", [] { return CRegistre::GetLinesPerTableInWord(true); },
         32768},
        {"Tableau", "ColumnsPerTableInWord", "3", [] { return CRegistre::GetColumnsPerTableInWord(false); }, 32768},
        {"Tableau", "ColumnsPerTableInWordLandscape", "4", [] { return CRegistre::GetColumnsPerTableInWord(true); }, 4},
        {"Libelle", "Langue", "20001", [] { return CRegistre::GetLangue(); }, 1036},
        {"Libelle", "Langue", "2057", [] { return CRegistre::GetLangue(); }, 2057},
        {"Weighting", "IterationPerQuestion", "0", [] { return CRegistre::GetIterationPerQuestion(); }, 30},
        {"Weighting", "IterationPerQuestion", "1000", [] { return CRegistre::GetIterationPerQuestion(); }, 1000},
        {"Weighting", "Accuracy", "26", [] { return CRegistre::GetAccuracy(); }, 10},
        // Weights are stored in hundredths.
        {"Weighting", "MinWeight", "90", [] { return CRegistre::GetMinWeight(); }, 0.9},
        {"Weighting", "MinWeight", "91", [] { return CRegistre::GetMinWeight(); }, 0.0},
        {"Weighting", "MaxWeight", "100", [] { return CRegistre::GetMaxWeight(); }, 5.0},
        {"Weighting", "MaxWeight", "110", [] { return CRegistre::GetMaxWeight(); }, 1.1},
        {"Weighting", "MaxWeight", "9000000", [] { return CRegistre::GetMaxWeight(); }, 90000.0},
        {"Weighting", "MaxWeight", "9000001", [] { return CRegistre::GetMaxWeight(); }, 5.0},
        // Booleans are 0 or 1; anything else is the key's default, whichever it is.
        {"Options", "CheckInversion", "0", [] { return CRegistre::GetCheckInversion(); }, 0},
        {"Options", "CheckInversion", "2", [] { return CRegistre::GetCheckInversion(); }, 1},
        {"Options", "UseCompletedOnly", "1", [] { return CRegistre::GetUseCompletedOnly(); }, 1},
        {"Options", "UseCompletedOnly", "2", [] { return CRegistre::GetUseCompletedOnly(); }, 0},
        {"Options", "UseCompletedOnly", "-1", [] { return CRegistre::GetUseCompletedOnly(); }, 0},
        {"Tableau", "IsBreakColumnsFirst", "2", [] { return CRegistre::GetIsBreakColumnsFirst(); }, 1},
        {"Excel", "IsFastExport", "yes", [] { return CRegistre::GetIsFastExport(); }, 0},
    };
    // The same key is reused across several cases, so each case writes, reads and then removes its
    // own value.
    for (const StoredCase& c : cases) {
        Store().WriteString(c.section, c.key, c.stored);
        EXPECT_DOUBLE_EQ(c.read(), c.expected) << c.section << "/" << c.key << " = \"" << c.stored << "\"";
        // Removing the key leaves the store empty again before the next case, so no case reads a
        // value left behind by an earlier one.
        Store().Remove(c.section, c.key);
    }
}

TEST_F(RegistreTest, StoredThresholdTextsOutsideTheirBoundsOrUnreadableReadAsTheDefault)
{
    // Each pair is stored text and expected reading, with bounds 0 and 20 inclusive. Surrounding
    // spaces, a comma as decimal point and an exponent ("1e1" gives 10) are accepted; trailing
    // junk, a negative value, nan, inf, empty text or 20.0001 all give the default 1.645.
    const std::vector<std::pair<const char*, double>> cases{
        {"abc", 1.645}, {"25", 1.645},  {"0", 0.0},     {"20", 20.0},    {"", 1.645},
        {"1.5", 1.5},   {" 2.25 ", 2.25}, {"1,5", 1.5}, {"-0.1", 1.645}, {"20.0001", 1.645},
        {"1.5x", 1.645}, {"nan", 1.645}, {"inf", 1.645}, {"1e1", 10.0},
    };
    // Every case overwrites the same key, so no removal is needed between cases.
    for (const auto& [stored, expected] : cases) {
        Store().WriteString("Options", "SignificanceThreshold1", stored);
        EXPECT_DOUBLE_EQ(CRegistre::GetSignificanceThreshold1(), expected) << "\"" << stored << "\"";
    }
}

TEST_F(RegistreTest, AMissingSignificanceTypeReadsAsZero)
{
    // Writing another key in the same section makes the section exist while SignificanceType
    // itself stays absent.
    Store().WriteInteger("Options", "CaptionType", 1);
    EXPECT_EQ(CRegistre::GetSignificanceType(), 0);
}

TEST_F(RegistreTest, WritersStoreUnderTheirKeysAndReadBack)
{
    CRegistre::SetSignificanceType(1);
    CRegistre::SetSignificanceThreshold3(3.5);
    CRegistre::SetSignificanceThreshold2(2.5);
    CRegistre::SetSignificanceThreshold1(1.5);
    CRegistre::SetConfidenceIntervalThreshold(2.0);
    CRegistre::SetTotalType(1);
    CRegistre::SetUseCompletedOnly(true);
    CRegistre::SetCheckInversion(false);
    // The landscape and portrait limits are separate keys: writing the landscape lines leaves the
    // portrait lines at their default, and the reverse holds for columns.
    CRegistre::SetLinesPerTableInWord(true, 40);
    CRegistre::SetColumnsPerTableInWord(false, 6);
    CRegistre::SetIsBreakColumnsFirst(false);
    CRegistre::SetIsTotalBefore(true);
    CRegistre::SetIsOneSheetPerTable(true);
    CRegistre::SetIsFastExport(true);

    EXPECT_EQ(CRegistre::GetSignificanceType(), 1);
    EXPECT_DOUBLE_EQ(CRegistre::GetSignificanceThreshold3(), 3.5);
    EXPECT_DOUBLE_EQ(CRegistre::GetSignificanceThreshold2(), 2.5);
    EXPECT_DOUBLE_EQ(CRegistre::GetSignificanceThreshold1(), 1.5);
    EXPECT_DOUBLE_EQ(CRegistre::GetConfidenceIntervalThreshold(), 2.0);
    EXPECT_EQ(CRegistre::GetTotalType(), 1);
    EXPECT_TRUE(CRegistre::GetUseCompletedOnly());
    EXPECT_FALSE(CRegistre::GetCheckInversion());
    EXPECT_EQ(CRegistre::GetLinesPerTableInWord(true), 40);
    EXPECT_EQ(CRegistre::GetLinesPerTableInWord(false), 32768);
    EXPECT_EQ(CRegistre::GetColumnsPerTableInWord(false), 6);
    EXPECT_EQ(CRegistre::GetColumnsPerTableInWord(true), 32768);
    EXPECT_FALSE(CRegistre::GetIsBreakColumnsFirst());
    EXPECT_TRUE(CRegistre::GetIsTotalBefore());
    EXPECT_TRUE(CRegistre::GetIsOneSheetPerTable());
    EXPECT_TRUE(CRegistre::GetIsFastExport());

    // Flags are stored as the integers 0 and 1, doubles as text.
    EXPECT_EQ(Store().ReadString("Options", "UseCompletedOnly"), "1");
    // A false flag is stored as "0", not as an empty or missing value.
    EXPECT_EQ(Store().ReadString("Options", "CheckInversion"), "0");
    EXPECT_EQ(Store().ReadString("Options", "SignificanceThreshold1"), "1.5");
    // The landscape setter writes under the key name with "Landscape" appended.
    EXPECT_EQ(Store().ReadString("Tableau", "LinesPerTableInWordLandscape"), "40");
}

TEST_F(RegistreTest, TextsAndNumberedKeysReadWhatIsStored)
{
    Store().WriteString("Tableau", "MarqueurRTFAvant", "{\\page}");
    Store().WriteString("Tableau", "MarqueurApres", "---");
    Store().WriteString("Postcode", "PostcodePath", "/data/postcodes.txt");
    Store().WriteString("Postcode", "LabelPath2", "/data/labels2.txt");
    EXPECT_EQ(CRegistre::GetMarqueurRTFAvant(), "{\\page}");
    EXPECT_EQ(CRegistre::GetMarqueurApres(), "---");
    EXPECT_EQ(CRegistre::GetPostcodePath(), "/data/postcodes.txt");
    EXPECT_EQ(CRegistre::GetLabelPath(2), "/data/labels2.txt");
    // GetLabelPath(n) reads the numbered key for n, so with only LabelPath2 stored, n = 3 finds
    // nothing and gives an empty string.
    EXPECT_EQ(CRegistre::GetLabelPath(3), "");
    // No FRA/OrMore entry exists, so the caller's fallback comes back unchanged.
    EXPECT_EQ(CRegistre::GetString("FRA", "OrMore", "%g et plus"), "%g et plus");
}

// Doubles are written as "%g" would write them in the C locale: six significant digits.
TEST_F(RegistreTest, DoublesAreWrittenLikePercentGInTheCLocale)
{
    // Covers where %g switches to exponent form: 100000 stays plain but 1e6 becomes "1e+06", and
    // 0.0001 stays plain but 0.00001 becomes "1e-05". Six significant digits turn 1234567 into
    // "1.23457e+06".
    const std::vector<std::pair<double, const char*>> cases{
        {1.645, "1.645"},        {2.0, "2"},           {0.0, "0"},          {-3.25, "-3.25"},
        {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"}, {0.00001, "1e-05"}, {1.0 / 3.0, "0.333333"},
        {100000.0, "100000"},    {1e6, "1e+06"},
    };
    for (const auto& [value, expected] : cases) {
        CRegistre::SetDouble("Test", "Value", value);
        EXPECT_EQ(Store().ReadString("Test", "Value"), expected);
        // The reference is printed inside its own scope, so the guard's locale ends before the
        // next setter call and cannot hide a locale dependence in SetDouble.
        char reference[64];
        {
            const test_support::LocaleGuard c("C"); // the suite also runs under a French locale
            std::snprintf(reference, sizeof reference, "%g", value);
        }
        // Checks against the C library's own %g as well as the literal, so both expectations must
        // agree.
        EXPECT_EQ(Store().ReadString("Test", "Value"), std::string(reference));
    }
}

class RegistreFrenchLocaleTest : public RegistreTest {
protected:
    void SetUp() override
    {
        RegistreTest::SetUp();
        // The locale stays in force for the whole test body and is undone in TearDown.
        if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr)
            GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed (make deps generates it)";
    }
    // Resetting to "C" keeps the French locale from reaching later tests, which compare text
    // against C-locale output.
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        RegistreTest::TearDown();
    }
};

TEST_F(RegistreFrenchLocaleTest, DoublesAreWrittenAndReadTheSameWhateverTheLocale)
{
    char localised[32];
    // A guard: if %g still printed a point here, the test would prove nothing about locale
    // independence, so it stops instead.
    std::snprintf(localised, sizeof localised, "%g", 1.645);
    ASSERT_STREQ(localised, "1,645") << "the French locale is not in force";

    CRegistre::SetSignificanceThreshold1(1.645);
    CRegistre::SetDouble("Test", "Big", 1234567.0);
    // Both texts are captured while the French locale is active, to be compared after switching
    // back.
    const auto underFrench = Store().ReadString("Options", "SignificanceThreshold1");
    const auto bigUnderFrench = Store().ReadString("Test", "Big");
    // The reader must parse the stored point form under French too, not only the writer produce
    // it.
    EXPECT_DOUBLE_EQ(CRegistre::GetSignificanceThreshold1(), 1.645);

    std::setlocale(LC_ALL, "C");
    CRegistre::SetSignificanceThreshold1(1.645);
    CRegistre::SetDouble("Test", "Big", 1234567.0);
    // Writing the same values again under "C" must give the same stored text, so the written form
    // does not depend on the active locale.
    EXPECT_EQ(underFrench, Store().ReadString("Options", "SignificanceThreshold1"));
    EXPECT_EQ(bigUnderFrench, Store().ReadString("Test", "Big"));
    EXPECT_EQ(underFrench, "1.645");
}

// Entries of the classic default palette, as 0x00BBGGRR; outside it, the window-text colour.
TEST(RegistrePalette, DefaultPaletteEntries)
{
    // Index and expected colour pairs. The indexes -1 and 20 lie outside the table and fall back
    // to the colour stated above.
    const std::vector<std::pair<int, std::uint32_t>> cases{
        {0, 0x000000},  {1, 0x000080},  {2, 0x008000},  {3, 0x008080},  {4, 0x800000},  {7, 0xC0C0C0},
        {8, 0xC0DCC0},  {9, 0xF0CAA6},  {10, 0xF0FBFF}, {11, 0xA4A0A0}, {12, 0x808080}, {13, 0x0000FF},
        {16, 0xFF0000}, {18, 0xFFFF00}, {19, 0xFFFFFF}, {-1, 0x000000}, {20, 0x000000},
    };
    // GetPaletteColor needs no store, so this runs as a plain TEST without the fixture.
    for (const auto& [index, colour] : cases)
        EXPECT_EQ(CRegistre::GetPaletteColor(index), colour) << "entry " << index;
}

} // namespace
