/*
 * Stores the view state of list windows as flat records: the filter text, the number of selected
 * rows, then the rows. The five window records follow one another without a tag or count, so write
 * and read must keep the same order.
 */
#include "router/ui/ListViewState.h"

#include "router/interaction/SnapshotFile.h"

namespace marrowick::ui {

void ListViewState::write(interaction::SnapshotOutput& out) const {
    out.writeText(filterText);
    out.writeInt(static_cast<int>(selectedIndices.size()));
    for (int index : selectedIndices) out.writeInt(index);
}

ListViewState ListViewState::read(interaction::SnapshotInput& in) {
    ListViewState state;
    state.filterText = in.readText();
    const int count = in.readCount(4);
    state.selectedIndices.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int index = in.readInt();
        // Only the sign can be checked here, because the length of the list is not known while
        // reading.
        if (index < 0) in.fail("a negative list row");
        state.selectedIndices.push_back(index);
    }
    return state;
}

void BoardListWindowStates::write(interaction::SnapshotOutput& out) const {
    for (const ListViewState& state : states) state.write(out);
}

std::shared_ptr<const BoardListWindowStates> BoardListWindowStates::read(interaction::SnapshotInput& in) {
    auto result = std::make_shared<BoardListWindowStates>();
    for (ListViewState& state : result->states) state = ListViewState::read(in);
    return result;
}

} // namespace marrowick::ui
