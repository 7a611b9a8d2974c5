/*
 * Creates padstacks and keeps them in one vector, with an index from case-folded name to
 * positions. The overload taking a single shape expands it to one slot per layer and passes the
 * array to the unnamed overload; that one and the named overload number, build and store under the
 * lock. Records are only appended, so a number or position once given out stays valid.
 */
#include "router/designfile/records/Padstacks.h"

#include "router/board/output/Messages.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>

namespace marrowick::designfile {

Padstacks::Padstacks(board::LayerStructurePtr layers) : layers_(std::move(layers)) {}

PadstackPtr Padstacks::add(geometry::ConvexOutlinePtr shape, int firstLayer, int lastLayer) {
    const int n = layerCount();
    // Slots start null, so layers outside the range simply have no pad.
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(n));
    // Clamping keeps the index inside the array: with 4 layers, -1 to 9 fills slots 0 to 3. A
    // range such as 3 to 1 runs no iteration and gives a padstack without pads. The filled slots
    // share one shape object.
    for (int i = std::max(firstLayer, 0); i <= std::min(lastLayer, n - 1); ++i) shapes[static_cast<std::size_t>(i)] = shape;
    // No lock is taken before this call: the overload called locks mutex_ itself, and std::mutex
    // must not be locked twice by one thread.
    return add(std::move(shapes));
}

PadstackPtr Padstacks::add(std::string name, std::vector<geometry::ConvexOutlinePtr> shapes, bool attachAllowed,
                           bool layersFixed) {
    std::lock_guard lock(mutex_);
    const int number = static_cast<int>(padstacks_.size()) + 1;
    auto padstack =
        std::make_shared<const Padstack>(std::move(name), number, std::move(shapes), attachAllowed, layersFixed, layers_);
    // Records the position before push_back, while size() still equals it: the third padstack has
    // number 3 and position 2.
    byName_[CaseInsensitive::fold(padstack->name())].push_back(padstacks_.size());
    padstacks_.push_back(padstack);
    return padstack;
}

PadstackPtr Padstacks::add(std::vector<geometry::ConvexOutlinePtr> shapes) {
    std::lock_guard lock(mutex_);
    const int number = static_cast<int>(padstacks_.size()) + 1;
    auto padstack = std::make_shared<const Padstack>(std::string(NAME_PREFIX) + std::to_string(number), number,
                                                     std::move(shapes), false, false, layers_);
    byName_[CaseInsensitive::fold(padstack->name())].push_back(padstacks_.size());
    padstacks_.push_back(padstack);
    return padstack;
}

int Padstacks::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(padstacks_.size());
}

PadstackPtr Padstacks::get(int number) const {
    std::lock_guard lock(mutex_);
    const int n = static_cast<int>(padstacks_.size());
    if (number <= 0 || number > n) {
        geometry::Diagnostics::line(
            board::Messages::join({"Padstacks: no padstack number ", std::to_string(number), " among ", std::to_string(n)}));
        return nullptr;
    }
    const PadstackPtr& found = padstacks_[static_cast<std::size_t>(number - 1)];
    if (found->number() != number)
        geometry::Diagnostics::line(board::Messages::join(
            {"Padstacks: padstack at position ", std::to_string(number), " has number ", std::to_string(found->number())}));
    return found;
}

PadstackPtr Padstacks::find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    const auto it = byName_.find(CaseInsensitive::fold(name));
    // A name enters the index together with its first position, so front() exists and is the
    // earliest padstack of that name.
    return it == byName_.end() ? nullptr : padstacks_[it->second.front()];
}

std::vector<PadstackPtr> Padstacks::all() const {
    std::lock_guard lock(mutex_);
    return padstacks_;
}

} // namespace marrowick::designfile
