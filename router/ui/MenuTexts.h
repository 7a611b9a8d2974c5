#pragma once

#include "router/board/output/Locale.h"

#include <QString>

#include <string>
#include <string_view>

namespace marrowick::ui {

// The texts of the board window's menus, tool bars, popups, the start window
// and the about window (message set "board_menus"), English and German. A
// key "k" labels an entry; "k_tip" is its tool tip where it has one.
std::string menuText(const board::Locale& locale, std::string_view key);
QString menuQText(const board::Locale& locale, std::string_view key);
// The tool tip of the key, empty when it has none.
QString menuTip(const board::Locale& locale, std::string_view key);

} // namespace marrowick::ui
