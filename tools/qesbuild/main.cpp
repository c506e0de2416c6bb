// qesbuild: writes questionnaire files (".qes") from a text description, the demo questionnaire,
// or a large synthetic questionnaire for measurements.
#include "app/StringTable.h"
#include "platform/files/FileError.h"
#include "tools/cli/RunFiles.h"
#include "tools/qesbuild/DemoSurvey.h"
#include "tools/qesbuild/DescriptionParser.h"
#include "tools/qesbuild/QesWriter.h"
#include "tools/qesbuild/SyntheticSurvey.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The command line was refused: the reason when there is one, then the usage.
int Usage(const Message& reason = {}) {
    if (reason.id != 0)
        std::cerr << "qesbuild: " << StringTable::Format(reason) << "\n";
    std::cerr << StringTable::Text(StringTable::kQesbuildUtilisation);
    return 2;
}

template <class Number> std::optional<Number> ReadNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Takes the option `name` out of the arguments from `first` on: whether it was there.
bool TakeOption(std::vector<std::string>& arguments, std::string_view name, std::ptrdiff_t first = 0) {
    const auto found =
        std::find(arguments.begin() + std::min(first, std::ssize(arguments)), arguments.end(), name);
    if (found == arguments.end())
        return false;
    arguments.erase(found);
    return true;
}

int Synthetic(const std::vector<std::string>& arguments, qesbuild::ExistingFile existing) {
    std::vector<std::string> options(arguments);
    const bool openAnswers = TakeOption(options, "--open", 2);
    if (options.size() != 8)
        return Usage();
    std::optional<long long> interviews;
    std::optional<int> questions;
    std::optional<std::uint64_t> seed;
    for (std::size_t i = 2; i + 1 < options.size(); i += 2) {
        const std::string& option = options[i];
        const std::string& value = options[i + 1];
        if (option == "--interviews")
            interviews = ReadNumber<long long>(value);
        else if (option == "--questions")
            questions = ReadNumber<int>(value);
        else if (option == "--seed")
            seed = ReadNumber<std::uint64_t>(value);
        else
            return Usage(Message(StringTable::kQesbuildOptionInconnue, {option}));
    }
    if (!interviews || !questions || !seed)
        return Usage(Message(StringTable::kQesbuildNombresEntiers));
    qesbuild::SyntheticSurvey::Write(options[1], *interviews, *questions, *seed, openAnswers, existing);
    return 0;
}

// A questionnaire from a description: refused, before anything is written, when it would replace
// the description or one of its record files.
int FromDescription(const std::string& description, const std::string& target,
                    qesbuild::ExistingFile existing) {
    qesbuild::FixtureDescription fixture = qesbuild::DescriptionParser::ParseFile(description);
    cli::RunFiles files;
    files.Read(description);
    for (const qesbuild::FixtureDescription::Records& records : fixture.records)
        files.Read(records.table.file());
    files.Write(target);
    if (const std::optional<Message> refused = files.Refusal()) {
        std::cerr << "qesbuild: " << StringTable::Format(*refused) << "\n";
        return 1;
    }
    qesbuild::WriteFixture(fixture, target, existing);
    return 0;
}

int Run(std::vector<std::string> arguments) {
    // An existing questionnaire may hold the analyst's own work (fields, weightings, computed
    // questions): it is replaced only when the command line says so.
    const qesbuild::ExistingFile existing =
        TakeOption(arguments, "--replace") ? qesbuild::ExistingFile::Replace : qesbuild::ExistingFile::Keep;
    if (!arguments.empty() && arguments[0] == "synthetic")
        return Synthetic(arguments, existing);
    if (arguments.size() != 2)
        return Usage();
    if (arguments[0] == "demo") {
        qesbuild::DemoSurvey::Write(arguments[1], qesbuild::DemoSurvey::kSeed,
                                    qesbuild::DemoSurvey::kInterviews, existing);
        return 0;
    }
    return FromDescription(arguments[0], arguments[1], existing);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        return Run(arguments);
    } catch (const std::exception& error) {
        std::cerr << "qesbuild: " << StringTable::Sentence(FileError::Reason(error)) << "\n";
        return 1;
    }
}
