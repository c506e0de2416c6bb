/*
 * Builds the demo survey file. The questionnaire comes from the built-in description text, and
 * synthetic interviews are drawn from one RandomSource seeded by the caller and written through
 * QesWriter. WriteInterview fills each interview from fixed distributions, some of them
 * conditioned on earlier draws: category and household size on age band, satisfaction on region,
 * income on category and household. The members of each interview are then written at level 500
 * under the same key. Record maps field names to the writer's column order, and each answered
 * question holds a time in seconds at order 0, with its answers after it.
 */
#include "tools/qesbuild/DemoSurvey.h"

#include "app/StringTable.h"
#include "platform/db/Value.h"
#include "platform/files/FileError.h"
#include "tools/qesbuild/CellValue.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/OpenAnswerPhrases.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesbuild/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace qesbuild {

namespace {

// Codes of resources/demo/demo.txt.
constexpr int kSexe = 1, kAge = 2, kTranche = 3, kRegion = 4, kCsp = 5, kFoyer = 6, kRevenu = 7;
constexpr int kSatisfaction = 10, kMarques = 11, kClassement = 12, kAchat = 13, kService = 14, kConnu = 15;
constexpr int kMembres = 500, kPrenom = 51, kAgeMembre = 52, kLien = 53;
// kBrandAnswers and kRankingAnswers set how many answer columns Columns makes for those questions;
// kMaxMembers caps the member records per interview.
constexpr int kBrandAnswers = 4, kRankingAnswers = 3, kMaxMembers = 5;

// Distributions, one row per condition.
constexpr double kAgeBandWeights[] = {0.11, 0.16, 0.26, 0.25, 0.22};
// Each row pairs with the weight at the same index in kAgeBandWeights, and the age is drawn by
// Between with the row's two limits.
constexpr int kAgeBandLimits[5][2] = {{18, 24}, {25, 34}, {35, 49}, {50, 64}, {65, 88}};
constexpr double kRegionWeights[] = {0.19, 0.22, 0.21, 0.17, 0.21};
// Socio-professional category by age band.
constexpr double kCspByAgeBand[5][8] = {
    {0.00, 0.01, 0.04, 0.10, 0.22, 0.15, 0.00, 0.48}, {0.01, 0.05, 0.20, 0.26, 0.24, 0.18, 0.00, 0.06},
    {0.02, 0.08, 0.22, 0.26, 0.20, 0.18, 0.00, 0.04}, {0.03, 0.09, 0.18, 0.22, 0.20, 0.18, 0.06, 0.04},
    {0.01, 0.02, 0.01, 0.01, 0.01, 0.01, 0.90, 0.03},
};
// Household size 1 .. 7 by age band.
constexpr double kHouseholdByAgeBand[5][7] = {
    {0.30, 0.30, 0.20, 0.12, 0.05, 0.02, 0.01}, {0.25, 0.30, 0.20, 0.15, 0.07, 0.02, 0.01},
    {0.12, 0.20, 0.22, 0.27, 0.13, 0.04, 0.02}, {0.20, 0.40, 0.18, 0.13, 0.06, 0.02, 0.01},
    {0.40, 0.50, 0.06, 0.03, 0.01, 0.00, 0.00},
};
// Monthly income by category, before the household and the spread.
constexpr double kIncomeByCsp[] = {2200, 3300, 5200, 3400, 2500, 2400, 2300, 1400};
// Satisfaction 1 .. 5 by region.
constexpr double kSatisfactionByRegion[5][5] = {
    {0.12, 0.33, 0.25, 0.18, 0.12}, {0.20, 0.40, 0.20, 0.13, 0.07}, {0.22, 0.41, 0.20, 0.11, 0.06},
    {0.33, 0.42, 0.14, 0.07, 0.04}, {0.18, 0.38, 0.22, 0.14, 0.08},
};
constexpr double kBrandFame[] = {0.85, 0.60, 0.45, 0.40, 0.30, 0.20, 0.15, 0.10};
constexpr double kBrandCountWeights[] = {0.03, 0.17, 0.30, 0.28, 0.22};
constexpr double kCriteriaWeights[] = {0.30, 0.28, 0.17, 0.12, 0.13};
constexpr double kHowKnownWeights[] = {0.25, 0.30, 0.22, 0.15, 0.08};
// A drawn answer of this modality of the how-known question may be replaced by a semi-open answer.
constexpr int kOtherModality = 5;
constexpr double kSemiOpenWeights[] = {0.3, 0.3, 0.4}; // semi-open answers 101, 102, 103
constexpr int kFirstSemiOpenId = 101;
// One of these codes is drawn for each interview.
constexpr int kInterviewers[] = {101, 102, 103, 104, 105};

// Both lists must keep the same length, because WriteMembers draws the index against the size of
// kMaleNames for either list.
const char* const kMaleNames[] = {"Jean",    "Pierre",  "Michel", "Philippe", "Alain",
                                  "Nicolas", "Thomas",  "Julien", "Lucas",    "Hugo",
                                  "Louis",   "Antoine", "Éric",   "François", "Mathieu"};
const char* const kFemaleNames[] = {"Marie", "Nathalie", "Isabelle", "Sylvie", "Catherine",
                                    "Julie", "Camille",  "Léa",      "Emma",   "Chloé",
                                    "Manon", "Sophie",   "Hélène",   "Céline", "Élodie"};

// Copies a fixed row into the vector that Pick takes, so a row can be reweighted without changing
// the table.
template <std::size_t N> std::vector<double> Weights(const double (&row)[N]) {
    return {std::begin(row), std::end(row)};
}

// Field names are "code;order": AnswerField(11, 2) is "11;2".
std::string AnswerField(int code, int order) {
    return std::to_string(code) + ";" + std::to_string(order);
}

// A record under construction: values by field name, in the writer's column order.
class Record {
public:
    // Indexes each column name once; every value starts empty.
    explicit Record(const std::vector<std::string>& columns) : values_(columns.size()) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            index_.emplace(columns[i], i);
    }
    // Resets every value to empty, so fields a record does not answer stay empty rather than
    // keeping the previous record's values.
    void Clear() { std::fill(values_.begin(), values_.end(), db::Value()); }
    // map::at and vector::at throw std::out_of_range for a field that is not one of the columns.
    void Set(const std::string& field, db::Value value) { values_.at(index_.at(field)) = std::move(value); }
    void Answer(int code, int order, db::Value value) { Set(AnswerField(code, order), std::move(value)); }
    const std::vector<db::Value>& values() const { return values_; }

private:
    std::map<std::string, std::size_t> index_;
    std::vector<db::Value> values_;
};

// Appends orders 0 through answers for each question: {11, 4} adds "11;0" to "11;4", five columns.
// The interview columns come to 6 fixed plus 31, and the member columns to 3 plus 6.
std::vector<std::string> Columns(std::vector<std::string> fixed,
                                 const std::vector<std::pair<int, int>>& questions) {
    for (const auto& [code, answers] : questions)
        for (int order = 0; order <= answers; ++order)
            fixed.push_back(AnswerField(code, order));
    return fixed;
}

// Draws `count` distinct indexes, each in turn with probability proportional to its weight.
std::vector<int> DrawWithoutReplacement(RandomSource& random, std::vector<double> weights, int count) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i) {
        const std::size_t index = random.Pick(weights);
        drawn.push_back(static_cast<int>(index));
        // A drawn weight is zeroed so it cannot come again. Callers keep count at or below the
        // number of nonzero weights: 4 of 8 brands, 3 of 5 criteria.
        weights[index] = 0.0;
    }
    return drawn;
}

// The draws about the respondent that WriteMembers needs from the interview.
struct Respondent {
    int sex = 1;
    int age = 0;
    int ageBand = 0;
    int household = 1;
};

// Order 0 receives minimumSeconds plus random.Below(20) as the time in seconds, and order 1
// receives the answer.
void AnswerWithDuration(RandomSource& random, Record& record, int code, db::Value value, int minimumSeconds) {
    record.Answer(code, 0, minimumSeconds + random.Below(20));
    record.Answer(code, 1, std::move(value));
}

void WriteMembers(RandomSource& random, RecordWriter& members, Record& record, int interview,
                  const Respondent& respondent) {
    // At most kMaxMembers records per interview. The first is the respondent, with link 1 and the
    // respondent's own sex and age.
    const int count = std::min(respondent.household, kMaxMembers);
    bool hasPartner = false;
    for (int member = 1; member <= count; ++member) {
        // Cleared for each member, so no answer carries over from the previous member or
        // interview.
        record.Clear();
        // Cle1 ties the member to its interview, while Cle2 and Ordre both number the member from
        // 1.
        record.Set("Cle1", interview);
        record.Set("Cle2", member);
        record.Set("Ordre", member);
        int sex = respondent.sex;
        int age = respondent.age;
        int link = 1;
        if (member > 1) {
            // Link 2 goes to at most one member per household, and only for respondents aged 22 or
            // more. Its sex differs from the respondent's with chance 0.92, since 3 - sex swaps 1
            // and 2, and its age is within six years, held to 18..99.
            if (!hasPartner && respondent.age >= 22 && random.Chance(0.7)) {
                hasPartner = true;
                link = 2;
                sex = random.Chance(0.92) ? 3 - respondent.sex : respondent.sex;
                age = std::clamp(respondent.age + random.Between(-6, 6), 18, 99);
            } else if (respondent.age >= 25 && random.Chance(0.85)) {
                link = 3;
                sex = random.Between(1, 2);
                age = std::max(0, respondent.age - random.Between(20, 38));
            } else if (respondent.age < 30 && random.Chance(0.7)) {
                link = 4;
                sex = random.Between(1, 2);
                age = std::min(99, respondent.age + random.Between(22, 34));
            } else {
                link = 5;
                sex = random.Between(1, 2);
                age = random.Between(15, 80);
            }
        }
        const auto& names = sex == 1 ? kMaleNames : kFemaleNames;
        const std::string firstName = names[random.Below(static_cast<int>(std::size(kMaleNames)))];
        AnswerWithDuration(random, record, kPrenom, firstName, 4);
        AnswerWithDuration(random, record, kAgeMembre, static_cast<double>(age), 3);
        AnswerWithDuration(random, record, kLien, link, 3);
        members.Insert(record.values());
    }
}

void WriteInterview(RandomSource& random, RecordWriter& interviews, Record& record, RecordWriter& members,
                    Record& memberRecord, int interview) {
    record.Clear();
    record.Set("Cle1", interview);
    record.Set("CodeEnqueteur", kInterviewers[random.Below(static_cast<int>(std::size(kInterviewers)))]);
    // The start is 2024-03-04 (day 45355) plus random.Below(56) whole days, plus 540 minutes
    // (09:00) and random.Below(660) more, over 1440 minutes a day. The end adds 8 +
    // random.Below(25) minutes.
    const double start = DayCount(2024, 3, 4) + random.Below(56) + (9 * 60 + random.Below(11 * 60)) / 1440.0;
    record.Set("DebutInterview", start);
    record.Set("FinInterview", start + (8 + random.Below(25)) / 1440.0);
    record.Set("LanguageId", 1036);
    // Only completed interviews answer the ranking, service and how-known questions below.
    const bool completed = random.Chance(0.97);
    record.Set("Completed", completed);

    Respondent respondent;
    respondent.sex = random.Chance(0.48) ? 1 : 2;
    // Pick returns an index into the weights. The index is used as is for the tables and plus 1 as
    // an answer code, so band index 2 is written as 3.
    respondent.ageBand = static_cast<int>(random.Pick(Weights(kAgeBandWeights)));
    const auto& limits = kAgeBandLimits[respondent.ageBand];
    respondent.age = random.Between(limits[0], limits[1]);
    const int region = static_cast<int>(random.Pick(Weights(kRegionWeights)));
    const int csp = static_cast<int>(random.Pick(Weights(kCspByAgeBand[respondent.ageBand])));
    // Household size is 1 plus the drawn index, so 1 to 7.
    respondent.household =
        1 + static_cast<int>(random.Pick(Weights(kHouseholdByAgeBand[respondent.ageBand])));

    AnswerWithDuration(random, record, kSexe, respondent.sex, 2);
    AnswerWithDuration(random, record, kAge, static_cast<double>(respondent.age), 3);
    AnswerWithDuration(random, record, kTranche, respondent.ageBand + 1, 2);
    AnswerWithDuration(random, record, kRegion, region + 1, 3);
    AnswerWithDuration(random, record, kCsp, csp + 1, 5);
    AnswerWithDuration(random, record, kFoyer, static_cast<double>(respondent.household), 3);
    // In 6% of interviews the income question is left unanswered, with both of its columns empty.
    if (!random.Chance(0.06)) {
        // Income is the category's base, raised 15% per extra household member, times exp(0.25 ×
        // Normal()), then rounded to tens. Category index 2 with household 3 and a normal draw of
        // 0 gives 5200 × 1.3 = 6760.
        const double income =
            kIncomeByCsp[csp] * (1.0 + 0.15 * (respondent.household - 1)) * std::exp(0.25 * random.Normal());
        AnswerWithDuration(random, record, kRevenu, std::round(income / 10.0) * 10.0, 6);
    }

    int satisfaction = 1 + static_cast<int>(random.Pick(Weights(kSatisfactionByRegion[region])));
    if (random.Chance(0.04))
        satisfaction = -1; // the count-lowering missing code
    AnswerWithDuration(random, record, kSatisfaction, satisfaction, 3);

    std::vector<double> fame = Weights(kBrandFame);
    if (respondent.ageBand <= 1)
        fame[5] *= 3.0; // the young know Fenwood better
    // The brand count is the drawn index, 0 to 4, capped at kBrandAnswers. With 0 the question
    // stays wholly empty, its time column included.
    const int brandCount = static_cast<int>(random.Pick(Weights(kBrandCountWeights)));
    const std::vector<int> brands = DrawWithoutReplacement(random, fame, std::min(brandCount, kBrandAnswers));
    if (!brands.empty()) {
        record.Answer(kMarques, 0, 5 + random.Below(25));
        for (std::size_t i = 0; i < brands.size(); ++i)
            record.Answer(kMarques, static_cast<int>(i) + 1, brands[i] + 1);
    }

    // The purchase day is the interview's day, made whole by floor, minus floor(U1 × U2 × 365)
    // days, where U1 and U2 are two Uniform draws.
    const double achat = std::floor(start) - std::floor(random.Uniform() * random.Uniform() * 365.0);
    AnswerWithDuration(random, record, kAchat, achat, 4);

    if (completed) {
        std::vector<double> criteria = Weights(kCriteriaWeights);
        if (csp == 5 || csp == 7)
            criteria[0] *= 2.0; // price first for workers and students
        if (csp == 2 || csp == 6)
            criteria[1] *= 1.8; // quality for executives and the retired
        // Three of the five criteria are ranked, each drawn from those left, and written as codes
        // 1 to 5 in rank order.
        const std::vector<int> ranks = DrawWithoutReplacement(random, criteria, kRankingAnswers);
        record.Answer(kClassement, 0, 8 + random.Below(30));
        for (std::size_t i = 0; i < ranks.size(); ++i)
            record.Answer(kClassement, static_cast<int>(i) + 1, ranks[i] + 1);

        // Asked in 88% of completed interviews, this answer is a phrase chosen from the
        // satisfaction drawn above, -1 included.
        if (!random.Chance(0.12))
            AnswerWithDuration(random, record, kService,
                               OpenAnswerPhrases::ServiceOpinion(random, satisfaction), 15);

        int howKnown = 1 + static_cast<int>(random.Pick(Weights(kHowKnownWeights)));
        // An answer of kOtherModality becomes, with chance 0.6, the negative of a semi-open id:
        // index 1 gives -102.
        if (howKnown == kOtherModality && random.Chance(0.6))
            howKnown = -(kFirstSemiOpenId +
                         static_cast<int>(random.Pick(Weights(kSemiOpenWeights)))); // a semi-open answer
        AnswerWithDuration(random, record, kConnu, howKnown, 3);
    }
    // The interview is inserted before its members, which reuse its key in Cle1.
    interviews.Insert(record.values());
    WriteMembers(random, members, memberRecord, interview, respondent);
}

} // namespace

// The questionnaire and file settings that Write uses come from the built-in description text,
// parsed under the name resources/demo/demo.txt.
FixtureDescription DemoSurvey::Description() {
    return DescriptionParser::Parse(DescriptionText(), "resources/demo/demo.txt", {});
}

// Declares both levels before any record, the interviews with std::nullopt and the members with
// 500, then writes interviews 1 to interviews. Every value comes from the one RandomSource built
// from seed, drawn in the order of the code, so adding or moving a draw changes all later data for
// a given seed.
void DemoSurvey::WriteRecords(QesWriter& writer, std::uint64_t seed, int interviews) {
    const std::vector<std::string> interviewColumns =
        Columns({"Cle1", "CodeEnqueteur", "DebutInterview", "FinInterview", "LanguageId", "Completed"},
                {{kSexe, 1},
                 {kAge, 1},
                 {kTranche, 1},
                 {kRegion, 1},
                 {kCsp, 1},
                 {kFoyer, 1},
                 {kRevenu, 1},
                 {kSatisfaction, 1},
                 {kMarques, kBrandAnswers},
                 {kClassement, kRankingAnswers},
                 {kAchat, 1},
                 {kService, 1},
                 {kConnu, 1}});
    const std::vector<std::string> memberColumns =
        Columns({"Cle1", "Cle2", "Ordre"}, {{kPrenom, 1}, {kAgeMembre, 1}, {kLien, 1}});
    RecordWriter& interviewWriter = writer.Level(std::nullopt, interviewColumns);
    RecordWriter& memberWriter = writer.Level(kMembres, memberColumns);
    Record interview(interviewColumns);
    Record member(memberColumns);
    RandomSource random(seed);
    for (int i = 1; i <= interviews; ++i)
        WriteInterview(random, interviewWriter, interview, memberWriter, member, i);
}

void DemoSurvey::Write(const std::filesystem::path& directory, std::uint64_t seed, int interviews,
                       ExistingFile existing) {
    std::error_code error;
    // The directory is created with its parents. A failure is thrown as runtime_error carrying the
    // directory and the system's reason.
    std::filesystem::create_directories(directory, error);
    if (error)
        throw std::runtime_error(StringTable::Format(
            Message(StringTable::kCreationDossierImpossible, {directory.string(), FileError::Text(error.value())})));
    FixtureDescription description = Description();
    // Records go to demo.qes in the directory, with the description's file version and
    // interviewers. Commit runs only after every record is written, so an exception from
    // WriteRecords skips it.
    QesWriter writer(directory / "demo.qes", *description.questionnaire, description.fileVersion,
                     description.interviewers, existing);
    WriteRecords(writer, seed, interviews);
    writer.Commit();
}

} // namespace qesbuild
