#pragma once

#include "router/board/ViaPolicy.h"
#include "router/ui/SettingsWindowBase.h"

class QListWidget;

namespace marrowick::ui {

// The via types of one via rule in rule order: the user adds, removes and
// reorders them, and the rule itself follows. Disposed when closed; the
// buttons do nothing while a worker owns the board.
class ViaRuleWindow final : public SettingsWindowBase {
public:
    ViaRuleWindow(board::ViaPolicyPtr viaRule, BoardWindow& boardWindow);

    void addViaType();
    void removeViaType();
    void moveUp();
    void moveDown();

    QListWidget& list() const { return *list_; }
    const board::ViaPolicy& viaRule() const { return *viaRule_; }

private:
    // Swaps entries i and i + 1 of the list and the rule; the selection
    // goes to `select`.
    void swapEntries(int i, int select);

    board::ViaPolicyPtr viaRule_;
    QListWidget* list_ = nullptr;
};

} // namespace marrowick::ui
