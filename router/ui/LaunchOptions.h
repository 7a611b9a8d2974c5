#pragma once

#include "router/board/output/Locale.h"
#include "router/ui/LaunchVariant.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marrowick::ui {

// The command line of marrowick, read in one pass. An argument is taken for
// an option when it begins with the option's text; a valued option takes the
// next argument unless there is none or it begins with the option prefix (the
// option then counts as absent). The value is tested as an option too. A later
// value overwrites an earlier one; unknown arguments are ignored.
//
// The texts are fixed: calling programs are built against them.
struct LaunchOptions {
    static constexpr std::string_view OPTION_PREFIX = "-";
    static constexpr std::string_view OPTION_DESIGN_FILE = "--design";
    static constexpr std::string_view OPTION_JOB_SETTINGS = "--job-settings";
    static constexpr std::string_view OPTION_START_DIRECTORY = "--start-dir";
    static constexpr std::string_view OPTION_LANGUAGE = "--language";
    static constexpr std::string_view OPTION_HIDDEN = "--hidden";
    static constexpr std::string_view OPTION_HOST_MENUS = "--host-menus";
    static constexpr std::string_view OPTION_WEB_START = "--web-start";
    static constexpr std::string_view OPTION_DIAGNOSTICS = "--diagnostics";
    static constexpr std::string_view LANGUAGE_CODE_GERMAN = "de";

    std::optional<std::string> designFile;
    std::optional<std::string> jobSettings;
    std::optional<std::string> startDirectory;
    board::Locale locale;
    bool hidden = false;
    bool hostMenus = false;
    bool webStart = false;
    bool diagnostics = false;

    // The arguments without the program name.
    static LaunchOptions parse(std::span<const std::string> arguments);

    // A calling program drives the run: routing starts at once.
    bool drivenByCaller() const { return hidden || hostMenus || jobSettings.has_value(); }
    // The variant of the direct road's board window.
    LaunchVariant directVariant() const {
        return hostMenus ? LaunchVariant::HOST_COMMAND_LINE : LaunchVariant::COMMAND_LINE;
    }
};

} // namespace marrowick::ui
