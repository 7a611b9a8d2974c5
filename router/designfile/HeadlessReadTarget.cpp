#include "router/designfile/HeadlessReadTarget.h"

#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

bool HeadlessReadTarget::createBoard(BoardCreation creation) {
    if (board_) geometry::Diagnostics::line("a board exists already: it is replaced");
    ++boardCreations_;
    routingJobSettings_.emplace(creation.boardBox, *creation.layers);
    board_ = std::move(creation);
    return true;
}

int HeadlessReadTarget::createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                                      std::optional<std::string> name, ItemLockLevel lock) {
    if (!board_ || !area) return 0;
    keepouts_.push_back({kind, std::move(area), layer, clearanceClass, std::move(name), lock});
    handles_.emplace_back(false, keepouts_.size() - 1);
    return static_cast<int>(handles_.size());
}

int HeadlessReadTarget::createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets,
                                         int clearanceClass, ItemLockLevel lock, bool obstacle) {
    if (!board_ || !area) return 0;
    copperAreas_.push_back({std::move(area), layer, std::move(nets), clearanceClass, lock, obstacle});
    handles_.emplace_back(true, copperAreas_.size() - 1);
    return static_cast<int>(handles_.size());
}

void HeadlessReadTarget::setLockLevel(int handle, ItemLockLevel lock) {
    if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return;
    const auto [copper, index] = handles_[static_cast<std::size_t>(handle - 1)];
    if (copper) copperAreas_[index].lock = lock;
    else keepouts_[index].lock = lock;
}

} // namespace marrowick::designfile
