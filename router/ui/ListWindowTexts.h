#pragma once

#include "router/board/output/Locale.h"

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace marrowick::ui {

// The texts of the board item list windows (message set "list_windows"),
// English and German. A window's keys begin with its own prefix
// ("nets_title", "nets_empty", ...); "k_tip" is the tool tip of button k.
std::string listText(const board::Locale& locale, std::string_view key);
QString listQText(const board::Locale& locale, std::string_view key);
std::string listFormat(const board::Locale& locale, std::string_view key,
                       std::initializer_list<std::string_view> args);

} // namespace marrowick::ui
