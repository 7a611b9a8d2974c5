#pragma once

#include "router/ui/ExampleListWindow.h"

#include <array>
#include <string_view>

namespace marrowick::ui {

// The router demonstrations: each opens an example design and then replays
// the action log recorded on it or starts the autorouter.
class ExampleLogWindow final : public ExampleListWindow {
public:
    static constexpr int VISIBLE_ROWS = 7;
    // The log of archive A is its entry "A/A" + LOG_SUFFIX.
    static constexpr std::string_view LOG_SUFFIX = ".log";

    struct ExampleEntry {
        std::string_view name;       // the example design's file name
        std::string_view displayKey; // its text in the list
        ExampleAction action;
    };
    static constexpr std::array<ExampleEntry, 6> ENTRIES = {{
        {"ecc83-pp.dsn", "example_log_selection_routing", ExampleAction::REPLAY_LOG},
        {"ecc83-pp-routed.dsn", "example_log_trace_cut", ExampleAction::REPLAY_LOG},
        {"sonde_xilinx.dsn", "example_log_keepouts", ExampleAction::REPLAY_LOG},
        {"complex_hierarchy.dsn", "example_log_route_complex", ExampleAction::AUTOROUTE},
        {"test_pads_inside_pads.dsn", "example_log_route_pads", ExampleAction::AUTOROUTE},
        {"flat_hierarchy.dsn", "example_log_route_flat", ExampleAction::AUTOROUTE},
    }};

    ExampleLogWindow(const board::Locale& locale, BoardWindowKeeper keeper, QWidget* parent = nullptr);

    // The entry's action on the board window opened for it.
    void runAction(ExampleAction action, std::string_view archiveName, BoardWindow& window);

protected:
    void fillEntries() override;
    void runEntry(int row) override;
};

} // namespace marrowick::ui
