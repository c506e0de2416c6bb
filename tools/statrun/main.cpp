#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/WrittenOutput.h"
#include "tools/statrun/StatisticsCommand.h"

int main(int argc, char** argv) {
    cli::WrittenOutput::ReportClosedPipes();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return statrun::Run(arguments, std::cout, std::cerr);
}
