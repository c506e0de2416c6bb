/*
 * Provides the regression and chi2 test modes that the statistics command hands over before its
 * own parsing. RunTestMode reads "--name value" pairs and the digits option. It then calls the CSV
 * or questionnaire function of the matching kModes entry, depending on whether the input ends with
 * ".qes". Only the questionnaire path creates a context, reads startup options and opens the file.
 * Both paths print through a Printer, which carries the digit count and the output stream and
 * prints missing or infinite values as empty cells.
 */
#include "tools/statrun/TestModes.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "app/ContexteEtude.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/DefinitionNames.h"
#include "statistics/IndependenceTest.h"
#include "statistics/RegressionAnalysis.h"
#include "statistics/RegressionLineaire.h"
#include "tabulation/CrossPlanes.h"
#include "tabulation/FonctionsStatistiques.h"
#include "tools/cli/OpenQuestionnaire.h"
#include "tools/cli/RunScope.h"
#include "tools/cli/StreamUserInterface.h"
#include "tools/statrun/CsvFile.h"
#include "tools/statrun/CsvTable.h"
#include "tools/statrun/WholeNumberOption.h"

namespace statrun {
namespace {

// The command line was refused: the synopsis of the two modes, and the usage status.
int Usage(std::ostream& err) {
    // The status 2 marks a refused command line, as in the analyses.
    err << StringTable::Text(StringTable::kStatrunUtilisationTests);
    return 2;
}

using Values = std::map<std::string, std::string>;

// What becomes of a missing explanatory value: the mean, 0, or the interview goes.
constexpr WholeNumberOption kMissing{"missing", 0, 2, 0};

// digits defaults to 9, but RunTestMode always sets it from the digits option.
struct Printer {
    int digits = 9;
    std::ostream& out;

    // A missing value prints as an empty cell, as the program shows it.
    std::string Number(double value) const {
        if (value == kValeurManquante || !std::isfinite(value))
            return {};
        return CStaticTools::FormatG(value, digits);
    }
    // cells are read row-major, with columns.size() as the stride, and must hold at least rows ×
    // columns values. For example, with 2 columns, row 1 reads cells[2] and cells[3].
    void Table(const std::string& title, const std::vector<std::string>& rows, const std::vector<std::string>& columns,
               const std::vector<double>& cells) const {
        out << title << "\n";
        for (const std::string& column : columns)
            out << "\t" << column;
        out << "\n";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out << rows[i];
            for (std::size_t j = 0; j < columns.size(); ++j)
                out << "\t" << Number(cells[i * columns.size() + j]);
            out << "\n";
        }
    }
};

// The test is case-sensitive, and a text of just ".qes" counts as ending with it.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every character must be consumed, so "12x" is refused. A missing key, a non-number or an
// out-of-range value all give nullopt instead of throwing.
std::optional<int> Integer(const Values& values, const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const int value = std::stoi(found->second, &used);
        return used == found->second.size() ? std::optional<int>(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<std::string> Texts(std::initializer_list<int> ids) {
    std::vector<std::string> texts;
    for (const int id : ids)
        texts.push_back(StringTable::Text(id));
    return texts;
}

// Both result tables have 3 values per row, matching the three column captions given to each.
void PrintRegression(const ResultatsRegression& r, const std::vector<std::string>& coefficientRows,
                     const std::vector<std::string>& interviewRows, const Printer& print) {
    print.Table(StringTable::Text(StringTable::kTitreCoefficients), coefficientRows,
                Texts({StringTable::kTitreCoefficients, StringTable::kEcartType, StringTable::kProbabilite}),
                r.coefficients);
    print.Table(StringTable::Text(StringTable::kTitreResultatsParInterview), interviewRows,
                Texts({StringTable::kObserve, StringTable::kTheorique, StringTable::kEcartRelatif}), r.parInterview);
}

// ---- regression ----

int RegressionOfCsv(const std::string& input, const Values& values, const Printer& print, std::ostream& err) {
    // target is 1-based: "--target 3" names column index 2.
    const std::optional<int> target = Integer(values, "target");
    // A missing "--columns" gives nullopt and so the usage status; an absent "--rows" means all
    // rows.
    const std::optional<std::vector<int>> columns =
        values.count("columns") ? Range(values.at("columns")) : std::nullopt;
    const std::optional<std::vector<int>> chosenRows =
        values.count("rows") ? Range(values.at("rows")) : std::optional<std::vector<int>>(std::vector<int>{});
    if (!target || *target < 1 || !columns || !chosenRows)
        return Usage(err);
    std::string error;
    const std::optional<CsvTable> csv = CsvTable::Read(input, error);
    if (!csv)
        return Fail(error, err);
    const std::size_t rowCount = csv->RowCount();
    std::vector<int> rows = *chosenRows;
    if (!values.count("rows"))
        for (int i = 0; i < static_cast<int>(rowCount); ++i)
            rows.push_back(i);
    const std::size_t targetColumn = static_cast<std::size_t>(*target - 1);
    if (!csv->HasColumns("target", {*target - 1}, error) || !csv->HasColumns("columns", *columns, error) ||
        !csv->HasRows(rows, error))
        return Fail(error, err);
    // At least two explanatory columns are required before any cell is read.
    if (columns->size() < 2)
        return Fail(Message(StringTable::kAuMoinsDeuxExplicatives), err);
    // Every cell read is a number or missing before anything is fitted.
    std::vector<double> targets;
    // Every row's target is read, chosen or not, so a bad target cell anywhere fails the run.
    for (std::size_t i = 0; i < rowCount; ++i) {
        const std::optional<double> value = csv->Number(i, targetColumn, error);
        if (!value)
            return Fail(error, err);
        targets.push_back(*value);
    }
    // Active rows first, those without a target value among the illustrative ones, as the
    // regression window does.
    std::vector<bool> active(rowCount, false);
    for (const int i : rows)
        active[static_cast<std::size_t>(i)] = true;
    std::vector<std::size_t> order;
    std::vector<std::size_t> illustrative;
    for (std::size_t i = 0; i < rowCount; ++i)
        (active[i] && !std::isnan(targets[i]) ? order : illustrative).push_back(i);
    const int n = static_cast<int>(order.size());
    order.insert(order.end(), illustrative.begin(), illustrative.end());
    std::vector<double> y;
    std::vector<double> x;
    std::vector<std::string> labels;
    for (const std::size_t i : order) {
        // The solver receives kValeurManquante, not NaN, for an illustrative row that has no
        // target.
        y.push_back(std::isnan(targets[i]) ? kValeurManquante : targets[i]);
        for (const int j : *columns) {
            const std::size_t column = static_cast<std::size_t>(j);
            const std::optional<double> value = csv->Number(i, column, error);
            if (!value)
                return Fail(error, err);
            // A missing explanatory value is refused in every row, illustrative ones included.
            if (std::isnan(*value))
                return Fail(csv->CellMessage(StringTable::kCsvExplicativeManquante, i, column), err);
            x.push_back(*value);
        }
        labels.push_back(csv->RowName(i));
    }
    CRegressionLineaire solver;
    const int k = static_cast<int>(columns->size());
    // x is row-major, with k values per row in the same order as y; n rows are active and the rest
    // illustrative.
    solver.Initialiser(n, static_cast<int>(order.size()) - n, k, y.data(), x.data());
    ResultatsRegression r;
    int code = -1;
    if (!solver.Calculer(r, code))
        return Fail(CRegressionLineaire::MessageErreur(code), err);
    // The constant comes first, then the explanatory columns' headers in the order given.
    std::vector<std::string> coefficientRows = {StringTable::Text(StringTable::kConstante)};
    for (const int j : *columns)
        coefficientRows.push_back(csv->Columns()[static_cast<std::size_t>(j)]);
    PrintRegression(r, coefficientRows, labels, print);
    return 0;
}

int RegressionOfSurvey(CContexteEtude& context, const Values& values, const Printer& print, std::ostream& err) {
    RegressionAnalysis analysis(context);
    if (!values.count("target") || !values.count("questions")) {
        return Usage(err);
    }
    // A name that is not found is passed on, so that RefuseQuestion refuses it.
    analysis.cible = context.TrouverQuestionParNom(values.at("target"));
    if (const int refused = RefuseQuestion(analysis.cible, values.at("target"), QuestionKind::Numeric, err))
        return refused;
    for (const std::string& name : Names(values.at("questions"))) {
        CQuestionEtendue* question = context.TrouverQuestionParNom(name);
        if (const int refused = RefuseQuestion(question, name, QuestionKind::Numeric, err))
            return refused;
        analysis.explicativesActives.Add(question);
    }
    // Without "--missing", the analysis keeps its own mode for missing values.
    if (values.count("missing")) {
        const std::optional<int> mode = ReadWholeNumber(values, kMissing, err);
        if (!mode)
            return Usage(err);
        analysis.modeValeursManquantes = *mode;
    }
    if (!analysis.Recalculer())
        return 1; // the message is already on the error stream
    const ResultatsRegression& r = analysis.GetResultats();
    // The row counts come from the result sizes, each row holding 3 values.
    const auto labels = [&analysis](std::int32_t kind, std::size_t count) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < count; ++i)
            texts.push_back(analysis.DonnerLigne(kind, 0, static_cast<std::int32_t>(i)).label);
        return texts;
    };
    PrintRegression(r, labels(RegressionAnalysis::kLignesCoefficients, r.coefficients.size() / 3),
                    labels(RegressionAnalysis::kLignesInterviews, r.parInterview.size() / 3), print);
    return 0;
}

// ---- chi2 ----

void PrintTest(const IndependenceCrossing& crossing, const std::vector<std::string>& rows,
               const std::vector<std::string>& columns, const Printer& print) {
    print.out << "Valeur du Khi 2\t" << print.Number(crossing.khiDeux) << "\n"
              << "Degrés de liberté\t" << crossing.degresLibertes << "\n"
              << "Probabilité\t" << print.Number(crossing.probabilite) << "\n"
              << "Risque (%)\t" << print.Number(crossing.Risque()) << "\n"
              << IndependenceTest::Verdict(crossing) << "\n";
    struct Tab {
        int title;
        int plane; // -1: the contributions
    };
    // Five tables are printed in this order; only the contributions come from their own call, not
    // from a plane.
    static constexpr Tab kTabs[] = {
        {StringTable::kOngletEffectif, CrossPlanes::kCount},
        {StringTable::kOngletProfilsLignes, CrossPlanes::kRowPercentage},
        {StringTable::kOngletProfilsColonnes, CrossPlanes::kColumnPercentage},
        {StringTable::kOngletContribution, -1},
        {StringTable::kOngletEffectifIndependance, CrossPlanes::kExpectedCount},
    };
    for (const Tab& tab : kTabs)
        print.Table(StringTable::Text(tab.title), rows, columns,
                    tab.plane < 0 ? crossing.Contributions() : crossing.Plan(tab.plane));
}

// Every cell of the CSV is a count, with no range options: any missing or negative cell stops the
// run and names that cell.
int ChiSquareOfCsv(const std::string& input, const Printer& print, std::ostream& err) {
    std::string error;
    const std::optional<CsvTable> csv = CsvTable::Read(input, error);
    if (!csv)
        return Fail(error, err);
    const std::size_t r = csv->RowCount();
    const std::size_t c = csv->Columns().size();
    std::vector<double> counts;
    double total = 0.0;
    for (std::size_t i = 0; i < r; ++i)
        for (std::size_t j = 0; j < c; ++j) {
            const std::optional<double> count = csv->Number(i, j, error);
            if (!count)
                return Fail(error, err);
            if (std::isnan(*count))
                return Fail(csv->CellMessage(StringTable::kCsvEffectifManquant, i, j), err);
            if (*count < 0.0)
                return Fail(csv->CellMessage(StringTable::kCsvEffectifNegatif, i, j), err);
            counts.push_back(*count);
            total += *count;
        }
    // The cells are computed as shares of the total where their products would overflow; a total
    // or a chi-square past the largest double has no value to print.
    const IndependenceCrossing crossing =
        IndependenceCrossing::DeTableau(counts, static_cast<int>(r), static_cast<int>(c));
    // A chi-square with no value is not an overflow, so only an infinite one is refused.
    if (!std::isfinite(total) || (crossing.khiDeux != kValeurManquante && !std::isfinite(crossing.khiDeux)))
        return Fail(Message(StringTable::kCsvEffectifsTropGrands, {input}), err);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < r; ++i)
        rows.push_back(csv->RowName(i));
    std::vector<std::string> columns = csv->Columns();
    // Total is appended to both labels, so Printer.Table reads (r + 1) × (c + 1) cells from each
    // table.
    rows.push_back("Total");
    columns.push_back("Total");
    PrintTest(crossing, rows, columns, print);
    return 0;
}

std::vector<std::string> Captions(const IndependenceTest::Modalites& modalities) {
    std::vector<std::string> captions;
    for (const auto& modality : modalities)
        captions.push_back(modality->GetShortCaption());
    return captions;
}

int ChiSquareOfSurvey(CContexteEtude& context, const Values& values, const Printer& print, std::ostream& err) {
    // Here "--rows" and "--columns" are question names, not ranges.
    if (!values.count("rows") || !values.count("columns")) {
        return Usage(err);
    }
    CQuestionEtendue* rows = context.TrouverQuestionParNom(values.at("rows"));
    CQuestionEtendue* columns = context.TrouverQuestionParNom(values.at("columns"));
    if (const int refused = RefuseQuestion(rows, values.at("rows"), QuestionKind::Closed, err))
        return refused;
    if (const int refused = RefuseQuestion(columns, values.at("columns"), QuestionKind::Closed, err))
        return refused;
    if (values.count("weighting")) {
        // The one weighting of that name: a name that stands for several is refused, naming them.
        const DefinitionNames::Lookup found =
            DefinitionNames::Find(context, DefinitionNames::Kind::Weighting, values.at("weighting"));
        if (found.outcome == DefinitionNames::Lookup::Outcome::Ambiguous)
            return Fail(found.refusal, err);
        // An unknown name, or one whose entry has a negative id, is refused naming the weighting.
        if (found.outcome != DefinitionNames::Lookup::Outcome::Found || found.entry.id < 0)
            return Fail(Message(StringTable::kStatrunRedressementAbsent, {values.at("weighting")}), err);
        // This is set on the context before IndependenceTest is built from it.
        context.weightingCode = found.entry.id;
    }
    IndependenceTest test(context, *rows, *columns);
    if (!test.Calculer())
        return Fail(test.GetErreur(), err);
    PrintTest(test.GetCroisement(), Captions(test.GetModalites(IndependenceTest::kLignes)),
              Captions(test.GetModalites(IndependenceTest::kColonnes)), print);
    return 0;
}

// ---- dispatch ----

struct Mode {
    const char* name;
    // Each entry has both entry points; which one runs depends only on the input's suffix.
    int (*csv)(const std::string& input, const Values& values, const Printer& print, std::ostream& err);
    int (*survey)(CContexteEtude& context, const Values& values, const Printer& print, std::ostream& err);
};

// Adapts the chi2 CSV function to the shared signature; the CSV path takes no options besides
// digits.
int ChiSquareOfCsvFile(const std::string& input, const Values&, const Printer& print, std::ostream& err) {
    return ChiSquareOfCsv(input, print, err);
}

constexpr Mode kModes[] = {
    {"regression", &RegressionOfCsv, &RegressionOfSurvey},
    {"chi2", &ChiSquareOfCsvFile, &ChiSquareOfSurvey},
};

// Returns null for any method not in kModes, which IsTestMode uses to tell the test modes apart.
const Mode* FindMode(const std::string& method) {
    for (const Mode& mode : kModes)
        if (method == mode.name)
            return &mode;
    return nullptr;
}

} // namespace

bool IsTestMode(const std::string& method) { return FindMode(method) != nullptr; }

int RunTestMode(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const Mode* mode = arguments.empty() ? nullptr : FindMode(arguments[0]);
    if (mode == nullptr || arguments.size() < 2) {
        return Usage(err);
    }
    Values values;
    // This uses the same pairing rule as the analyses' Parse: an odd word or a name without "--"
    // refuses the line.
    for (std::size_t i = 2; i < arguments.size(); i += 2) {
        if (arguments[i].rfind("--", 0) != 0 || i + 1 >= arguments.size()) {
            return Usage(err);
        }
        values[arguments[i].substr(2)] = arguments[i + 1];
    }
    const std::optional<int> digits = ReadWholeNumber(values, kDigits, err);
    if (!digits)
        return Usage(err);
    const Printer print{*digits, out};
    const std::string& input = arguments[1];
    // A CSV is read without creating any context or reading startup options.
    if (!EndsWith(input, ".qes"))
        return mode->csv(input, values, print, err);
    cli::RunScope scope;
    CContexteEtude context;
    auto userInterface = std::make_unique<cli::StreamUserInterface>(err, "statistics-run");
    cli::StreamUserInterface& shown = *userInterface;
    context.SetUserInterface(std::move(userInterface));
    // Startup options are read before the questionnaire is opened, and only on this path.
    context.ReadStartupOptions();
    if (!cli::OpenQuestionnaire(context, input, shown))
        return 1;
    return mode->survey(context, values, print, err);
}

} // namespace statrun
