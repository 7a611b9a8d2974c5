/*
 * Fills a tool bar with one action for each selection command, tied to the BoardCommands object it
 * is given. The bar adds no state of its own: the constructor does everything, and the order of
 * its calls is the order on the bar.
 */
#include "router/ui/SelectionToolBar.h"

#include "router/ui/BoardCommand.h"
#include "router/ui/CommandAction.h"

namespace marrowick::ui {

SelectionToolBar::SelectionToolBar(const board::Locale& locale, BoardCommands& owner, QWidget* parent)
    : QToolBar(parent) {
    setObjectName("selection_tool_bar");
    // Key and command are passed separately and nothing here checks that they belong together, so
    // each pair below must be matched by hand.
    const auto button = [&](const char* key, BoardCommand command) {
        addCommandAction(this, locale, key, owner, CommandCall{command});
    };
    // An empty widget of 10 by 10 pixels sets the groups apart without a separator line.
    const auto spacer = [this] {
        auto* gap = new QWidget(this);
        gap->setFixedSize(10, 10);
        addWidget(gap);
    };
    button("cancel", BoardCommand::CANCEL);
    button("selection_info", BoardCommand::SELECTION_INFO);
    button("delete", BoardCommand::DELETE_SELECTION);
    button("cut_region", BoardCommand::CUT_REGION);
    button("fix", BoardCommand::FIX);
    button("unfix", BoardCommand::UNFIX);
    button("autoroute_selection", BoardCommand::AUTOROUTE_SELECTION);
    button("optimize", BoardCommand::OPTIMIZE_SELECTION);
    button("clearance_class", BoardCommand::CHOOSE_CLEARANCE_CLASS);
    button("fanout", BoardCommand::FANOUT);
    spacer();
    button("net_connections", BoardCommand::NET_CONNECTIONS);
    spacer();
    button("connected_items", BoardCommand::CONNECTED_ITEMS);
    button("connection_items", BoardCommand::CONNECTION_ITEMS);
    button("whole_components", BoardCommand::WHOLE_COMPONENTS);
    button("selection_violations", BoardCommand::SELECTION_VIOLATIONS);
    spacer();
    button("zoom_selection", BoardCommand::ZOOM_TO_SELECTION);
    button("fit_design", BoardCommand::FIT_DESIGN);
    button("zoom_region", BoardCommand::ZOOM_REGION);
}

} // namespace marrowick::ui
