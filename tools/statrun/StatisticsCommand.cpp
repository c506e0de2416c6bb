/*
 * Runs one analysis named on the command line over a CSV table or a ".qes" questionnaire and
 * prints its results as tab-separated text. RunAnalysis hands the regression and chi2 modes to
 * RunTestMode and parses everything else itself. It builds a Table, either from the CSV or from
 * the questions of the opened questionnaire, with active rows and columns first. It then hands
 * that Table to a factor analysis (pca, ca, mca) or to a grouping (kmeans, hac). The printing
 * helpers read g_digits, which RunAnalysis sets from the options before any table is built. Run
 * checks that the output was written in full.
 */
#include "tools/statrun/StatisticsCommand.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/ContexteEtude.h"
#include "app/DataAccess.h"
#include "app/OneStateScope.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/StaticTools.h"
#include "statistics/Acm.h"
#include "statistics/Acp.h"
#include "statistics/Afc.h"
#include "statistics/AnalysedQuestions.h"
#include "statistics/CentresMobilesNumerique.h"
#include "statistics/CentresMobilesQualitatif.h"
#include "statistics/Dendogramme.h"
#include "statistics/FactorResults.h"
#include "statistics/MoteurClassificationModalites.h"
#include "statistics/MoteurClassificationNumerique.h"
#include "statistics/TableauDisjonctif.h"
#include "statistics/TableauNumerique.h"
#include "tabulation/FonctionsStatistiques.h"
#include "tabulation/Profil.h"
#include "tools/cli/OpenQuestionnaire.h"
#include "tools/cli/RunScope.h"
#include "tools/cli/StreamUserInterface.h"
#include "tools/cli/WrittenOutput.h"
#include "tools/statrun/CsvFile.h"
#include "tools/statrun/CsvTable.h"
#include "tools/statrun/TestModes.h"
#include "tools/statrun/WholeNumberOption.h"

namespace statrun {
namespace {

// The command line was refused: the synopsis of the analyses, and the usage status.
int Usage(std::ostream& err) {
    err << StringTable::Text(StringTable::kStatrunUtilisationAnalyses);
    // 2 is the status of every refused command line here; a failed read or computation goes
    // through Fail or returns 1.
    return 2;
}

// The first argument is the method, the second the input file; values maps each option name,
// without its leading "--", to its text.
struct Options {
    std::string method;
    std::string input;
    std::map<std::string, std::string> values;
};

// Everything after the method and input is read in pairs "--name value". For example {"pca",
// "t.csv", "--columns", "x"} gives values {"columns": "x"}. A repeated name keeps its last value.
std::optional<Options> Parse(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2)
        return std::nullopt;
    Options options{arguments[0], arguments[1], {}};
    for (std::size_t i = 2; i < arguments.size(); i += 2) {
        // The rfind at 0 tests the "--" prefix. The size test refuses a trailing name that has no
        // value, so an odd number of option words fails the whole line.
        if (arguments[i].rfind("--", 0) != 0 || i + 1 >= arguments.size())
            return std::nullopt;
        options.values[arguments[i].substr(2)] = arguments[i + 1];
    }
    static const std::set<std::string> methods = {
        "pca", "ca", "mca",
        "kmeans", "hac",
    };
    // The method is checked only after the options, so "regression" and "chi2" must already have
    // been taken by RunTestMode.
    if (methods.count(options.method) == 0)
        return std::nullopt;
    return options;
}

// The analysed table with its labels, active rows and columns first.
struct Table {
    // Numbers in row-major order, each row holding every column of the table, active ones first.
    // This is filled from the CSV or from a questionnaire's numeric table.
    std::vector<double> cells;
    // The 0/1 cells read by the engines given closed data; when these are used, cells is not read.
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> rowLabels;
    std::vector<std::string> columnLabels;
    // The four counts go to the engines beside the cell pointer, so they must describe exactly the
    // layout of cells or bytes.
    int activeRows = 0;
    int extraRows = 0;
    int activeColumns = 0;
    int extraColumns = 0;
};

// 0 when the table is built; otherwise the exit status, with the reason on err.
int TableFromCsv(const Options& options, Table& table, std::ostream& err) {
    // at() is reached only after RunAnalysis has checked that "columns" is present; a missing key
    // would throw.
    const std::optional<std::vector<int>> active = Range(options.values.at("columns"));
    // An absent option means an empty set, while a given but unreadable range becomes nullopt and
    // is refused below.
    std::optional<std::vector<int>> extra = std::vector<int>{};
    if (options.values.count("extra-columns"))
        extra = Range(options.values.at("extra-columns"));
    // An empty chosen set stands for "all rows", which is filled in once the file's row count is
    // known.
    std::optional<std::vector<int>> chosenRows = std::vector<int>{};
    if (options.values.count("rows"))
        chosenRows = Range(options.values.at("rows"));
    // A range that cannot be read is a command-line fault, so it gets the usage status rather than
    // a read failure.
    if (!active || !extra || !chosenRows)
        return Usage(err);
    std::string error;
    const std::optional<CsvTable> csv = CsvTable::Read(options.input, error);
    if (!csv)
        return Fail(error, err);
    std::vector<int> rows = *chosenRows;
    if (!options.values.count("rows"))
        for (int i = 0; i < static_cast<int>(csv->RowCount()); ++i)
            rows.push_back(i);
    // Each check writes its reason into error, and the first that fails stops the others.
    if (!csv->HasColumns("columns", *active, error) || !csv->HasColumns("extra-columns", *extra, error) ||
        !csv->HasRows(rows, error))
        return Fail(error, err);
    // One row spans no axis: its own point is the centre, and its shares of inertia divide by 0.
    if (rows.size() < 2)
        return Fail(Message(StringTable::kStatrunDeuxLignesActives), err);
    // Active columns come first, then extra ones, matching the block order the engines are given.
    std::vector<int> columns = *active;
    columns.insert(columns.end(), extra->begin(), extra->end());
    const std::set<int> activeRows(rows.begin(), rows.end());
    // The chosen rows keep their given order, and every other row follows in file order as an
    // extra row. For example, with 5 rows and rows 3 and 1 chosen, the order is 3, 1, 0, 2, 4,
    // with activeRows 2 and extraRows 3.
    std::vector<int> order = rows;
    for (int i = 0; i < static_cast<int>(csv->RowCount()); ++i)
        if (activeRows.count(i) == 0)
            order.push_back(i);
    for (int i : order) {
        const std::size_t row = static_cast<std::size_t>(i);
        table.rowLabels.push_back(csv->RowName(row));
        // A missing cell (empty, NA) stays missing: the engines refuse it where they read it.
        for (int j : columns) {
            // A cell that is neither a number nor missing fails the whole table, even in an extra
            // row or column.
            const std::optional<double> value = csv->Number(row, static_cast<std::size_t>(j), error);
            if (!value)
                return Fail(error, err);
            table.cells.push_back(*value);
        }
    }
    // The labels follow the header in the same order as the cells, active columns first.
    for (int j : columns)
        table.columnLabels.push_back(csv->Columns()[static_cast<std::size_t>(j)]);
    table.activeRows = static_cast<int>(rows.size());
    table.extraRows = static_cast<int>(order.size()) - table.activeRows;
    table.activeColumns = static_cast<int>(active->size());
    table.extraColumns = static_cast<int>(extra->size());
    return 0;
}

// The typology and the classification take closed or numeric data; the factor analyses one kind each.
bool ClosedData(const Options& options) {
    // For kmeans and hac, only "--data closed" selects closed data; any other value, or none,
    // means numeric.
    if (options.method == "kmeans" || options.method == "hac") {
        const auto data = options.values.find("data");
        return data != options.values.end() && data->second == "closed";
    }
    return options.method == "mca";
}

// The questions named, each whole as an analysis window's profile dialog adds it.
bool Profile(CContexteEtude& context, const std::string& names, bool closed, CProfil& profile, std::ostream& err) {
    for (const std::string& name : Names(names)) {
        CQuestionEtendue* question = context.TrouverQuestionParNom(name);
        if (RefuseQuestion(question, name, closed ? QuestionKind::Closed : QuestionKind::Numeric, err) != 0)
            return false;
        AnalysedQuestions::AjouterQuestion(profile, *question);
    }
    return true;
}

// Returns false on any failure, with its message already given; RunAnalysis then returns 1.
bool TableFromSurvey(const Options& options, CContexteEtude& context, cli::StreamUserInterface& shown, Table& table,
                     std::ostream& err) {
    // The path is set before OneStateScope is built over the context.
    context.questionnairePath = options.input;
    // The opening and every answer read from one committed state of the file.
    const OneStateScope oneState(context);
    if (!cli::OpenQuestionnaire(context, options.input, shown))
        return false;
    const bool closed = ClosedData(options);
    // Every interview active, the columns of closed questions labelled "question:modality", the
    // missing values of numeric ones replaced by the question's mean.
    AnalysedQuestions request(context);
    request.option = closed ? 1 : kRemplacerParMoyenne;
    // Without active questions there is nothing to build, so it fails here as well.
    if (!options.values.count("questions") ||
        !Profile(context, options.values.at("questions"), closed, request.actives, err))
        return false;
    if (options.values.count("extra-questions") &&
        !Profile(context, options.values.at("extra-questions"), closed, request.illustratives, err))
        return false;
    CDataAccess access(context, true);
    std::vector<std::int32_t> rows;
    // Only one of bytes or cells is filled, matching what ClosedData will make the engines read.
    if (closed) {
        TableauDisjonctif built;
        if (!request.ConstruireDisjonctif(access, built)) {
            Fail(access.GetErrorText(), err);
            return false;
        }
        table.bytes = std::move(built.cellules);
        table.columnLabels = std::move(built.libellesColonnes);
        table.activeColumns = built.colonnesActives;
        table.extraColumns = built.colonnesIllustratives;
        // The interview numbers are used only for labels. extraRows stays 0, so every interview
        // kept is an active row.
        rows = built.interviews;
    } else {
        TableauNumerique built;
        if (!request.ConstruireNumerique(access, built)) {
            Fail(access.GetErrorText(), err);
            return false;
        }
        table.cells = std::move(built.cellules);
        table.columnLabels = std::move(built.libellesColonnes);
        table.activeColumns = built.colonnesActives;
        table.extraColumns = built.colonnesIllustratives;
        rows = built.interviews;
    }
    table.activeRows = static_cast<int>(rows.size());
    // One label per interview, in table row order, so each rowLabels entry matches its row of
    // cells.
    for (std::int32_t row : rows) {
        std::string label;
        context.DonnerLibelleInterview(row, label);
        table.rowLabels.push_back(label);
    }
    return true;
}

// The significant digits of the numbers printed: 9 by default, 17 to read a double back exactly.
int g_digits = 9;

// Reads g_digits at each call, so it must be set before any result is printed.
std::string Number(double value) { return CStaticTools::FormatG(value, g_digits); }

// A number of the engines' results. One that has no value (-999999.99) or that could not be
// computed (an infinity, NaN) prints as an empty cell.
std::string Cell(double value) { return value == kValeurManquante || !std::isfinite(value) ? "" : Number(value); }

// The first `rows` rows of the eigenvalue table (3 values a row). An axis that carries no
// inertia, its eigenvalue 0 up to the solver's rounding, prints 0 and a share of 0, as the
// windows count it (a share that has no value stays empty).
void PrintEigenvalues(const std::vector<double>& table, std::size_t rows, std::ostream& out) {
    // Each axis takes three values in the table: eigenvalue, share, and cumulative share.
    out << "Valeurs propres\n\tValeur propre\tInformation\tInformation cumulée\n";
    // The size test stops early if the table holds fewer than rows × 3 values.
    for (std::size_t k = 0; k < rows && k * 3 + 2 < table.size(); ++k) {
        const bool inertia = FactorResults::InertieAxe(table[k * 3]) > 0.0;
        // On an axis with no inertia, a value that would print shows 0 instead, and one that
        // prints empty stays empty. The cumulative share always shows its own value.
        const auto shown = [inertia](double value) {
            return inertia || Cell(value).empty() ? Cell(value) : Number(0.0);
        };
        out << "Axe " << k + 1 << "\t" << shown(table[k * 3]) << "\t" << shown(table[k * 3 + 1]) << "\t"
            << Cell(table[k * 3 + 2]) << "\n";
    }
}

// The table is row-major, with axes values per label, and must hold at least labels.size() × axes
// values. For example, with axes 2, label 1 reads table[2] and table[3].
void PrintCoordinates(const char* title, const std::vector<double>& table, const std::vector<std::string>& labels,
                      int axes, std::ostream& out) {
    out << title << "\n";
    for (int k = 0; k < axes; ++k)
        out << "\tAxe " << k + 1;
    out << "\n";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out << labels[i];
        for (int k = 0; k < axes; ++k)
            out << "\t" << Cell(table[i * static_cast<std::size_t>(axes) + static_cast<std::size_t>(k)]);
        out << "\n";
    }
}

int Analyse(const Options& options, const Table& t, int axes, std::ostream& out, std::ostream& err) {
    if (options.method == "pca") {
        CAcp engine(t.activeRows, t.extraRows, t.activeColumns, t.extraColumns, t.cells.data());
        ResultatsAcp r;
        if (!engine.Calculer())
            return Fail(engine.GetErreur(), err);
        // The engine may return fewer axes than asked, so the printing below uses r.axes, not
        // axes.
        engine.DonnerResultats(axes, r);
        PrintEigenvalues(r.valeursPropres, r.valeursPropres.size() / 3, out);
        PrintCoordinates("Coordonnées des lignes", r.coordonneesLignes, t.rowLabels, r.axes, out);
        PrintCoordinates("Corrélations Questions x Axes", r.correlations, t.columnLabels, r.axes, out);
        return 0;
    }
    // ca and mca fill the same result type and share the printing below.
    ResultatsCorrespondances r;
    if (options.method == "ca") {
        CAfc engine(t.activeRows, t.extraRows, t.activeColumns, t.extraColumns, t.cells.data());
        if (!engine.Calculer())
            return Fail(engine.GetErreur(), err);
        engine.DonnerResultats(axes, r);
    } else {
        // mca reads the 0/1 bytes; ca above reads the numeric cells.
        CAcm engine(t.activeRows, t.extraRows, t.activeColumns, t.extraColumns, t.bytes.data());
        if (!engine.Calculer())
            return Fail(engine.GetErreur(), err);
        // As in the window: the trivial eigenvalue, 0, sorts last and is neither listed nor offered.
        engine.DonnerResultats(std::min(axes, t.activeColumns - 1), r);
    }
    // A point no active row or column holds has no profile: its cells print empty, as in the window.
    FactorResults shown;
    shown.SetCorrespondances(std::move(r));
    const ResultatsCorrespondances& c = shown.Correspondances();
    // mca lists activeColumns − 1 eigenvalues (5 active columns give 4 rows), while ca lists every
    // row of the table. max guards against a negative count.
    const std::size_t eigenvalues =
        options.method == "mca" ? static_cast<std::size_t>(std::max(t.activeColumns - 1, 0)) : c.valeursPropres.size() / 3;
    PrintEigenvalues(c.valeursPropres, eigenvalues, out);
    PrintCoordinates("Coordonnées des lignes", c.coordonneesLignes, t.rowLabels, c.axes, out);
    PrintCoordinates("Coordonnées des colonnes", c.coordonneesColonnes, t.columnLabels, c.axes, out);
    return 0;
}

// The whole-number options. Every run of the stability check costs a whole typology: their
// number is bounded as the typology window's field bounds it.
constexpr WholeNumberOption kAxes{"axes", 1, kLargestWholeNumber, 2};
constexpr WholeNumberOption kGroups{"groups", 1, kLargestWholeNumber, 0};
// This has the same name as kGroups, but hac reads it with a last value of 2, whereas kmeans reads
// kGroups; only one of them is read per run.
constexpr WholeNumberOption kPartitionGroups{"groups", 1, kLargestWholeNumber, 2};
constexpr WholeNumberOption kSeed{"seed", 0, kLargestWholeNumber, 0};
constexpr WholeNumberOption kStability{"stability", 0, 32767, -1};
constexpr WholeNumberOption kStart{"start", 0, kLargestWholeNumber, 0};

// parGroupe holds 4 values per group, then a total row. parIndividu holds 2 per row of the table:
// group and distance.
int Typology(const Options& options, const Table& t, std::ostream& out, std::ostream& err) {
    const std::optional<int> groups = ReadWholeNumber(options.values, kGroups, err);
    const std::optional<int> seed = ReadWholeNumber(options.values, kSeed, err);
    const std::optional<int> stability = ReadWholeNumber(options.values, kStability, err);
    // A groups value below 1, such as kGroups' last value 0, is refused, so kmeans needs
    // "--groups".
    if (!groups || *groups < 1 || !seed || !stability) {
        return Usage(err);
    }
    std::unique_ptr<CCentresMobiles> engine;
    if (ClosedData(options))
        engine = std::make_unique<CCentresMobilesQualitatif>(t.activeRows, t.extraRows, t.activeColumns,
                                                              t.extraColumns, t.bytes.data());
    else
        engine = std::make_unique<CCentresMobilesNumerique>(t.activeRows, t.extraRows, t.activeColumns,
                                                             t.extraColumns, t.cells.data());
    std::vector<double> parIndividu;
    std::vector<double> parGroupe;
    // With stability left at kStability's -1, the check is off and the seed is passed. From 0
    // upwards the check runs, and the stability count is passed in place of the seed.
    const bool check = *stability >= 0;
    if (!engine->Executer(*groups, parIndividu, parGroupe, check, check ? *stability : *seed))
        return Fail(engine->GetErreur(), err);
    out << "Résultats par groupe\n\tEffectif\tPourcentage\tInertie x 1000\t% expliqué\n";
    // The loop goes one past the last group to print the total row. For example, groups 3 prints
    // Groupe 1 to 3 from values 0 to 11, then Total from 12 to 15.
    for (int g = 0; g <= *groups; ++g) {
        out << (g < *groups ? "Groupe " + std::to_string(g + 1) : std::string("Total"));
        for (int v = 0; v < 4; ++v)
            out << "\t" << Cell(parGroupe[static_cast<std::size_t>(g * 4 + v)]);
        out << "\n";
    }
    out << "Résultats par interview\n\tGroupe\tDistance par 1000\n";
    // Extra rows are printed too, since parIndividu has an entry for every labelled row.
    for (std::size_t i = 0; i < t.rowLabels.size(); ++i)
        out << t.rowLabels[i] << "\t" << Cell(parIndividu[i * 2]) << "\t" << Cell(parIndividu[i * 2 + 1]) << "\n";
    return 0;
}

// A start above 0 makes the hierarchy begin from that many starting groups, named "Départ n",
// instead of from each active row.
int Classification(const Options& options, const Table& t, std::ostream& out, std::ostream& err) {
    const std::optional<int> groups = ReadWholeNumber(options.values, kPartitionGroups, err);
    const std::optional<int> start = ReadWholeNumber(options.values, kStart, err);
    const std::optional<int> seed = ReadWholeNumber(options.values, kSeed, err);
    if (!groups || !start || !seed)
        return Usage(err);
    // For example, start 10 with groups 12 is refused before any computation.
    if (*start > 0 && *groups > *start)
        return Fail(Message(StringTable::kStatrunDepartTropPetit, {std::to_string(*start), std::to_string(*groups)}),
                    err);
    std::unique_ptr<CMoteurClassification> engine;
    if (ClosedData(options))
        engine = std::make_unique<CMoteurClassificationModalites>(t.activeRows, t.activeColumns, t.extraColumns,
                                                                   t.bytes.data());
    else
        engine = std::make_unique<CMoteurClassificationNumerique>(t.activeRows, t.activeColumns, t.extraColumns,
                                                                   t.cells.data());
    // kSeed keeps the seed at 0 or above, so the unsigned cast does not wrap.
    if (!engine->Executer(*start > 0, *start, static_cast<unsigned>(*seed)))
        return Fail(engine->GetErreur(), err);
    // The number of elements is known only after the run, so too many groups is refused here,
    // after Executer.
    const int items = engine->NombreElements();
    if (*groups > items)
        return Fail(Message(StringTable::kStatrunTropDeGroupes, {std::to_string(*groups), std::to_string(items)}),
                    err);
    auto item = [&](int i) {
        return *start > 0 ? "Départ " + std::to_string(i + 1) : t.rowLabels[static_cast<std::size_t>(i)];
    };
    out << "Niveau de départ\t" << Cell(engine->NiveauDepart()) << "\n";
    out << "Fusions\n\tElément gardé\tElément fusionné\tNiveau\n";
    // Fusions and Niveaux are read with the same index, so fusion m is printed with its own level.
    for (std::size_t m = 0; m < engine->Fusions().size(); ++m)
        out << "Fusion " << m + 1 << "\t" << item(engine->Fusions()[m].first) << "\t"
            << item(engine->Fusions()[m].second) << "\t" << Cell(engine->Niveaux()[m]) << "\n";
    CDendogramme dendogramme;
    // The tree is cut into exactly groups groups, the same value given for both bounds.
    engine->ConstruireDendogramme(*groups, *groups, dendogramme);
    // A row that no group lists keeps group 0.
    std::vector<int> groupOfRow(static_cast<std::size_t>(t.activeRows), 0);
    out << "Groupes\n\tEffectif\tNiveau\n";
    for (int g = 0; g < dendogramme.NombreGroupes(); ++g) {
        const CClassificationGroupe& node = *dendogramme.Groupe(g);
        out << "Groupe " << g + 1 << "\t" << node.nbInterviews << "\t" << Cell(node.niveau) << "\n";
        for (std::int32_t row : CDendogramme::Interviews(node))
            groupOfRow[static_cast<std::size_t>(row)] = g + 1;
    }
    out << "Résultats par interview\n\tGroupe\n";
    // Only active rows have a group: the classification engine is never given extra rows.
    for (int i = 0; i < t.activeRows; ++i)
        out << t.rowLabels[static_cast<std::size_t>(i)] << "\t" << groupOfRow[static_cast<std::size_t>(i)] << "\n";
    return 0;
}

// The modes that group interviews rather than find axes.
using ClusterMethod = int (*)(const Options&, const Table&, std::ostream&, std::ostream&);
// Methods not listed here are the factor analyses, which Analyse handles.
const std::map<std::string, ClusterMethod> kClusterMethods = {
    {"kmeans", Typology},
    {"hac", Classification},
};

int RunAnalysis(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // The test modes have their own parser and options, so they are handed over before Parse could
    // refuse their method.
    if (!arguments.empty() && IsTestMode(arguments[0]))
        return RunTestMode(arguments, out, err);
    const std::optional<Options> options = Parse(arguments);
    if (!options)
        return Usage(err);
    // axes and digits are read for every method, so a bad value is refused even where it would go
    // unused.
    const std::optional<int> axes = ReadWholeNumber(options->values, kAxes, err);
    const std::optional<int> digits = ReadWholeNumber(options->values, kDigits, err);
    if (!axes || !digits)
        return Usage(err);
    // Set before any table is built, so every printed number uses it.
    g_digits = *digits;
    cli::RunScope scope;
    CContexteEtude context;
    auto userInterface = std::make_unique<cli::StreamUserInterface>(err, "statistics-run");
    // The reference is kept before ownership moves to the context, so OpenQuestionnaire can use
    // the same interface.
    cli::StreamUserInterface& shown = *userInterface;
    context.SetUserInterface(std::move(userInterface));
    Table table;
    // The suffix test is case-sensitive and needs at least one character before ".qes"; any other
    // name is read as CSV.
    const bool survey = options->input.size() > 4 && options->input.substr(options->input.size() - 4) == ".qes";
    // A name that is no file (a folder, a name mistyped) is said as such, before the options that
    // a table or a questionnaire would ask are looked at.
    if (!survey)
        if (const int error = RegularFile::Check(options->input); error != 0)
            return Fail(Message(StringTable::kCsvIllisible, {options->input, FileError::Text(error)}), err);
    // ca is refused on a questionnaire. A questionnaire needs "--questions", and a CSV needs
    // "--columns".
    if ((survey && options->method == "ca") || options->values.count(survey ? "questions" : "columns") == 0)
        return Usage(err);
    if (survey && !TableFromSurvey(*options, context, shown, table, err))
        return 1;
    if (!survey)
        if (const int status = TableFromCsv(*options, table, err))
            return status;
    // For example, cells 0, 2 and 0.5 become 0, 1 and 1. Any cell other than 0, a missing one
    // included, becomes 1.
    if (ClosedData(*options) && !survey) {
        // A CSV of 0/1 cells is taken as the disjunctive table itself.
        for (double value : table.cells)
            table.bytes.push_back(value != 0.0 ? 1 : 0);
    }
    // This is checked for every method, after either table has been built.
    if (table.activeColumns < 2)
        return Fail(Message(StringTable::kStatrunDeuxColonnesActives), err);
    if (const auto cluster = kClusterMethods.find(options->method); cluster != kClusterMethods.end())
        return cluster->second(*options, table, out, err);
    return Analyse(*options, table, *axes, out, err);
}

} // namespace

// Any status becomes 1 when the output check fails, even a successful one.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const int status = RunAnalysis(arguments, out, err);
    // Results that did not reach the output in full were not printed.
    return cli::WrittenOutput::Check(out, err, "statistics-run") ? status : 1;
}

} // namespace statrun
