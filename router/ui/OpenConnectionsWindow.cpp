/*
 * Lists the air lines of a freshly computed rats nest and turns chosen entries back into the board
 * items at their ends. prepareFill obtains the nest, fill consumes it, and each entry then keeps
 * its own line and finished text, so collectItems needs neither the nest nor the board.
 */
#include "router/ui/OpenConnectionsWindow.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/OpenConnectionLine.h"
#include "router/interaction/RatsNest.h"
#include "router/ui/ListWindowTexts.h"

#include <algorithm>

namespace marrowick::ui {

namespace {

// One air line with its text in the user's unit.
class OpenConnectionEntry final : public ListEntry {
public:
    OpenConnectionEntry(interaction::OpenConnectionLine line, std::string text)
        : line_(std::move(line)), text_(std::move(text)) {}

    const interaction::OpenConnectionLine& line() const { return line_; }
    std::string text() const override { return text_; }
    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override {
        line_.printInfo(output, locale);
    }

private:
    interaction::OpenConnectionLine line_;
    std::string text_;
};

} // namespace

OpenConnectionsWindow::OpenConnectionsWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::OPEN_CONNECTIONS, "open_connections") {}

void OpenConnectionsWindow::prepareFill() { ratsNest_ = controller().recomputeRatsNest(); }

void OpenConnectionsWindow::fill(const board::RouterBoard&) {
    // fill depends on a preceding prepareFill; with no nest the list gets no entries.
    if (!ratsNest_) return;
    std::vector<interaction::OpenConnectionLine> lines = ratsNest_->allAirLines();
    // The lines are held in a local vector now, so the window gives up its share of the nest.
    // Another fill needs another prepareFill.
    ratsNest_.reset();
    std::stable_sort(lines.begin(), lines.end());
    for (interaction::OpenConnectionLine& line : lines) {
        // The text has to be made before the line is moved into the entry below.
        std::string text = listFormat(locale(), "open_connection",
                                      {line.netName(), userPointText(line.fromPoint()), userPointText(line.toPoint())});
        addEntry(std::make_shared<OpenConnectionEntry>(std::move(line), std::move(text)));
    }
}

board::ItemSet OpenConnectionsWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                                   const board::RouterBoard&) const {
    board::ItemSet items;
    for (const ListEntryPtr& entry : entries) {
        const interaction::OpenConnectionLine& line = static_cast<const OpenConnectionEntry&>(*entry).line();
        // An end without an item is skipped; the set holds an item shared by several chosen lines
        // once.
        if (line.fromItem()) items.insert(line.fromItem());
        if (line.toItem()) items.insert(line.toItem());
    }
    return items;
}

} // namespace marrowick::ui
