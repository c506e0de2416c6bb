#pragma once

#include "app/Message.h"
#include "app/UserInterface.h"

#include <memory>
#include <vector>

class CContexteEtude;

// While it lives, the messages the core would show through the context are kept, in order,
// instead of shown: whoever runs many computations in a row (a portfolio computing its tables
// again) tells the analyst once what failed and why, rather than one box per failure. Questions,
// the wait cursor and progress still reach the user. The context's user interface is put back
// when it ends.
class HeldMessages {
public:
    explicit HeldMessages(CContexteEtude& context);
    ~HeldMessages();
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

    // The messages kept since the last call, in the order they came.
    std::vector<Message> Take();
    // Shows them, as they would have been shown, through the user interface held back.
    void Release();

private:
    class Holder;

    CContexteEtude& m_context;
    std::unique_ptr<UserInterface> m_user;
    Holder* m_holder; // owned by the context while this lives
};
