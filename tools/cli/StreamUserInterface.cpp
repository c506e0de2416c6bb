#include "tools/cli/StreamUserInterface.h"

#include "app/StringTable.h"

namespace cli {

namespace {

// The message as the user reads it, marked as a warning or an error where it is one.
std::string Shown(const Message& message, UserInterface::Icon icon) {
    const std::string text = StringTable::Format(message);
    switch (icon) {
    case UserInterface::Icon::Warning:
        return StringTable::Format(Message(StringTable::kOutilAttention, {text}));
    case UserInterface::Icon::Error:
        return StringTable::Format(Message(StringTable::kOutilErreur, {text}));
    case UserInterface::Icon::Information:
    case UserInterface::Icon::Question:
        break;
    }
    return text;
}

} // namespace

void StreamUserInterface::ShowMessage(const Message& message, Icon icon) {
    ++m_messages;
    m_out << m_command << ": " << Shown(message, icon) << '\n';
}

bool StreamUserInterface::AskYesNo(const Message& question) {
    ++m_messages;
    m_out << m_command << ": "
          << StringTable::Format(Message(StringTable::kOutilQuestionNon, {StringTable::Format(question)}))
          << '\n';
    return false;
}

} // namespace cli
