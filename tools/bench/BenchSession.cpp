/*
 * Helpers for the benchmark tools, which time work on a survey opened from disk. OpenSurvey must
 * run first: it registers the program classes and the context, and sends the context's messages to
 * standard error. The other helpers then use that opened context to list its closed questions, run
 * a treatment and take its tables, or store a weighting built from one question. Best times a step
 * by its fastest run, and Report, ReportValue and PeakMegabytes print the results.
 */
#include "tools/bench/BenchSession.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <iostream>
#include <memory>
#include <string>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/Redressement.h"
#include "recodes/ObjectifRedressement.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tools/cli/StreamUserInterface.h"
#include "variables/EnregistrerClassesProgramme.h"

namespace bench {

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps the shortest of the runs' times. A failed step returns -1 at once, and zero runs return
// the largest double.
double Best(int runs, const std::function<bool()>& step) {
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        if (!step())
            return -1.0;
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

// Six decimals suit timings in seconds. ReportValue uses %.15g to keep a computed value's full
// precision.
void Report(const char* name, double value) {
    std::printf("%s %.6f\n", name, value);
}

void ReportValue(const char* name, double value) {
    std::printf("%s %.15g\n", name, value);
}

bool OpenSurvey(CContexteEtude& context, const char* path, const char* tool) {
    EnregistrerClassesProgramme();
    context.SetUserInterface(std::make_unique<cli::StreamUserInterface>(std::cerr, tool));
    CContexteEtude::RegisterContext(&context);
    context.questionnairePath = path;
    if (context.OuvrirEtude())
        return true;
    std::fprintf(stderr, "cannot open %s: %s\n", path, context.GetLastError().c_str());
    return false;
}

std::vector<CQuestionEtendue*> ClosedQuestions(const CContexteEtude& context) {
    std::vector<CQuestionEtendue*> closed;
    for (int i = 0; i < context.DonnerNbreQuestions(); ++i)
        if (context.DonnerQuestion(i)->EstFermee())
            closed.push_back(context.DonnerQuestion(i));
    return closed;
}

Tables Execute(CContexteEtude& context, std::unique_ptr<CTraitement> request, ProgressSlice progression) {
    CExecuteurTraitement executor(context);
    executor.SetProgression(progression);
    executor.Executer(std::move(request));
    return executor.TakeTableaux();
}

// The id is set to 1 and returned as it is. The definition's head is the question's code, keys and
// recode joined by '@', then '~', then the text of an objective with no target.
std::int32_t WeightingByQuestion(CContexteEtude& context, const CQuestionEtendue& weight) {
    std::int32_t code = 0;
    std::string keys;
    std::int32_t recode = 0;
    context.DonnerReferenceQuestion(&weight, code, keys, recode);
    CObjectifRedressement root;
    CRedressement scheme;
    scheme.id = 1;
    scheme.name = weight.name;
    scheme.definition = std::to_string(code) + '@' + keys + '@' + std::to_string(recode) + '~' +
                        root.EcrireDefinition(context, false, 0);
    context.MettreAJourRedressement(scheme);
    return scheme.id;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace bench
