/*
 * Swaps a Holder into the context as its user interface for this object's lifetime. The Holder
 * queues each ShowMessage with its icon and forwards every other call to the interface it
 * replaced. The destructor gives that interface back to the context.
 */
#include "app/HeldMessages.h"

#include "app/ContexteEtude.h"

#include <utility>

class HeldMessages::Holder final : public UserInterface {
public:
    explicit Holder(UserInterface& user) : m_user(user) {}

    void ShowMessage(const Message& message, Icon icon) override { held.push_back({message, icon}); }
    bool AskYesNo(const Message& question) override { return m_user.AskYesNo(question); }
    Reply AskYesNoCancel(const Message& question) override { return m_user.AskYesNoCancel(question); }
    void BeginWait() override { m_user.BeginWait(); }
    void EndWait() override { m_user.EndWait(); }
    void BeginProgress(const Message& title, int steps) override { m_user.BeginProgress(title, steps); }
    bool ReportProgress(int step) override { return m_user.ReportProgress(step); }
    void EndProgress() override { m_user.EndProgress(); }

    struct Held {
        Message message;
        Icon icon;
    };
    // Only ShowMessage fills this. Take and Release empty it by exchange, so each message goes out
    // once.
    std::vector<Held> held;

private:
    UserInterface& m_user;
};

HeldMessages::HeldMessages(CContexteEtude& context) : m_context(context) {
    auto holder = std::make_unique<Holder>(context.GetUserInterface());
    m_holder = holder.get();
    // The Holder refers to the current interface before the exchange. That interface stays alive
    // because m_user then owns it, so forwarded calls keep reaching it.
    m_user = context.ExchangeUserInterface(std::move(holder));
}

HeldMessages::~HeldMessages() {
    // The Holder comes back from this exchange and is discarded, and any messages neither taken
    // nor released go with it.
    m_context.ExchangeUserInterface(std::move(m_user));
}

std::vector<Message> HeldMessages::Take() {
    std::vector<Message> messages;
    for (Holder::Held& held : std::exchange(m_holder->held, {}))
        messages.push_back(std::move(held.message));
    return messages;
}

void HeldMessages::Release() {
    for (const Holder::Held& held : std::exchange(m_holder->held, {}))
        m_user->ShowMessage(held.message, held.icon);
}
