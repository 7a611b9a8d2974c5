#pragma once

#include "router/board/Component.h"
#include "router/geometry/UndoStore.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {

// The board's components, numbered 1, 2, 3 ... in the order of creation and
// never removed: component k sits at index k - 1. Every change goes through
// the table so that its undo store keeps the state before the change; the
// store is keyed by component number, as names may repeat.
class ComponentTable {
public:
    // Called with each component put back into the list by undo, redo and
    // rebuildList; an empty function is the absent observer.
    using Observer = std::function<void(const ComponentPtr&)>;

    ComponentTable() = default;
    ComponentTable(const ComponentTable&) = delete;
    ComponentTable& operator=(const ComponentTable&) = delete;

    // A component named by the table (a fixed prefix and its number), the
    // package on both sides, position not fixed. The new component is handed
    // out changeable once, for the reader to set its library part.
    std::shared_ptr<Component> add(std::optional<geometry::IntegerPoint> location, double rotation, bool onFront,
                     designfile::PackagePtr package);
    // The component gets the number count() + 1.
    std::shared_ptr<Component> add(std::string name, std::optional<geometry::IntegerPoint> location, double rotation,
                     bool onFront, designfile::PackagePtr packageFront, designfile::PackagePtr packageBack,
                     bool positionFixed);

    int count() const { return static_cast<int>(list_.size()); }
    // The component of a number; a number outside 1 .. count() is a caller's
    // error: a warning and null. A component stored at the wrong place warns
    // and is returned all the same.
    ComponentPtr get(int no) const;
    // The first component of that name (exact); null when none.
    ComponentPtr get(std::string_view name) const;
    // The placed components in table order.
    std::vector<ComponentPtr> placedComponents() const;

    // Whether a back-side component is rotated before it is mirrored (the
    // design's placement option).
    bool isMirrorAfterRotation() const { return mirrorAfterRotation_; }
    void setMirrorAfterRotation(bool flag) { mirrorAfterRotation_ = flag; }

    // The changes, each saved for undo first; an invalid number warns and
    // changes nothing.
    void changeSide(int no, geometry::IntegerPoint pole);
    void moveBy(int no, geometry::IntegerVector vector);
    void rotate(int no, double angle, geometry::IntegerPoint pole);
    void turn90Degree(int no, int n, geometry::IntegerPoint pole);

    void newSnapshot() { store_.newSnapshot(); }
    // Back to the previous snapshot (forward again); false when there is
    // nothing to undo (redo). Every component visible afterwards is written
    // back into the list and handed to the observer.
    bool undo(const Observer& observer);
    bool redo(const Observer& observer);
    // The same pass over the visible components without undoing anything.
    void rebuildList(const Observer& observer);

private:
    std::shared_ptr<Component> live(int no);

    geometry::UndoStore<Component> store_;
    std::vector<std::shared_ptr<Component>> list_;
    bool mirrorAfterRotation_ = false;
};

} // namespace marrowick::board
