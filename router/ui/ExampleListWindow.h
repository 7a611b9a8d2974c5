#pragma once

#include "router/board/output/Locale.h"
#include "router/ui/AppDialogBase.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

class QListWidget;
class QPushButton;

namespace marrowick::ui {

class BoardWindow;
class LoadingWindow;

// What an example of the log list does once its design is open.
enum class ExampleAction {
    REPLAY_LOG, // replays the example's action log from its archive
    AUTOROUTE,  // routes the whole board
    NONE,
};

// The base of the two example lists of the web-start road: a list with one
// entry selected, and a button (or a double click) that runs it. Examples
// are read from their archives (ExampleSource); a failure shows the loading
// window with the failure text. The board windows opened are handed to the
// start window, which keeps them.
//
// Event thread only.
class ExampleListWindow : public AppDialogBase {
public:
    // Takes an opened board window over; answers it (it stays alive).
    using BoardWindowKeeper = std::function<BoardWindow*(std::unique_ptr<BoardWindow>)>;

    ExampleListWindow(const board::Locale& locale, const char* titleKey, const char* buttonKey, int visibleRows,
                      BoardWindowKeeper keeper, QWidget* parent = nullptr);
    ~ExampleListWindow() override;

    // Runs the selected entry; nothing without one.
    void runSelected();

    // The entry "archive/entry" of the archive; none after showing the
    // failure.
    std::unique_ptr<std::istream> openExampleStream(std::string_view archiveName, std::string_view entryName);
    // A web-start board window of the design entry, loaded and in front;
    // null after showing the failure.
    BoardWindow* openExampleDesign(std::string_view archiveName, std::string_view entryName);

    QListWidget& list() const { return *list_; }
    QPushButton& button() const { return *button_; }
    // The failure shown last; null when none.
    LoadingWindow* failureWindow() const { return failure_.get(); }
    const board::Locale& locale() const { return locale_; }
    // The web-start store of the board windows opened from here; empty: the
    // user's own.
    void setWebStartFolder(std::filesystem::path folder) { webStartFolder_ = std::move(folder); }

protected:
    // Fills the list (the refresh); the first entry is selected.
    virtual void fillEntries() = 0;
    virtual void runEntry(int row) = 0;
    void addEntry(const QString& text);

private:
    void showFailure();

    board::Locale locale_;
    BoardWindowKeeper keeper_;
    std::filesystem::path webStartFolder_;
    QListWidget* list_ = nullptr;
    QPushButton* button_ = nullptr;
    std::unique_ptr<LoadingWindow> failure_;
};

} // namespace marrowick::ui
