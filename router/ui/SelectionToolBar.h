#pragma once

#include "router/board/output/Locale.h"

#include <QToolBar>

namespace marrowick::ui {

class BoardCommands;

// The tool bar a board window shows while items are selected: the commands
// on the selection, the ways to extend it, and the view.
class SelectionToolBar final : public QToolBar {
public:
    SelectionToolBar(const board::Locale& locale, BoardCommands& owner, QWidget* parent = nullptr);
};

} // namespace marrowick::ui
