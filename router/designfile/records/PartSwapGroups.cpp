/*
 * Numbers part swap groups and keeps them in insertion order in a vector behind one mutex. A
 * group's number is its position plus one, which get() relies on. There is no name index here, so
 * find() walks the vector.
 */
#include "router/designfile/records/PartSwapGroups.h"

#include "router/board/output/Messages.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

PartSwapGroupPtr PartSwapGroups::add(std::string name, std::vector<OrderedIntEntry> pins) {
    std::lock_guard lock(mutex_);
    // Size and insertion stay under the same lock, so numbers have no gaps or repeats: the first
    // group gets 1.
    const int number = static_cast<int>(groups_.size()) + 1;
    auto group = std::make_shared<const PartSwapGroup>(std::move(name), number, std::move(pins));
    groups_.push_back(group);
    return group;
}

int PartSwapGroups::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(groups_.size());
}

PartSwapGroupPtr PartSwapGroups::get(int number) const {
    std::lock_guard lock(mutex_);
    if (number <= 0 || number > static_cast<int>(groups_.size())) return nullptr;
    const PartSwapGroupPtr& found = groups_[static_cast<std::size_t>(number - 1)];
    // A mismatch is only reported; the group at that position is still returned.
    if (found->number() != number)
        geometry::Diagnostics::line(board::Messages::join({"Part swap groups: group at position ", std::to_string(number),
                                                           " has number ", std::to_string(found->number())}));
    return found;
}

PartSwapGroupPtr PartSwapGroups::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    // Walks in insertion order, so of several groups with equal names the one added first wins.
    for (const PartSwapGroupPtr& group : groups_)
        if (CaseInsensitive::equals(group->name(), name)) return group;
    return nullptr;
}

std::vector<PartSwapGroupPtr> PartSwapGroups::all() const {
    std::lock_guard lock(mutex_);
    return groups_;
}

} // namespace marrowick::designfile
