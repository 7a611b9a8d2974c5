#pragma once

#include "router/board/output/Locale.h"
#include "router/ui/BoardCommand.h"

#include <functional>
#include <optional>
#include <string_view>

class QAction;
class QString;
class QWidget;

namespace marrowick::ui {

// Where a popup was opened (none outside a popup).
using PointSource = std::function<std::optional<geometry::RealPoint>()>;

// A menu item, tool bar button or popup entry: an action with the label and
// tool tip of the key (its object name is the key), added to the container
// and bound by one connection to one command on the owner. A popup entry
// takes the popup point at the moment it is chosen.
QAction* addCommandAction(QWidget* container, const board::Locale& locale, std::string_view key,
                          BoardCommands& owner, const CommandCall& call, const PointSource& point = {});
// The same with a label of its own (a layer's name).
QAction* addLabelledAction(QWidget* container, const QString& label, BoardCommands& owner, const CommandCall& call,
                           const PointSource& point = {});

} // namespace marrowick::ui
