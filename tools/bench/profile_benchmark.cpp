// Times the profile tables of a survey of closed questions through the request runner, as the
// program runs them: a crossed profile of the first SIDE questions by the next SIDE (SIDE x SIDE
// blocks of counts, row and column percentages) and an advanced table of the same profiles with
// three cell calculations (counts, row and column profiles) and a chi-square test line for every
// pair.
// Usage (the database inverted first, e.g. by `tabulation_benchmark prepare`):
//   profile_benchmark run FILE.qes [SIDE [CHECKS]]
//       SIDE questions a side, 10 by default; prints "name value" lines: the seconds of the two
//       tables, the worker threads, the peak memory, the values the peer is checked on; with
//       CHECKS, writes there every cell of the crossed profile's tables ("crossed_TABLE_ROW_COLUMN
//       value": its counts, row and column percentages) and every pair's chi-square as the test
//       line prints it ("chi2_PAIR value", the pairs numbered from 0 in row order)
#include "app/ContexteEtude.h"
#include "app/WorkerPool.h"
#include "tabulation/CalculEvolue.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Style.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"
#include "tools/bench/BenchProfiles.h"
#include "tools/bench/BenchSession.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using bench::Clock;
using bench::ClosedQuestions;
using bench::CrossedProfileRequest;
using bench::Execute;
using bench::PeakMegabytes;
using bench::ProfileOf;
using bench::ProfileRequest;
using bench::Report;
using bench::ReportValue;
using bench::SecondsSince;
using bench::Tables;

constexpr std::size_t kDefaultQuestionsPerSide = 10;

std::unique_ptr<CTraitement> AdvancedTableRequest(const CProfil& rows, const CProfil& columns) {
    auto request = ProfileRequest(CTraitement::kTableauxEvolues, rows, columns);
    auto style = std::make_unique<CStyle>();
    for (std::int32_t kind : {0, 1, 2}) {
        auto cell = std::make_unique<CCalculEvolue>();
        cell->type = CCalculEvolue::kCrossing;
        cell->code = kind;
        cell->label = CCalculEvolue::DonnerLibelleOperation(cell->type, kind);
        style->Add(std::move(cell));
    }
    auto test = std::make_unique<CCalculEvolue>();
    test->type = CCalculEvolue::kTestLine;
    test->label = CCalculEvolue::DonnerLibelleOperation(test->type, 0);
    test->testLineText = "??K??";
    style->Add(std::move(test));
    request->SetStyle(std::move(style));
    return request;
}

// The chi-square of a test line's text, 0 before its digits; -1 when the text holds none.
double TestValue(const CTableau& table) { return table.TextCount() > 1 ? std::stod("0" + table.GetTexte(1)) : -1.0; }

// Every cell of the crossed profile and every pair's chi-square, for the peers' outputs.
bool WriteChecks(const char* path, const Tables& crossed, const Tables& advanced) {
    std::ofstream out(path);
    char line[96];
    for (std::size_t table = 0; table < crossed.size(); ++table)
        for (std::int32_t row = 0; row < crossed[table]->RowCount(); ++row)
            for (std::int32_t column = 0; column < crossed[table]->ColumnCount(); ++column) {
                std::snprintf(line, sizeof line, "crossed_%zu_%d_%d %.17g\n", table, row, column,
                              crossed[table]->GetValeur(row, column));
                out << line;
            }
    // The test lines' texts come in the order of the pairs, text 0 being the empty one.
    std::size_t pair = 0;
    for (const auto& table : advanced)
        for (std::int32_t text = 1; text < table->TextCount(); ++text)
            out << "chi2_" << pair++ << ' ' << table->GetTexte(text) << '\n';
    return static_cast<bool>(out.flush());
}

int Run(const char* path, std::size_t questionsPerSide, const char* checks) {
    CContexteEtude context;
    if (!bench::OpenSurvey(context, path, "profile_benchmark"))
        return 1;
    if (!context.invertedFilesValid) {
        std::fprintf(stderr, "the inverted files are not valid: invert the database first\n");
        return 1;
    }
    const std::vector<CQuestionEtendue*> closed = ClosedQuestions(context);
    if (closed.size() < 2 * questionsPerSide) {
        std::fprintf(stderr, "the survey needs %zu closed questions\n", 2 * questionsPerSide);
        return 1;
    }
    const CProfil rows = ProfileOf(closed, 0, questionsPerSide);
    const CProfil columns = ProfileOf(closed, questionsPerSide, questionsPerSide);

    Clock::time_point start = Clock::now();
    const Tables crossed = Execute(context, CrossedProfileRequest(rows, columns));
    Report("crossed", SecondsSince(start));

    start = Clock::now();
    const Tables advanced = Execute(context, AdvancedTableRequest(rows, columns));
    Report("advanced", SecondsSince(start));

    Report("threads", WorkerPool::Shared().ThreadCount());
    Report("memory", PeakMegabytes());
    ReportValue("count_first", crossed.empty() ? -1.0 : crossed.front()->GetValeur(0, 0));
    // The first test text is the one of the first pair of questions.
    ReportValue("chi2_first", advanced.empty() ? -1.0 : TestValue(*advanced.front()));
    if (checks != nullptr && !WriteChecks(checks, crossed, advanced)) {
        std::fprintf(stderr, "cannot write %s\n", checks);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const long side =
        argc >= 4 ? std::strtol(argv[3], nullptr, 10) : static_cast<long>(kDefaultQuestionsPerSide);
    if (mode == "run" && argc >= 3 && argc <= 5 && side > 0)
        return Run(argv[2], static_cast<std::size_t>(side), argc == 5 ? argv[4] : nullptr);
    std::fprintf(stderr, "usage: profile_benchmark run FILE.qes [SIDE [CHECKS]]\n");
    return 2;
}
