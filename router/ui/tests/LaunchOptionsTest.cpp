/*
 * Feeds argument lists to LaunchOptions::parse and compares the parsed fields, and the answers
 * that drivenByCaller and directVariant derive from them, with expected values. A table drives the
 * first test, one row per argument list; the second test covers the flags and launch variants for
 * which the table has no column. The design and settings names are plain strings here, so no such
 * files need to exist.
 */
#include "router/ui/LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::ui {
namespace {

// The rows fill these fields by position, so a new field in the middle shifts the values after it.
// An empty optional means that parse must leave the value unset, which differs from an empty
// string.
struct LaunchCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> design;
    std::optional<std::string> settings;
    std::optional<std::string> startDirectory;
    board::Language language;
    bool hidden;
    bool drivenByCaller;
};

TEST(LaunchOptionsTest, CommandLineTable) {
    using board::Language;
    // In {"--design", "--hidden"} the design stays unset because an option follows it, and that
    // option still takes effect.
    const std::vector<LaunchCase> cases = {
        {"no arguments", {}, {}, {}, {}, Language::ENGLISH, false, false},
        {"design only", {"--design", "b.dsn"}, "b.dsn", {}, {}, Language::ENGLISH, false, false},
        {"design then hidden", {"--design", "b.dsn", "--hidden"}, "b.dsn", {}, {}, Language::ENGLISH, true, true},
        {"design value is an option", {"--design", "--hidden"}, {}, {}, {}, Language::ENGLISH, true, true},
        {"valued option at the end", {"--job-settings"}, {}, {}, {}, Language::ENGLISH, false, false},
        {"later value wins", {"--design", "a.dsn", "--design", "b.dsn"}, "b.dsn", {}, {}, Language::ENGLISH, false,
         false},
        {"settings start the run", {"--design", "b.dsn", "--job-settings", "s.txt"}, "b.dsn", "s.txt", {},
         Language::ENGLISH, false, true},
        {"host menus start the run", {"--design", "b.dsn", "--host-menus"}, "b.dsn", {}, {}, Language::ENGLISH, false,
         true},
        {"German by prefix", {"--language", "de_CH"}, {}, {}, {}, Language::GERMAN, false, false},
        {"other language stays English", {"--language", "fr"}, {}, {}, {}, Language::ENGLISH, false, false},
        {"language at the end", {"--language"}, {}, {}, {}, Language::ENGLISH, false, false},
        {"option by prefix", {"--designfile", "b.dsn", "--hiddenly"}, "b.dsn", {}, {}, Language::ENGLISH, true, true},
        {"start directory", {"--start-dir", "/tmp"}, {}, {}, "/tmp", Language::ENGLISH, false, false},
        {"unknown arguments ignored", {"-x", "plain", "--design", "b.dsn"}, "b.dsn", {}, {}, Language::ENGLISH, false,
         false},
        // The value is tested as an option too: a design named like one.
        {"value read as option", {"--start-dir", "x", "--design", "--diagnostics"}, {}, {}, "x", Language::ENGLISH,
         false, false},
    };
    for (const LaunchCase& c : cases) {
        // The row's name goes into each failure message, and the EXPECT checks let the remaining
        // fields and rows run after a mismatch.
        SCOPED_TRACE(c.name);
        const LaunchOptions options = LaunchOptions::parse(c.arguments);
        EXPECT_EQ(options.designFile, c.design);
        EXPECT_EQ(options.jobSettings, c.settings);
        EXPECT_EQ(options.startDirectory, c.startDirectory);
        EXPECT_EQ(options.locale.language(), c.language);
        EXPECT_EQ(options.hidden, c.hidden);
        // A design alone expects false here; hidden, or a design together with settings or host
        // menus, expects true.
        EXPECT_EQ(options.drivenByCaller(), c.drivenByCaller);
    }
}

TEST(LaunchOptionsTest, FlagsAndVariant) {
    const std::vector<std::string> arguments = {"--design", "b.dsn", "--host-menus", "--web-start", "--diagnostics"};
    const LaunchOptions options = LaunchOptions::parse(arguments);
    EXPECT_TRUE(options.hostMenus);
    EXPECT_TRUE(options.webStart);
    EXPECT_TRUE(options.diagnostics);
    // With --host-menus and --web-start both given, the host variant is expected; the same design
    // without flags gives COMMAND_LINE.
    EXPECT_EQ(options.directVariant(), LaunchVariant::HOST_COMMAND_LINE);
    EXPECT_EQ(LaunchOptions::parse(std::vector<std::string>{"--design", "b.dsn"}).directVariant(),
              LaunchVariant::COMMAND_LINE);
}

} // namespace
} // namespace marrowick::ui
