/*
 * Entry point of statistics-run: hands every argument after the program name, with standard output
 * and error, to statrun::Run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/StandardOutput.h"
#include "tools/cli/WrittenOutput.h"
#include "tools/statrun/StatisticsCommand.h"

int main(int argc, char** argv) {
    cli::WrittenOutput::ReportClosedPipes();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    cli::StandardOutput out;
    return statrun::Run(arguments, out.Stream(), std::cerr);
}
