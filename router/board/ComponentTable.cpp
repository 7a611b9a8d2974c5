/*
 * Keeps the components of a board in two places: list_ finds them by number and store_ records
 * them for undo. Component n sits at index n - 1; add sets this up and get relies on it. The
 * methods that change a component reach it through live, which saves it first. undo and redo act
 * on the store and then bring the list into line through rebuildList, which reports every
 * component it puts back to the observer.
 */
#include "router/board/ComponentTable.h"

#include "router/board/ComponentTexts.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>

namespace marrowick::board {

// The name ends in the number the component is about to get, so the first one in an empty table
// ends in 1. The same package serves for front and back.
std::shared_ptr<Component> ComponentTable::add(std::optional<geometry::IntegerPoint> location, double rotation,
                                               bool onFront, designfile::PackagePtr package) {
    std::string name = componentTexts().text(Locale::english(), "name_prefix") + std::to_string(count() + 1);
    return add(std::move(name), location, rotation, onFront, package, package, false);
}

std::shared_ptr<Component> ComponentTable::add(std::string name, std::optional<geometry::IntegerPoint> location,
                                               double rotation, bool onFront, designfile::PackagePtr packageFront,
                                               designfile::PackagePtr packageBack, bool positionFixed) {
    // count() is read before the component joins the list, which makes its number one more than
    // its index.
    auto component = std::make_shared<Component>(std::move(name), location, rotation, onFront,
                                                 std::move(packageFront), std::move(packageBack), count() + 1,
                                                 positionFixed);
    list_.push_back(component);
    store_.insert(component);
    return component;
}

// Numbers start at 1, so the 0 of an item without a component gives a warning and null. A
// component whose own number differs from its place is reported but still returned.
ComponentPtr ComponentTable::get(int no) const {
    if (no < 1 || no > count()) {
        geometry::Diagnostics::line(Messages::join(
            {"Components: no component number ", std::to_string(no), " among ", std::to_string(count())}));
        return nullptr;
    }
    const std::shared_ptr<Component>& component = list_[static_cast<std::size_t>(no - 1)];
    if (component->no() != no)
        geometry::Diagnostics::line(Messages::join({"Components: the component at place ", std::to_string(no),
                                                    " has number ", std::to_string(component->no())}));
    return component;
}

// add does not test names for duplicates; among equal names the one first in the list is found.
ComponentPtr ComponentTable::get(std::string_view name) const {
    for (const auto& component : list_)
        if (component->name() == name) return component;
    return nullptr;
}

std::vector<ComponentPtr> ComponentTable::placedComponents() const {
    std::vector<ComponentPtr> result;
    for (const auto& component : list_)
        if (component->isPlaced()) result.push_back(component);
    return result;
}

std::shared_ptr<Component> ComponentTable::live(int no) {
    if (!get(no)) return nullptr;
    std::shared_ptr<Component> component = list_[static_cast<std::size_t>(no - 1)];
    // Has to happen before the caller changes the component, since undo can bring back only a
    // state that was saved.
    store_.saveForChange(*component);
    return component;
}

void ComponentTable::changeSide(int no, geometry::IntegerPoint pole) {
    if (auto component = live(no)) component->changeSide(pole);
}

void ComponentTable::moveBy(int no, geometry::IntegerVector vector) {
    if (auto component = live(no)) component->moveBy(vector);
}

void ComponentTable::rotate(int no, double angle, geometry::IntegerPoint pole) {
    // On the back, mirroring before or after the rotation decides which way an angle turns the
    // part, so the table's setting goes along.
    if (auto component = live(no)) component->rotate(angle, pole, mirrorAfterRotation_);
}

void ComponentTable::turn90Degree(int no, int n, geometry::IntegerPoint pole) {
    if (auto component = live(no)) component->turn90Degree(n, pole);
}

bool ComponentTable::undo(const Observer& observer) {
    // When the store has nothing to take back, the list stays as it is and the observer is not
    // called.
    if (!store_.undo(nullptr, nullptr)) return false;
    rebuildList(observer);
    return true;
}

bool ComponentTable::redo(const Observer& observer) {
    if (!store_.redo(nullptr, nullptr)) return false;
    rebuildList(observer);
    return true;
}

void ComponentTable::rebuildList(const Observer& observer) {
    // Components are numbered in the order they were added, so the ones an
    // undo takes back are the last ones, and a redo brings them back there.
    std::vector<std::shared_ptr<Component>> visible;
    std::size_t highest = 0;
    auto cursor = store_.startRead();
    while (std::shared_ptr<Component> component = store_.readNext(cursor)) {
        if (component->no() < 1) {
            geometry::Diagnostics::line(Messages::join(
                {"Components: the undo store holds component number ", std::to_string(component->no())}));
            continue;
        }
        highest = std::max(highest, static_cast<std::size_t>(component->no()));
        visible.push_back(std::move(component));
    }
    // If the list holds 5 components and an undo takes back number 5, the highest is 4 and the
    // list shrinks to 4. With no component left it becomes empty.
    if (highest < list_.size()) list_.resize(highest);
    for (std::shared_ptr<Component>& component : visible) {
        const auto index = static_cast<std::size_t>(component->no() - 1);
        // The redo case: with 4 places and component 5 returning, index 4 lies past the end and
        // the list grows to 5.
        if (index >= list_.size()) list_.resize(index + 1);
        // The entry is replaced even when the number was there before, so a pointer fetched before
        // the undo may no longer be the listed one; look it up again by number.
        list_[index] = component;
        // Called while the list is still being filled, so an observer should use the component it
        // is given and not look up others.
        if (observer) observer(component);
    }
}

} // namespace marrowick::board
