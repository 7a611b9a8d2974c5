/*
 * Turns the argument list into a filled LaunchOptions, testing each argument against the option
 * texts by prefix and looking one ahead for values. Nothing is reported as an error: whatever is
 * missing keeps its default.
 */
#include "router/ui/LaunchOptions.h"

namespace marrowick::ui {

namespace {

// substr shortens the count to the text's length, so a text shorter than the prefix compares
// unequal.
bool beginsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace

LaunchOptions LaunchOptions::parse(std::span<const std::string> arguments) {
    LaunchOptions options;
    // For "--design --hidden" this gives no value: designFile stays as it was, and the next pass
    // sets hidden.
    const auto valueAfter = [&](std::size_t i) -> std::optional<std::string> {
        if (i + 1 >= arguments.size() || beginsWith(arguments[i + 1], OPTION_PREFIX)) return std::nullopt;
        return arguments[i + 1];
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (beginsWith(argument, OPTION_DESIGN_FILE)) {
            if (std::optional<std::string> value = valueAfter(i)) options.designFile = std::move(value);
        } else if (beginsWith(argument, OPTION_JOB_SETTINGS)) {
            if (std::optional<std::string> value = valueAfter(i)) options.jobSettings = std::move(value);
        } else if (beginsWith(argument, OPTION_START_DIRECTORY)) {
            if (std::optional<std::string> value = valueAfter(i)) options.startDirectory = std::move(value);
        } else if (beginsWith(argument, OPTION_LANGUAGE)) {
            // A prefix test again, so "de_AT" selects German too; other codes leave the locale
            // unchanged.
            if (i + 1 < arguments.size() && beginsWith(arguments[i + 1], LANGUAGE_CODE_GERMAN))
                options.locale = board::Locale::german();
        } else if (beginsWith(argument, OPTION_HIDDEN)) {
            options.hidden = true;
        } else if (beginsWith(argument, OPTION_HOST_MENUS)) {
            options.hostMenus = true;
        } else if (beginsWith(argument, OPTION_WEB_START)) {
            options.webStart = true;
        } else if (beginsWith(argument, OPTION_DIAGNOSTICS)) {
            options.diagnostics = true;
        }
    }
    return options;
}

} // namespace marrowick::ui
