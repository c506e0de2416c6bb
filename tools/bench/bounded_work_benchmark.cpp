// Prepares the questionnaire of bounded_work_benchmark.sh as an analyst prepares a wide survey:
// inverted ("Outils/Inverser la base"), so that the tables read each question from its own file
// rather than from the rows of a response table of thousands of columns.
// Usage: bounded_work_benchmark invert FILE.qes
#include "app/ContexteEtude.h"
#include "app/Inversion.h"
#include "tools/bench/BenchSession.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "invert") {
        std::fprintf(stderr, "usage: bounded_work_benchmark invert FILE.qes\n");
        return 2;
    }
    CContexteEtude context;
    if (!bench::OpenSurvey(context, argv[2], "bounded_work_benchmark"))
        return 1;
    if (CInversion(context).InverserBase() == CInversion::Issue::Done && context.invertedFilesValid)
        return 0;
    std::fprintf(stderr, "inversion failed: %s\n", context.GetLastError().c_str());
    return 1;
}
