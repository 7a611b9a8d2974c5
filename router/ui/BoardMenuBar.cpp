/*
 * Fills a menu bar whose items each hand a CommandCall to the owner given at construction. The
 * constructor picks the file menu's items by launch variant, then adds the window menus through
 * addWindowMenu, where each call carries the number of the secondary window to open, and the about
 * or help menu last. addDesignItems comes back to the same file menu later, when the caller knows
 * the diagnostics level and the origin of the design.
 */
#include "router/ui/BoardMenuBar.h"

#include "router/ui/BoardCommand.h"
#include "router/ui/CommandAction.h"
#include "router/ui/MenuTexts.h"

#include <QMenu>

namespace marrowick::ui {

BoardMenuBar::BoardMenuBar(const board::Locale& locale, LaunchVariant variant, BoardCommands& owner,
                           bool withHelp, QWidget* parent)
    : QMenuBar(parent), locale_(locale), variant_(variant), owner_(owner) {
    const bool host = variant == LaunchVariant::HOST_COMMAND_LINE;
    const bool web = variant == LaunchVariant::WEB_START;
    fileMenu_ = addMenu(menuQText(locale, "file_menu"));
    fileMenu_->setObjectName("file_menu");
    // Items appear in the order of these calls, so moving a call moves the item on screen.
    const auto item = [&](const char* key, BoardCommand command) {
        addCommandAction(fileMenu_, locale_, key, owner_, CommandCall{command});
    };
    // HOST_COMMAND_LINE ends up with save_and_close, close and save_settings; WEB_START with
    // close, save_as and save_settings; any other variant gets all seven.
    if (!host && !web) item("save", BoardCommand::SAVE);
    if (!web) item("save_and_close", BoardCommand::SAVE_AND_CLOSE);
    item("close", BoardCommand::CLOSE);
    if (!host) item("save_as", BoardCommand::SAVE_AS);
    if (!host && !web) {
        item("start_log", BoardCommand::START_ACTION_LOG);
        item("replay_log", BoardCommand::REPLAY_ACTION_LOG);
    }
    item("save_settings", BoardCommand::SAVE_GUI_SETTINGS);

    addWindowMenu("display_menu", {{"window_object_visibility", 1},
                                   {"window_layer_visibility", 2},
                                   {"window_colours", 0},
                                   {"window_view_options", 3}});
    addWindowMenu("parameter_menu", {{"window_selection_settings", 6},
                                     {"window_manual_route_settings", 5},
                                     {"window_routing_job_settings", 23},
                                     {"window_additional_settings", 20}});
    addWindowMenu("rules_menu",
                  {{"window_clearance_table", 7}, {"window_vias", 14}, {"window_nets", 13}, {"window_net_classes", 16}});
    addWindowMenu("info_menu", {{"window_packages", 9},
                                {"window_padstacks", 8},
                                {"window_components", 10},
                                {"window_open_connections", 11},
                                {"window_length_breaches", 18},
                                {"window_clearance_breaches", 12},
                                {"window_unconnected_routes", 21},
                                {"window_route_stubs", 22}});
    addWindowMenu("other_menu", {{"window_snapshots", 4}});
    QMenu* about = addMenu(menuQText(locale, "about_menu"));
    // The title is the same text either way; the object name alone tells the two forms apart.
    about->setObjectName(withHelp ? "help_menu" : "about_menu");
    addCommandAction(about, locale_, "about", owner_, CommandCall{BoardCommand::SHOW_ABOUT});
    if (withHelp) {
        addCommandAction(about, locale_, "help_contents", owner_, CommandCall{BoardCommand::SHOW_HELP_CONTENTS});
        addCommandAction(about, locale_, "context_help", owner_, CommandCall{BoardCommand::CONTEXT_HELP});
    }
}

QMenu* BoardMenuBar::addWindowMenu(const char* titleKey, std::initializer_list<WindowItem> items) {
    QMenu* menu = addMenu(menuQText(locale_, titleKey));
    // The untranslated key is the object name, so finding a menu by name does not depend on the
    // locale.
    menu->setObjectName(titleKey);
    for (const WindowItem& item : items)
        addCommandAction(menu, locale_, item.key, owner_, CommandCall{BoardCommand::OPEN_WINDOW, item.index});
    return menu;
}

void BoardMenuBar::addDesignItems(board::DiagnosticsLevel level, bool fromNamedHost) {
    if (designItemsAdded_ || variant_ == LaunchVariant::HOST_COMMAND_LINE) return;
    // Set before the items are added and never reset, so a second load cannot append them twice.
    designItemsAdded_ = true;
    // At QUIET exactly one item is added: write_script for the named host, write_result otherwise.
    // At any other level both conditions hold.
    const bool quiet = level == board::DiagnosticsLevel::QUIET;
    if (!quiet || !fromNamedHost)
        addCommandAction(fileMenu_, locale_, "write_result", owner_, CommandCall{BoardCommand::WRITE_ROUTING_RESULT});
    if (!quiet || fromNamedHost)
        addCommandAction(fileMenu_, locale_, "write_script", owner_, CommandCall{BoardCommand::WRITE_SCRIPT_COPY});
}

} // namespace marrowick::ui
