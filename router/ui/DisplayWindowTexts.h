#pragma once

#include "router/board/output/Locale.h"

#include <QString>

#include <string>
#include <string_view>

namespace marrowick::ui {

// The texts of the display windows (colours, visibility, view options, view
// snapshots; message set "display_windows"), English and German. "k_tip"
// is the tool tip of entry k; "kind_K" names the object kind K.
std::string displayText(const board::Locale& locale, std::string_view key);
QString displayQText(const board::Locale& locale, std::string_view key);

} // namespace marrowick::ui
