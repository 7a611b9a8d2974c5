#pragma once

#include "router/interaction/BoardView.h"

#include <array>
#include <string>
#include <vector>

namespace marrowick::interaction {
class SnapshotInput;
class SnapshotOutput;
} // namespace marrowick::interaction

namespace marrowick::ui {

// What a view snapshot keeps of one list window: the filter text and the
// selected rows in list order.
struct ListViewState {
    std::string filterText;
    std::vector<int> selectedIndices;

    friend bool operator==(const ListViewState&, const ListViewState&) = default;

    void write(interaction::SnapshotOutput& out) const;
    // A damaged record throws the snapshot reader's error.
    static ListViewState read(interaction::SnapshotInput& in);
};

// The view states of the five list windows a view snapshot keeps, in this
// order: open connections, packages, nets, components, padstacks.
class BoardListWindowStates final : public interaction::ListWindowStates {
public:
    static constexpr int COUNT = 5;

    std::array<ListViewState, COUNT> states;

    void write(interaction::SnapshotOutput& out) const;
    static std::shared_ptr<const BoardListWindowStates> read(interaction::SnapshotInput& in);
};

} // namespace marrowick::ui
