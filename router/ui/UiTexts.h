#pragma once

#include "router/board/output/Locale.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace marrowick::ui {

// The texts of the router's windows (message set "board_window"), English
// and German, from the router-wide catalogue.
std::string uiText(const board::Locale& locale, std::string_view key);
std::string uiFormat(const board::Locale& locale, std::string_view key, std::initializer_list<std::string_view> args);

} // namespace marrowick::ui
