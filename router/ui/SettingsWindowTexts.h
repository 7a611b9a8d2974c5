#pragma once

#include "router/board/output/Locale.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace marrowick::ui {

// The texts of the settings and rule windows (message set
// "settings_windows"), English and German. A key "k" labels a control; "k_tip"
// is its tool tip where it has one.
std::string settingsWindowText(const board::Locale& locale, std::string_view key);
std::string settingsWindowFormat(const board::Locale& locale, std::string_view key,
                                 std::initializer_list<std::string_view> args);

} // namespace marrowick::ui
