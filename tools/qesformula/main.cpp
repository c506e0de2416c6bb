// qesformula: evaluates a formula on a questionnaire and prints one result per interview
// (docs/formula-language.md).
#include "tools/cli/StandardOutput.h"
#include "tools/cli/WrittenOutput.h"
#include "tools/qesformula/Command.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    cli::WrittenOutput::ReportClosedPipes();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::StandardOutput out;
    return qesformula::Command::Run(arguments, out.Stream(), std::cerr);
}
