/*
 * Checks the menu bar without a board window: the bar gets a RecordingCommands as its owner, so
 * that triggering an entry leaves a CommandCall to compare. The first test compares the file menu
 * for several launches and designs, the second triggers each entry and looks at the call it makes.
 * Entries go by names that are the same for the English and the German locale. In both tests
 * addDesignItems has to follow the constructor, as it brings the entries that depend on the
 * design.
 */
#include "router/ui/BoardMenuBar.h"
#include "router/ui/tests/RecordingCommands.h"
#include "router/ui/tests/UiTestSupport.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace marrowick::ui::testing {
namespace {

using board::DiagnosticsLevel;

// One launch and design with the file menu expected for it, in order. The level and namedHost are
// what addDesignItems is given.
struct FileMenuCase {
    const char* name;
    LaunchVariant variant;
    DiagnosticsLevel level;
    bool namedHost;
    std::vector<std::string> items;
};

// In these cases write_result is missing only for a quiet level with a named host, and
// write_script comes with a named host or a level above QUIET. A calling program gets neither,
// even at WARNINGS.
TEST(BoardMenuBarTest, FileMenuFollowsTheLaunchVariantAndTheDesign) {
    application();
    const std::vector<std::string> full = {"save",      "save_and_close", "close",        "save_as",
                                           "start_log", "replay_log",     "save_settings"};
    // Takes the list by value, so that full stays as it is for the next row.
    const auto with = [](std::vector<std::string> items, std::initializer_list<const char*> more) {
        for (const char* m : more) items.emplace_back(m);
        return items;
    };
    const std::vector<FileMenuCase> cases = {
        {"start window", LaunchVariant::FROM_START_WINDOW, DiagnosticsLevel::QUIET, false, with(full, {"write_result"})},
        {"command line", LaunchVariant::COMMAND_LINE, DiagnosticsLevel::QUIET, false, with(full, {"write_result"})},
        {"named host design", LaunchVariant::COMMAND_LINE, DiagnosticsLevel::QUIET, true, with(full, {"write_script"})},
        {"diagnostics", LaunchVariant::COMMAND_LINE, DiagnosticsLevel::WARNINGS, false,
         with(full, {"write_result", "write_script"})},
        {"diagnostics, named host", LaunchVariant::FROM_START_WINDOW, DiagnosticsLevel::BASIC, true,
         with(full, {"write_result", "write_script"})},
        {"calling program", LaunchVariant::HOST_COMMAND_LINE, DiagnosticsLevel::WARNINGS, false,
         {"save_and_close", "close", "save_settings"}},
        {"web start", LaunchVariant::WEB_START, DiagnosticsLevel::QUIET, false,
         {"close", "save_as", "save_settings", "write_result"}},
    };
    for (const FileMenuCase& c : cases) {
        // Each case needs its own bar, because the design entries are appended only once. The
        // owner is declared first and so outlives the bar that refers to it.
        RecordingCommands owner;
        BoardMenuBar bar(board::Locale::english(), c.variant, owner);
        bar.addDesignItems(c.level, c.namedHost);
        // A second call appends nothing.
        bar.addDesignItems(c.level, c.namedHost);
        EXPECT_EQ(entryNames(*bar.fileMenu()), c.items) << c.name;
    }
}

TEST(BoardMenuBarTest, MenusInOrderAndEveryItemMakesItsOneCommand) {
    application();
    RecordingCommands owner;
    BoardMenuBar bar(board::Locale::german(), LaunchVariant::COMMAND_LINE, owner);
    // WARNINGS brings both write entries, so that one bar holds all the entries listed below.
    bar.addDesignItems(DiagnosticsLevel::WARNINGS, false);
    std::vector<std::string> menus;
    for (const QAction* action : bar.actions()) menus.push_back(action->menu()->objectName().toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"file_menu", "display_menu", "parameter_menu", "rules_menu",
                                               "info_menu", "other_menu", "about_menu"}));

    // An entry and the single call it must make; rows that give only a command leave the other
    // members of the call at their defaults.
    struct ItemCase {
        const char* item;
        CommandCall call;
    };
    using C = BoardCommand;
    // The number after OPEN_WINDOW is the call's argument and tells the windows apart. It doesn't
    // follow the order of the rows: window_colours expects 0 but comes after 1 and 2.
    const std::vector<ItemCase> cases = {
        {"save", {C::SAVE}},
        {"save_and_close", {C::SAVE_AND_CLOSE}},
        {"close", {C::CLOSE}},
        {"save_as", {C::SAVE_AS}},
        {"start_log", {C::START_ACTION_LOG}},
        {"replay_log", {C::REPLAY_ACTION_LOG}},
        {"save_settings", {C::SAVE_GUI_SETTINGS}},
        {"write_result", {C::WRITE_ROUTING_RESULT}},
        {"write_script", {C::WRITE_SCRIPT_COPY}},
        {"window_object_visibility", {C::OPEN_WINDOW, 1}},
        {"window_layer_visibility", {C::OPEN_WINDOW, 2}},
        {"window_colours", {C::OPEN_WINDOW, 0}},
        {"window_view_options", {C::OPEN_WINDOW, 3}},
        {"window_selection_settings", {C::OPEN_WINDOW, 6}},
        {"window_manual_route_settings", {C::OPEN_WINDOW, 5}},
        {"window_routing_job_settings", {C::OPEN_WINDOW, 23}},
        {"window_additional_settings", {C::OPEN_WINDOW, 20}},
        {"window_clearance_table", {C::OPEN_WINDOW, 7}},
        {"window_vias", {C::OPEN_WINDOW, 14}},
        {"window_nets", {C::OPEN_WINDOW, 13}},
        {"window_net_classes", {C::OPEN_WINDOW, 16}},
        {"window_packages", {C::OPEN_WINDOW, 9}},
        {"window_padstacks", {C::OPEN_WINDOW, 8}},
        {"window_components", {C::OPEN_WINDOW, 10}},
        {"window_open_connections", {C::OPEN_WINDOW, 11}},
        {"window_length_breaches", {C::OPEN_WINDOW, 18}},
        {"window_clearance_breaches", {C::OPEN_WINDOW, 12}},
        {"window_unconnected_routes", {C::OPEN_WINDOW, 21}},
        {"window_route_stubs", {C::OPEN_WINDOW, 22}},
        {"window_snapshots", {C::OPEN_WINDOW, 4}},
        {"about", {C::SHOW_ABOUT}},
    };
    // The sum over the menus must equal the 31 rows (9 file entries, 21 windows and about), so an
    // entry added to a menu without a row here fails.
    std::size_t itemCount = 0;
    for (const QAction* menu : bar.actions()) itemCount += entryNames(*menu->menu()).size();
    EXPECT_EQ(itemCount, cases.size()) << "an item without a case";
    for (const ItemCase& c : cases) {
        // Comparing with a list of one call fails for an entry that does nothing as well as for
        // one that makes two calls.
        EXPECT_EQ(callsOfEntry(bar, c.item, owner), std::vector<CommandCall>{c.call}) << c.item;
        if (const QAction* action = findEntry(bar, c.item)) {
            EXPECT_FALSE(action->text().isEmpty()) << c.item;
        }
    }
}

} // namespace
} // namespace marrowick::ui::testing
