#pragma once

#include "router/ui/BoardItemListWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::ui {

// The nets of the rule book by name; selecting one selects every item of
// it. Two more buttons give the selected nets another net class (through
// the controller: refused while it is busy) and show only their air lines.
class NetsWindow final : public BoardItemListWindow {
public:
    explicit NetsWindow(BoardWindow& boardWindow);

    // Picks one of the class names (the first preselected); none when
    // cancelled. Tests replace the dialog.
    using ClassChooser = std::function<std::optional<int>(const std::vector<std::string>& names)>;
    void setClassChooser(ClassChooser chooser) { classChooser_ = std::move(chooser); }

    void changeNetClassOfSelection();
    void filterAirLinesOfSelection();

protected:
    void fill(const board::RouterBoard& board) override;
    board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                const board::RouterBoard& board) const override;

private:
    std::vector<int> selectedNets() const;

    ClassChooser classChooser_;
};

} // namespace marrowick::ui
