// qesrun: computes one tabulation request on a questionnaire and prints its tables as
// tab-separated text (docs/request-format.md).
#include "tools/cli/StandardOutput.h"
#include "tools/cli/WrittenOutput.h"
#include "tools/qesrun/Command.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    cli::WrittenOutput::ReportClosedPipes();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::StandardOutput out;
    return qesrun::Command::Run(arguments, out.Stream(), std::cerr);
}
