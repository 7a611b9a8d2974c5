/*
 * Keeps the ordered list of net classes and finds them by position, name, number or equal rules.
 * The operations share one mutex, and each way of adding a class ends in appendLocked, which
 * numbers it. Position and number part once a class is removed: later positions move down, numbers
 * stay. The mutex guards the list and the counter, not the classes, whose setters work without it
 * on the same objects the lookups return.
 */
#include "router/board/NetClassTable.h"

#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace marrowick::board {

namespace {
const MessageSet kNetClassTableTexts("NetClassTable", {{"newClass", "class"}}, {{"newClass", "Klasse"}});

// The via policy is compared by address, so an equal policy in another object does not match, and
// null matches only a class without one.
bool matches(const NetClass& c, std::int32_t clearanceClass, const ViaPolicy* viaPolicy) {
    return c.clearanceClass() == clearanceClass && c.viaPolicy().get() == viaPolicy;
}
} // namespace

// The caller must hold the mutex, which is not recursive; for the same reason the create() given
// to firstOrCreate must not call back into the table. The counter does not go down on removal:
// after classes 1, 2, 3 and the removal of 3, the next one gets 4.
NetClassPtr NetClassTable::appendLocked(NetClassPtr netClass) {
    netClass->number_ = ++lastNumber_;
    classes_.push_back(netClass);
    return netClass;
}

NetClassPtr NetClassTable::appendNew(const Locale& locale, std::shared_ptr<const ClearanceTable> clearanceTable,
                                     LayerStructurePtr layers) {
    const std::string base = kNetClassTableTexts.text(locale, "newClass");
    std::lock_guard lock(mutex_);
    std::string name;
    // Searching and appending under one lock keeps two simultaneous calls from choosing the same
    // name. Counting from 1 fills gaps: with class1 and class3 present, the new class is class2.
    for (long k = 1;; ++k) {
        name = base + std::to_string(k);
        bool taken = std::any_of(classes_.begin(), classes_.end(), [&](const NetClassPtr& c) { return c->name() == name; });
        if (!taken) break;
    }
    return appendLocked(std::make_shared<NetClass>(std::move(name), std::move(layers), std::move(clearanceTable)));
}

NetClassPtr NetClassTable::add(std::string name, LayerStructurePtr layers,
                               std::shared_ptr<const ClearanceTable> clearanceTable) {
    // Built before locking, so other threads do not wait for the construction. The name is not
    // checked against the list; of equal names, findByName returns the earliest.
    auto netClass = std::make_shared<NetClass>(std::move(name), std::move(layers), std::move(clearanceTable));
    std::lock_guard lock(mutex_);
    return appendLocked(std::move(netClass));
}

int NetClassTable::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(classes_.size());
}

NetClassPtr NetClassTable::findMatching(std::int32_t halfWidth, std::int32_t clearanceClass,
                                        const ViaPolicy* viaPolicy) const {
    std::lock_guard lock(mutex_);
    for (const NetClassPtr& c : classes_) {
        if (!matches(*c, clearanceClass, viaPolicy)) continue;
        bool same = true;
        // A class without layers passes this loop untouched and so matches any half width.
        for (int layer = 0; layer < c->layerCount() && same; ++layer) same = c->halfWidth(layer) == halfWidth;
        if (same) return c;
    }
    return nullptr;
}

NetClassPtr NetClassTable::findMatchingPerLayer(std::span<const std::int32_t> halfWidths,
                                                std::int32_t clearanceClass, const ViaPolicy* viaPolicy) const {
    std::lock_guard lock(mutex_);
    for (const NetClassPtr& c : classes_) {
        // Tested before the other criteria, so the first class with another layer count ends the
        // whole search, even if its clearance class would not have matched.
        if (static_cast<std::size_t>(c->layerCount()) != halfWidths.size()) {
            geometry::Diagnostics::line("NetClassTable.findMatchingPerLayer: " + std::to_string(halfWidths.size()) +
                                        " half widths for " + std::to_string(c->layerCount()) + " layers");
            return nullptr;
        }
        if (!matches(*c, clearanceClass, viaPolicy)) continue;
        bool same = true;
        for (int layer = 0; layer < c->layerCount() && same; ++layer)
            same = c->halfWidth(layer) == halfWidths[static_cast<std::size_t>(layer)];
        if (same) return c;
    }
    return nullptr;
}

NetClassPtr NetClassTable::get(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || static_cast<std::size_t>(index) >= classes_.size())
        throw std::out_of_range("NetClassTable::get: no net class " + std::to_string(index));
    return classes_[static_cast<std::size_t>(index)];
}

NetClassPtr NetClassTable::findByName(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const NetClassPtr& c : classes_)
        if (c->name() == name) return c;
    return nullptr;
}

NetClassPtr NetClassTable::findByNumber(int number) const {
    std::lock_guard lock(mutex_);
    for (const NetClassPtr& c : classes_)
        if (c->number() == number) return c;
    return nullptr;
}

bool NetClassTable::remove(const NetClass& netClass) {
    std::lock_guard lock(mutex_);
    // Found by address, so another class of the same name stays. Removing index 0 makes the next
    // class the default. Nets still holding the class keep it alive; otherwise erase destroys it,
    // and the caller's reference must not be used afterwards.
    auto it = std::find_if(classes_.begin(), classes_.end(), [&](const NetClassPtr& c) { return c.get() == &netClass; });
    if (it == classes_.end()) return false;
    classes_.erase(it);
    return true;
}

std::vector<NetClassPtr> NetClassTable::classes() const {
    std::lock_guard lock(mutex_);
    return classes_;
}

} // namespace marrowick::board
