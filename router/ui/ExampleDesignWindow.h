#pragma once

#include "router/ui/ExampleListWindow.h"

#include <array>
#include <string_view>

namespace marrowick::ui {

// The list of example designs: each opens in a board window of its own.
class ExampleDesignWindow final : public ExampleListWindow {
public:
    static constexpr int VISIBLE_ROWS = 11;
    // The example designs, by file name; each in the archive of its name.
    static constexpr std::array<std::string_view, 12> EXAMPLES = {
        "complex_hierarchy.dsn", "custom_pads_test.dsn",      "ecc83-pp.dsn",      "ecc83-pp-other-writer.dsn",
        "ecc83-pp-routed.dsn",   "flat_hierarchy.dsn",        "interf_u.dsn",      "keepout_input.dsn",
        "pic_programmer.dsn",    "sonde_xilinx.dsn",          "sonde_xilinx-routed.dsn", "test_pads_inside_pads.dsn",
    };

    ExampleDesignWindow(const board::Locale& locale, BoardWindowKeeper keeper, QWidget* parent = nullptr);

protected:
    void fillEntries() override;
    void runEntry(int row) override;
};

} // namespace marrowick::ui
