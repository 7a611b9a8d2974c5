#pragma once

#include "router/board/output/Locale.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace marrowick::ui {

class HelpViewer;

// The help of the process: one help collection per language, compiled at
// build time and installed in the folder "help" beside the program. It is
// opened once, by the first board window that asks (in that window's
// language), and kept until the application goes; every later board window
// uses it. Windows register the help key of their topic on a widget; context
// help shows the key of the clicked widget or of its nearest registered
// parent.
//
// Event thread only.
class HelpSystem {
public:
    // The property that holds a widget's help key.
    static constexpr const char* HELP_KEY_PROPERTY = "marrowickHelpKey";

    // Where the collections are looked for; empty: "help" beside the
    // program.
    static void setCollectionFolder(std::filesystem::path folder);
    static std::filesystem::path collectionFile(const board::Locale& locale);

    // Opens the collection of the locale's language unless help is open
    // already; false (with a line on standard output naming the collection)
    // when it cannot be opened.
    static bool init(const board::Locale& locale);
    static bool available();
    // Closes the help (tests; a later init opens it again).
    static void reset();

    // The viewer, shown on the start page; nothing without help.
    static void showContents();
    // Shows the page registered under the key; false without help or page.
    static bool showTopic(std::string_view key);
    // The next click on a widget shows its topic (the start page when
    // neither it nor a parent has one); Escape leaves the mode.
    static void startContextHelp();
    static bool contextHelpActive();

    // The widget's topic; with helpKey also F1 over the widget shows it.
    static void registerKey(QWidget& widget, const std::string& key, bool helpKey);
    // The key of the widget or its nearest registered parent.
    static std::optional<std::string> keyOf(const QWidget* widget);

    // The viewer window; null without help.
    static HelpViewer* viewer();
};

} // namespace marrowick::ui
