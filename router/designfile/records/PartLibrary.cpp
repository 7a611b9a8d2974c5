/*
 * Ties the padstack and package collections to an ordered list of padstacks allowed for vias. The
 * list is optional, so a list never set differs from an empty one, although most queries answer
 * both alike. viaMutex_ guards that list only, not the pointers to the collections. Padstacks in
 * the list are shared, so taking one out leaves its record in the Padstacks collection.
 */
#include "router/designfile/records/PartLibrary.h"

#include <algorithm>

namespace marrowick::designfile {

PartLibrary::PartLibrary() : partSwapGroups_(std::make_shared<PartSwapGroups>()) {}

PartLibrary::PartLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages)
    : padstacks_(std::move(padstacks)), packages_(std::move(packages)),
      partSwapGroups_(std::make_shared<PartSwapGroups>()) {}

bool PartLibrary::addViaPadstack(PadstackPtr padstack) {
    if (!padstack) return false;
    std::lock_guard lock(viaMutex_);
    // A list that was never set is created here rather than failing the add.
    if (!viaPadstacks_) viaPadstacks_.emplace();
    // Names are compared with case, unlike Padstacks::find, so "Via" and "VIA" can both be listed.
    // A different padstack with an already listed name is refused.
    for (const PadstackPtr& held : *viaPadstacks_)
        if (held->name() == padstack->name()) return false;
    viaPadstacks_->push_back(std::move(padstack));
    return true;
}

PadstackPtr PartLibrary::mirroredViaPadstack(const PadstackPtr& padstack) const {
    if (!padstack) return nullptr;
    // The board's layer count is preferred; without a layer structure the padstack's own array
    // length stands in.
    const int n = padstacks_ && padstacks_->layerStructure() ? padstacks_->layerCount() : padstack->layerCount();
    const int first = padstack->firstLayer(), last = padstack->lastLayer();
    // A full span is its own mirror image, so the padstack is returned even when it is not in the
    // via list.
    if (first == 0 && last == n - 1) return padstack;
    std::lock_guard lock(viaMutex_);
    if (!viaPadstacks_) return nullptr;
    // Layer i mirrors to n - 1 - i, which also swaps the ends: with 4 layers, span 0 to 1 looks
    // for 2 to 3. Span 1 to 2 mirrors onto itself, so the first listed padstack with that span is
    // returned, which need not be the one passed in.
    for (const PadstackPtr& candidate : *viaPadstacks_)
        if (candidate->firstLayer() == n - 1 - last && candidate->lastLayer() == n - 1 - first) return candidate;
    return nullptr;
}

PadstackPtr PartLibrary::viaPadstack(int i) const {
    std::lock_guard lock(viaMutex_);
    if (!viaPadstacks_ || i < 0 || i >= static_cast<int>(viaPadstacks_->size())) return nullptr;
    return (*viaPadstacks_)[static_cast<std::size_t>(i)];
}

PadstackPtr PartLibrary::findViaPadstack(std::string_view name) const {
    std::lock_guard lock(viaMutex_);
    if (!viaPadstacks_) return nullptr;
    for (const PadstackPtr& padstack : *viaPadstacks_)
        if (padstack->name() == name) return padstack;
    return nullptr;
}

std::vector<PadstackPtr> PartLibrary::viaPadstackArray() const {
    std::lock_guard lock(viaMutex_);
    return viaPadstacks_ ? *viaPadstacks_ : std::vector<PadstackPtr>{};
}

bool PartLibrary::isPadstackUsed(const Padstack& padstack,
                                 const std::function<bool(const Padstack&)>& boardUses) const {
    // An empty boardUses is skipped, leaving the package pins to decide.
    if (boardUses && boardUses(padstack)) return true;
    if (!packages_) return false;
    // all() returns a copy, so the packages' lock is not held during the walk. Pins refer to
    // padstacks by number, so the padstack must come from the same collection the pins were
    // numbered against.
    for (const PackagePtr& package : packages_->all())
        for (const PackagePin& pin : package->pins())
            if (pin.padstackNumber == padstack.number()) return true;
    return false;
}

bool PartLibrary::removeViaPadstack(const Padstack& padstack) {
    std::lock_guard lock(viaMutex_);
    if (!viaPadstacks_) return false;
    // Matches by object identity, not by name: another padstack with an equal name stays. Erasing
    // keeps the order, and later entries move down one index.
    auto found = std::find_if(viaPadstacks_->begin(), viaPadstacks_->end(),
                              [&](const PadstackPtr& held) { return held.get() == &padstack; });
    if (found == viaPadstacks_->end()) return false;
    viaPadstacks_->erase(found);
    return true;
}

void PartLibrary::setViaPadstacks(std::vector<PadstackPtr> padstacks) {
    std::lock_guard lock(viaMutex_);
    // No check for duplicate names happens here, unlike addViaPadstack. An empty vector still
    // creates the list: the count is 0 while hasViaPadstackList() is true.
    viaPadstacks_ = std::move(padstacks);
}

int PartLibrary::viaPadstackCount() const {
    std::lock_guard lock(viaMutex_);
    return viaPadstacks_ ? static_cast<int>(viaPadstacks_->size()) : 0;
}

bool PartLibrary::hasViaPadstackList() const {
    std::lock_guard lock(viaMutex_);
    return viaPadstacks_.has_value();
}

} // namespace marrowick::designfile
