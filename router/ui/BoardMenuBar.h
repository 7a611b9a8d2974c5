#pragma once

#include "router/board/DiagnosticsLevel.h"
#include "router/board/output/Locale.h"
#include "router/ui/LaunchVariant.h"

#include <QMenuBar>

class QMenu;

namespace marrowick::ui {

class BoardCommands;

// The menu bar of a board window: file, display, parameter, rules, info,
// other, and the help menu (about, contents, context help) or, when help
// cannot be used, the about menu. Every item makes one command on the owner. The
// launch variant decides the file menu's items; the items that depend on the
// loaded design are appended once after a successful load.
class BoardMenuBar final : public QMenuBar {
public:
    BoardMenuBar(const board::Locale& locale, LaunchVariant variant, BoardCommands& owner, bool withHelp = false,
                 QWidget* parent = nullptr);

    // The routing result item unless a design of the named host program at
    // diagnostics level QUIET; the command-text copy item unless another
    // design at that level (with diagnostics both). Nothing for the calling
    // program's menu, and nothing the second time.
    void addDesignItems(board::DiagnosticsLevel level, bool fromNamedHost);

    QMenu* fileMenu() const { return fileMenu_; }

    // The secondary-window indices the window menus open, in menu order.
    struct WindowItem {
        const char* key;
        int index;
    };

private:
    QMenu* addWindowMenu(const char* titleKey, std::initializer_list<WindowItem> items);

    board::Locale locale_;
    LaunchVariant variant_;
    BoardCommands& owner_;
    QMenu* fileMenu_ = nullptr;
    bool designItemsAdded_ = false;
};

} // namespace marrowick::ui
