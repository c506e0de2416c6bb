/*
 * Composes the "file:line: message" text that FixtureError carries, and formats fixture fault
 * texts from the program's string table.
 */
#include "tools/qesbuild/FixtureError.h"

#include "app/StringTable.h"

namespace qesbuild {

namespace {

std::string located(const std::string& file, int line, const std::string& message) {
    if (line <= 0)
        return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

} // namespace

FixtureError::FixtureError(std::string file, int line, const std::string& message)
    : std::runtime_error(located(file, line, message)), file_(std::move(file)), line_(line) {}

std::string FixtureMessage(int messageId, std::vector<std::string> arguments) {
    return StringTable::Format(Message(messageId, std::move(arguments)));
}

} // namespace qesbuild
