#pragma once

#include "router/ui/BoardCommand.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace marrowick::ui::testing {

// An owner that keeps every command it is given.
class RecordingCommands final : public BoardCommands {
public:
    void perform(const CommandCall& call) override { calls.push_back(call); }
    std::vector<CommandCall> calls;
};

// The object names of the entries of a menu or tool bar in order; a submenu
// appears under its own name.
inline std::vector<std::string> entryNames(const QWidget& container) {
    std::vector<std::string> names;
    for (const QAction* action : container.actions()) {
        if (action->isSeparator()) continue;
        if (const QMenu* sub = action->menu()) {
            names.push_back(sub->objectName().toStdString());
        } else if (!action->objectName().isEmpty()) {
            names.push_back(action->objectName().toStdString());
        }
    }
    return names;
}

// The entry of that name anywhere below the container; null when none.
inline QAction* findEntry(const QWidget& container, const std::string& name) {
    for (QAction* action : container.findChildren<QAction*>())
        if (action->objectName().toStdString() == name) return action;
    return nullptr;
}

// Triggers the entry of that name below the container and answers the
// commands the owner was given for it (none when there is no such entry).
inline std::optional<std::vector<CommandCall>> callsOfEntry(const QWidget& container, const std::string& name,
                                                            RecordingCommands& owner) {
    QAction* action = findEntry(container, name);
    if (action == nullptr) return std::nullopt;
    owner.calls.clear();
    action->trigger();
    return owner.calls;
}

} // namespace marrowick::ui::testing
