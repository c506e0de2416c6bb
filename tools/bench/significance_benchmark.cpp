// Times the search for significant cross tables and the multiple linear regression on a synthetic
// survey of closed questions weighted by its weight question POIDS.
// Usage:
//   significance_benchmark prepare FILE.qes DIR   inverts the database, stores the weighting
//                                                POIDS, writes DIR/codes.bin (one unsigned byte per
//                                                interview and closed question, row by row, 0 for
//                                                a blank) and DIR/weights.bin (doubles)
//   significance_benchmark scan FILE.qes THRESHOLD prints "name value" lines: the seconds of the
//                                                search over Q1..Q50 by Q51..Q100 (wall and
//                                                processor), the worker threads, then one "pair i
//                                                j risk" line per table listed
//   significance_benchmark rlm FILE.qes           the regression of Q1's codes on those of Q2..Q11
//                                                over the interviews that answered all eleven:
//                                                the solver's seconds (best of 3, wall and
//                                                processor) and "coef j value" lines
#include "app/ContexteEtude.h"
#include "app/DBQuestionnaire.h"
#include "app/DataAccess.h"
#include "app/Inversion.h"
#include "app/MatriceCodes.h"
#include "app/ModaliteEtendue.h"
#include "app/QuestionEtendue.h"
#include "app/Redressement.h"
#include "app/VecteurDouble.h"
#include "app/WorkerPool.h"
#include "statistics/RegressionLineaire.h"
#include "statistics/SignificantCrossTables.h"
#include "tabulation/Tableau.h"
#include "tools/bench/BenchSession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::ClosedQuestions;
using bench::Report;
using bench::SecondsSince;

// The weight question's name, used by Prepare to find the question that weights the survey and by
// Scan as the weighting's label.
constexpr const char* kWeightQuestion = "POIDS";
// The scan crosses closed[0..49] as rows with closed[50..99] as columns, so Scan needs at least 2
// * kSide = 100 closed questions.
constexpr int kSide = 50;

// Processor time of the whole process, in seconds, from std::clock. Subtracting two readings gives
// the processor time spent between them.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The code of every interview's answer, 0 for a blank; false with the reason printed.
bool ReadCodes(CDataAccess& access, CQuestionEtendue& question, std::vector<std::int32_t>& codes) {
    CMatriceCodes* answers = nullptr;
    // On failure the matrix is not handed back, so nothing is given to MemoriserReponsesFermees.
    if (!access.LireReponsesFermees(question, answers)) {
        std::fprintf(stderr, "reading %s: %s\n", question.name.c_str(), access.GetErrorText().c_str());
        return false;
    }
    // One code per row of the matrix; only column 0 is read.
    codes.resize(static_cast<std::size_t>(answers->GetNbLignes()));
    for (int row = 0; row < answers->GetNbLignes(); ++row) {
        const int index = answers->GetAt(row, 0);
        // A negative index is a blank. A modality whose code is 0 or below is also stored as 0, so
        // 0 is the only value that means blank.
        const std::int32_t code = index >= 0 ? question.GetCodeModalite(index) : 0;
        codes[static_cast<std::size_t>(row)] = code > 0 ? code : 0;
    }
    // Hands the matrix back to the access object, after the loop has finished reading it.
    access.MemoriserReponsesFermees(question, answers);
    return true;
}

int Prepare(const char* path, const std::string& folder) {
    CContexteEtude context;
    if (!bench::OpenSurvey(context, path, "significance_benchmark"))
        return 1;
    // Both the inversion's outcome and the valid flag must hold before any answers are read
    // through CDataAccess.
    if (CInversion(context).InverserBase() != CInversion::Issue::Done || !context.invertedFilesValid) {
        std::fprintf(stderr, "inversion failed: %s\n", context.GetLastError().c_str());
        return 1;
    }
    CQuestionEtendue* weight = context.TrouverQuestionParNom(kWeightQuestion);
    if (weight == nullptr) {
        std::fprintf(stderr, "no question %s\n", kWeightQuestion);
        return 1;
    }
    // Builds the weighting from POIDS. DonnerRedressement(1, ...) then fetches weighting 1, the
    // same code that Scan later selects through weightingCode.
    bench::WeightingByQuestion(context, *weight);
    CRedressement scheme;
    if (!context.DonnerRedressement(1, scheme) || !CDBQuestionnaire(context).SaveWeighting(scheme)) {
        std::fprintf(stderr, "cannot store the weighting %s\n", kWeightQuestion);
        return 1;
    }
    const std::vector<CQuestionEtendue*> closed = ClosedQuestions(context);
    CDataAccess access(context, true);
    std::vector<std::vector<std::int32_t>> codes(closed.size());
    for (std::size_t q = 0; q < closed.size(); ++q)
        if (!ReadCodes(access, *closed[q], codes[q]))
            return 1;
    CVecteurDouble* weights = nullptr;
    if (!access.LireValeursNumeriques(*weight, weights)) {
        std::fprintf(stderr, "reading %s: %s\n", kWeightQuestion, access.GetErrorText().c_str());
        return 1;
    }
    // The row count comes from the weight vector, and every question's codes vector is indexed up
    // to it.
    const int rows = weights->GetSize();
    std::vector<unsigned char> bytes;
    // The bytes are laid out row by row: row r, question q sits at r * closed.size() + q. For
    // example, with 3 closed questions, row 2 question 1 is byte 7. Each code keeps only its low 8
    // bits.
    bytes.reserve(static_cast<std::size_t>(rows) * closed.size());
    for (int row = 0; row < rows; ++row)
        for (const auto& question : codes)
            bytes.push_back(static_cast<unsigned char>(question[static_cast<std::size_t>(row)]));
    std::vector<double> values(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        values[static_cast<std::size_t>(row)] = weights->GetAt(row);
    access.MemoriserValeursNumeriques(*weight, weights);
    // The stream states are checked only after both files are written, so one test covers a failed
    // open and a failed write alike.
    std::ofstream codeFile(folder + "/codes.bin", std::ios::binary);
    codeFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream weightFile(folder + "/weights.bin", std::ios::binary);
    weightFile.write(reinterpret_cast<const char*>(values.data()),
                     static_cast<std::streamsize>(values.size() * sizeof(double)));
    if (codeFile && weightFile)
        return 0;
    std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
    return 1;
}

// The question's real answers: its modalities of positive code.
void AddQuestion(CProfil& profile, CQuestionEtendue& question) {
    std::vector<std::unique_ptr<CModaliteEtendue>> modalities;
    // Modalities with code 0 or below are dropped, so blanks never enter the row or column
    // profile.
    question.DonnerModalites(modalities, true);
    std::erase_if(modalities, [](const auto& modality) { return modality->code <= 0; });
    profile.Add(&question, modalities);
}

int Scan(const char* path, int threshold) {
    CContexteEtude context;
    if (!bench::OpenSurvey(context, path, "significance_benchmark"))
        return 1;
    const std::vector<CQuestionEtendue*> closed = ClosedQuestions(context);
    // Questions are taken in the order ClosedQuestions returns them, and that order fixes which
    // ones are rows and which are columns.
    if (closed.size() < 2 * kSide) {
        std::fprintf(stderr, "the survey needs %d closed questions\n", 2 * kSide);
        return 1;
    }
    // Weighting code 1 is the one stored by prepare, so prepare must have run on the same file
    // first.
    context.weightingCode = 1;
    context.weightingLabel = kWeightQuestion;
    SignificantCrossTables scan(context);
    for (int i = 0; i < kSide; ++i) {
        AddQuestion(scan.GetProfilLignes(), *closed[static_cast<std::size_t>(i)]);
        AddQuestion(scan.GetProfilColonnes(), *closed[static_cast<std::size_t>(kSide + i)]);
    }
    // The threshold is passed on as atoi gave it; text that is not a number yields 0.
    scan.seuil = threshold;
    // Both clocks start after the profiles are built, so only Recalculer is timed.
    const double processor = ProcessorSeconds();
    const Clock::time_point start = Clock::now();
    if (!scan.Recalculer())
        return 1;
    Report("scan", SecondsSince(start));
    Report("scan-cpu", ProcessorSeconds() - processor);
    Report("listed", static_cast<double>(scan.GetResultats().size()));
    Report("threads", WorkerPool::Shared().ThreadCount());
    for (const auto& result : scan.GetResultats()) {
        const CTraitement* request = result.tableau->GetTraitement();
        // Drops the first character of the question's name and parses the rest, so "Q57" gives 57.
        // An axis with no question gives 0.
        const auto number = [&](int axis) {
            const CQuestionEtendue* question = request->GetQuestionAxe(axis);
            return question != nullptr ? std::stoi(question->name.substr(1)) : 0;
        };
        // %.17g prints enough digits for a double to read back exactly.
        std::printf("pair %d %d %.17g\n", number(CTraitement::kLignes), number(CTraitement::kColonnes), result.risque);
    }
    return 0;
}

int Regression(const char* path) {
    // closed[0] is the explained question; closed[1] to closed[10] are the explanatory ones.
    constexpr int kExplanatory = 10;
    CContexteEtude context;
    if (!bench::OpenSurvey(context, path, "significance_benchmark"))
        return 1;
    const std::vector<CQuestionEtendue*> closed = ClosedQuestions(context);
    CDataAccess access(context, true);
    std::vector<std::vector<std::int32_t>> codes(kExplanatory + 1);
    for (int q = 0; q <= kExplanatory; ++q)
        if (!ReadCodes(access, *closed[static_cast<std::size_t>(q)], codes[static_cast<std::size_t>(q)]))
            return 1;
    std::vector<double> y;
    std::vector<double> x;
    // A row is kept only when all eleven codes are non-zero. x grows by kExplanatory values per
    // kept row, row by row; with 5 kept rows, y holds 5 values and x holds 50.
    for (std::size_t row = 0; row < codes[0].size(); ++row) {
        if (std::any_of(codes.begin(), codes.end(), [row](const auto& question) { return question[row] == 0; }))
            continue;
        y.push_back(codes[0][row]);
        for (int q = 1; q <= kExplanatory; ++q)
            x.push_back(codes[static_cast<std::size_t>(q)][row]);
    }
    CRegressionLineaire solver;
    // y and x stay alive and unchanged through the three runs below.
    solver.Initialiser(static_cast<int>(y.size()), 0, kExplanatory, y.data(), x.data());
    ResultatsRegression results;
    // Starting at 1e300 lets the first run's time always win the minimum.
    double best = 1e300;
    double bestProcessor = 1e300;
    // The same input is solved three times. results is overwritten on each run, so the
    // coefficients printed come from the last run.
    for (int run = 0; run < 3; ++run) {
        int code = -1;
        const double processor = ProcessorSeconds();
        const Clock::time_point start = Clock::now();
        if (!solver.Calculer(results, code)) {
            std::fprintf(stderr, "the regression failed (%d)\n", code);
            return 1;
        }
        best = std::min(best, SecondsSince(start));
        bestProcessor = std::min(bestProcessor, ProcessorSeconds() - processor);
    }
    Report("rlm", best);
    Report("rlm-cpu", bestProcessor);
    Report("rows", static_cast<double>(y.size()));
    // The coefficients come three to a term. Entries 3j and 3j+1 are printed as coef and se, and
    // the third is not printed. With 33 entries, j runs from 0 to 10.
    for (std::size_t j = 0; j * 3 < results.coefficients.size(); ++j)
        std::printf("coef %zu %.17g\nse %zu %.17g\n", j, results.coefficients[j * 3], j, results.coefficients[j * 3 + 1]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // With no argument the mode is empty, and the call falls through to the usage message.
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "prepare" && argc == 4)
        return Prepare(argv[2], argv[3]);
    if (mode == "scan" && argc == 4)
        return Scan(argv[2], std::atoi(argv[3]));
    if (mode == "rlm" && argc == 3)
        return Regression(argv[2]);
    std::fprintf(stderr, "usage: significance_benchmark prepare FILE.qes DIR | scan FILE.qes THRESHOLD | rlm FILE.qes\n");
    // Exit code 2 marks a wrong command line, apart from 1 for a failed run.
    return 2;
}
