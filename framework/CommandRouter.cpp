/*
 * Turns numbered commands into QActions and keeps each action's enabled, checked and text state in
 * step with a command route. Triggering an action calls Execute, which asks the route through a
 * CCmdUI whether the command is enabled before sending it with OnCmdMsg. A timer refreshes every
 * action regularly, and a menu can have them refreshed just before it shows.
 */
#include "framework/CommandRouter.h"

#include "framework/CmdTarget.h"
#include "framework/CmdUI.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

CommandRouter::CommandRouter(CCmdTarget& route, QObject* parent) : QObject(parent), m_route(route) {
    // The timer runs for the router's whole life, so every registered action is re-evaluated on
    // each tick, even when no menu is open.
    m_idleTimer.setInterval(kIdleUpdateMilliseconds);
    connect(&m_idleTimer, &QTimer::timeout, this, &CommandRouter::UpdateActions);
    m_idleTimer.start();
}

QAction* CommandRouter::AddCommand(const CommandDescription& command) {
    // Registering an id a second time returns the first action unchanged: the new text, shortcut
    // and icon are ignored.
    if (QAction* existing = GetAction(command.id))
        return existing;
    auto* action = new QAction(QString::fromUtf8(command.text), this);
    if (command.shortcut != nullptr)
        action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
    if (command.icon != nullptr)
        action->setIcon(QIcon(QString::fromUtf8(command.icon)));
    const unsigned id = command.id;
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    m_actions.emplace(id, action);
    return action;
}

QAction* CommandRouter::GetAction(unsigned id) const {
    const auto found = m_actions.find(id);
    return found != m_actions.end() ? found->second : nullptr;
}

bool CommandRouter::Execute(unsigned id) {
    // The state is asked again right before running, since the route may have changed after the
    // last tick left the action enabled. A disabled command is refused, and the action is updated
    // to show it.
    CCmdUI state(id);
    state.DoUpdate(m_route);
    QAction* action = GetAction(id);
    if (!state.IsEnabled()) {
        if (action != nullptr)
            ApplyState(*action, state);
        return false;
    }
    // The command may close the window that holds this router.
    QPointer<CommandRouter> alive(this);
    const bool handled = m_route.OnCmdMsg(id, CmdMsg::kCommand, nullptr);
    // Refreshed at once so that a toggled check shows without waiting for the timer. This is
    // skipped when the command destroyed the router, though `handled` is still returned.
    if (alive != nullptr && action != nullptr) {
        CCmdUI after(id);
        after.DoUpdate(m_route);
        ApplyState(*action, after);
    }
    return handled;
}

void CommandRouter::UpdateActions() {
    for (const auto& [id, action] : m_actions) {
        CCmdUI state(id);
        state.DoUpdate(m_route);
        ApplyState(*action, state);
    }
}

void CommandRouter::UpdateBeforeShowing(QMenu& menu) {
    // Each call adds one more connection, and the update covers every action of the router, not
    // only this menu's.
    connect(&menu, &QMenu::aboutToShow, this, &CommandRouter::UpdateActions);
}

void CommandRouter::ApplyState(QAction& action, const CCmdUI& state) {
    action.setEnabled(state.IsEnabled());
    // A check belongs to the window whose handler set it: one action serves every window, so a
    // route where no handler checks the command shows it unchecked.
    const std::optional<int>& check = state.GetCheck();
    action.setCheckable(check.has_value());
    action.setChecked(check.value_or(0) != 0);
    // Text changes only when a handler set one; otherwise the action keeps its last text.
    if (const std::optional<QString>& text = state.GetText())
        action.setText(*text);
}
