/*
 * Keeps the packages of a board in one vector, plus an index from case-folded name to positions in
 * that vector. Both add overloads derive the number from the vector's size, build the package and
 * extend index and vector under one lock, so the two stay in step. Lookup by number goes straight
 * to position number - 1; lookup by name goes through the index and then selects the side.
 */
#include "router/designfile/records/Packages.h"

#include "router/board/output/Messages.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

Packages::Packages(std::shared_ptr<const Padstacks> padstacks) : padstacks_(std::move(padstacks)) {}

PackagePtr Packages::add(std::string name, std::vector<PackagePin> pins,
                         std::optional<std::vector<geometry::ShapePtr>> outline, std::vector<PackageOutline> keepouts,
                         std::vector<PackageOutline> viaKeepouts, std::vector<PackageOutline> placementKeepouts,
                         bool isFront) {
    std::lock_guard lock(mutex_);
    // Number and insertion must share one lock, or two threads could read the same size and hand
    // out the same number. With 2 packages held, the new one gets number 3 and lands at position
    // 2.
    const int number = static_cast<int>(packages_.size()) + 1;
    auto package = std::make_shared<const Package>(std::move(name), number, std::move(pins), std::move(outline),
                                                   std::move(keepouts), std::move(viaKeepouts),
                                                   std::move(placementKeepouts), isFront, padstacks_);
    // Must come before push_back: size() is still the position the package is about to take. The
    // name is read back from the package because the parameter has been moved from.
    byName_[CaseInsensitive::fold(package->name())].push_back(packages_.size());
    packages_.push_back(package);
    return package;
}

PackagePtr Packages::add(std::vector<PackagePin> pins) {
    std::lock_guard lock(mutex_);
    const int number = static_cast<int>(packages_.size()) + 1;
    auto package = std::make_shared<const Package>(std::string(NAME_PREFIX) + std::to_string(number), number,
                                                   std::move(pins), std::nullopt, std::vector<PackageOutline>{},
                                                   std::vector<PackageOutline>{}, std::vector<PackageOutline>{}, true,
                                                   padstacks_);
    byName_[CaseInsensitive::fold(package->name())].push_back(packages_.size());
    packages_.push_back(package);
    return package;
}

int Packages::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(packages_.size());
}

PackagePtr Packages::get(int number) const {
    std::lock_guard lock(mutex_);
    // Unlike Padstacks::get, an unknown number gives null here without a message.
    if (number <= 0 || number > static_cast<int>(packages_.size())) return nullptr;
    const PackagePtr& found = packages_[static_cast<std::size_t>(number - 1)];
    if (found->number() != number)
        geometry::Diagnostics::line(board::Messages::join(
            {"Packages: package at position ", std::to_string(number), " has number ", std::to_string(found->number())}));
    return found;
}

PackagePtr Packages::find(std::string_view name, bool isFront) const {
    std::lock_guard lock(mutex_);
    const auto it = byName_.find(CaseInsensitive::fold(name));
    if (it == byName_.end()) return nullptr;
    // Front and back variants can share a name, so positions are tried in insertion order until
    // the side matches. A name held only for the other side gives null.
    for (std::size_t index : it->second)
        if (packages_[index]->isFront() == isFront) return packages_[index];
    return nullptr;
}

std::vector<PackagePtr> Packages::all() const {
    std::lock_guard lock(mutex_);
    return packages_;
}

} // namespace marrowick::designfile
