/*
 * Implements the qesformula command: it reads the arguments, opens the questionnaire in a
 * registered study context, and loads the records of the requested level. It then evaluates the
 * formula, carries the results to that level when it is not the interviews, and prints one line
 * per result. The user interface is handed to the context, and OneStateScope is in place before
 * the questionnaire is opened. Run turns refusals, failures and exceptions into the Command status
 * codes, and falls back to kNoResult when the output was not written in full.
 */
#include "tools/qesformula/Command.h"

#include "app/ContexteEtude.h"
#include "app/OneStateScope.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "tools/cli/OpenQuestionnaire.h"
#include "tools/cli/RunScope.h"
#include "tools/cli/StreamUserInterface.h"
#include "tools/cli/WrittenOutput.h"
#include "formula/EvaluerFormule.h"
#include "formula/FormulaErrorText.h"
#include "platform/files/FileError.h"
#include "platform/questionnaire/StaticTools.h"

#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace qesformula {

namespace {

// One line on the error stream: the command's name, then the message.
void Say(std::ostream& err, const Message& message) {
    err << "qesformula: " << StringTable::Format(message) << '\n';
}

struct Arguments {
    std::string questionnaire;
    std::string formula;
    int level = 0;
};

std::optional<Arguments> ReadArguments(const std::vector<std::string>& arguments) {
    Arguments read;
    std::vector<std::string> positional;
    bool levelGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // --level is taken only once and only when a value follows it. A second --level, or one at
        // the end, falls into the next branch and refuses the command line.
        if (arguments[i] == "--level" && i + 1 < arguments.size() && !levelGiven) {
            std::int32_t level = 0;
            // A level that is not an integer, or is negative, is refused. Level 0 is the
            // interviews, as the carrying step below relies on.
            if (!CStaticTools::EstLong(arguments[++i], level) || level < 0)
                return std::nullopt;
            read.level = level;
            levelGiven = true;
        } else if (arguments[i].starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(arguments[i]);
        }
    }
    // Exactly two positional arguments are needed, the questionnaire and then the formula,
    // wherever --level sits among them.
    if (positional.size() != 2)
        return std::nullopt;
    read.questionnaire = positional[0];
    read.formula = positional[1];
    return read;
}

std::string KeyText(const RecordKey& key) {
    std::string text;
    for (std::size_t i = 0; i < key.size(); ++i)
        text += (i == 0 ? "" : ";") + std::to_string(key[i]);
    return text;
}

// One line per record of the level: its keys, a tab, its result. Records without keys to show
// (a level whose records could not be listed) are numbered from 0.
void PrintResults(const CQuestionNiveau* level, const std::vector<std::string>& results, std::ostream& out) {
    std::ostringstream text;
    // Keys are used only when the level lists exactly one record per result. Otherwise the lines
    // are numbered from 0 and the default iterator is never dereferenced.
    const bool keyed = level != nullptr && level->GetEnregistrements().size() == results.size();
    auto key = keyed ? level->GetEnregistrements().begin() : CRecordKeys::const_iterator{};
    for (std::size_t i = 0; i < results.size(); ++i) {
        text << (keyed ? KeyText(*key++) : std::to_string(i)) << '\t' << results[i] << '\n';
    }
    out << text.str();
}

int Compute(const Arguments& arguments, std::ostream& out, std::ostream& err) {
    cli::RunScope scope;
    CContexteEtude context;
    // The reference is kept before ownership moves into the context, because OpenQuestionnaire
    // reports through it.
    auto userInterface = std::make_unique<cli::StreamUserInterface>(err, "qesformula");
    cli::StreamUserInterface& shown = *userInterface;
    context.SetUserInterface(std::move(userInterface));
    CContexteEtude::RegisterContext(&context);

    context.questionnairePath = arguments.questionnaire;
    // The opening and every value read from one committed state of the file.
    const OneStateScope oneState(context);
    if (!cli::OpenQuestionnaire(context, arguments.questionnaire, shown))
        return Command::kNoResult;
    CQuestionNiveau* level = context.DonnerNiveau(arguments.level);
    // An unknown level is a command-line error, so it returns kRefused rather than kNoResult.
    if (level == nullptr) {
        Say(err, Message(StringTable::kQesformulaSansNiveau, {std::to_string(arguments.level)}));
        return Command::kRefused;
    }
    std::string levelError;
    if (!level->ChargerEffectifs(context, arguments.level, levelError)) {
        Say(err, Message::Text(levelError));
        return Command::kNoResult;
    }

    FormulaError error;
    std::vector<std::string> results;
    // The formula yields one result per interview. They are carried below when another level is
    // asked for.
    if (!EvaluerFormule(arguments.formula, error, context, results)) {
        constexpr FormulaErrorTexts kTexts{StringTable::kQesformulaFormule, StringTable::kQesformulaFormuleLecture,
                                           true};
        Say(err, FormulaErrorMessage(error, kTexts));
        return Command::kRefused;
    }
    if (arguments.level != 0) {
        CQuestionNiveau* interviews = context.DonnerNiveau(0);
        std::vector<std::string> carried;
        // Carrying needs the interview level's records loaded as well. Any failure here is
        // reported with the level number rather than the loader's text.
        if (interviews == nullptr || !interviews->ChargerEffectifs(context, 0, levelError) ||
            !level->TransfererTextes(results, carried, 0, arguments.level)) {
            Say(err, Message(StringTable::kQesformulaResultatsNonPortes, {std::to_string(arguments.level)}));
            return Command::kNoResult;
        }
        // From here on there is one result per record of the level, so PrintResults can show each
        // record's keys.
        results = std::move(carried);
    }
    PrintResults(level, results, out);
    return Command::kResultsPrinted;
}

} // namespace

int Command::Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::optional<Arguments> read = ReadArguments(arguments);
    if (!read) {
        err << StringTable::Text(StringTable::kQesformulaUtilisation);
        return kRefused;
    }
    // kNoResult stays the status when Compute throws.
    int status = kNoResult;
    try {
        status = Compute(*read, out, err);
    } catch (const std::exception& error) {
        err << "qesformula: " << FileError::Reason(error) << '\n';
    }
    // Results that did not reach the output in full were not printed.
    return cli::WrittenOutput::Check(out, err, "qesformula") ? status : kNoResult;
}

} // namespace qesformula
