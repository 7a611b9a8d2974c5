/*
 * Moves floating copies along with the mouse and turns them into board items at each click. moveTo
 * shifts the copies by the step between two rounded positions. insertCopies then works in stages
 * under one write lock: shifted padstacks and packages, a trial on a throwaway undo level, the
 * real insertion, and the renumbering of the floating copies. The copies' component numbers and
 * componentStarts_ carry over from click to click, so a click builds on what the one before it
 * left.
 */
#include "router/interaction/CopyItemsState.h"

#include "router/board/ClearanceBreach.h"
#include "router/board/DrilledItem.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/output/DrawingContext.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardUndo.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/InteractiveSettings.h"

namespace marrowick::interaction {

StatePtr CopyItemsState::start(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr returnState,
                               BoardController& controller, ActionLogFile* actionLog) {
    // With the board tested here, the constructor can lock it without a test of its own.
    if (items.empty() || controller.getBoard() == nullptr) return nullptr;
    controller.discardRatsNest();
    return std::shared_ptr<CopyItemsState>(
        new CopyItemsState(point, items, std::move(returnState), controller, actionLog));
}

CopyItemsState::CopyItemsState(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr returnState,
                               BoardController& controller, ActionLogFile* actionLog)
    : InteractionState(std::move(returnState), controller, actionLog), startPosition_(point.round()),
      currentPosition_(point.round()), layer_(controller.getSettings()->getCurrentLayer()),
      previousPosition_(point.round()) {
    {
        const auto lock = controller.getBoard()->readLock();
        for (const board::BoardItemPtr& item : items) {
            // Items of other kinds are passed over without a message, so copies_ may be shorter
            // than the selection or even empty, in which case insertCopies returns at once.
            if (!item->isDrilledItem() && !item->isKeepoutFamily()) continue;
            board::BoardItemPtr copy = item->copy(0);
            // A pin's centre comes from its component, which the floating
            // copy leaves behind: it keeps a centre of its own.
            if (item->isDrilledItem())
                static_cast<board::DrilledItem&>(*copy).setCentre(static_cast<const board::DrilledItem&>(*item).getCentre());
            copies_.push_back(std::move(copy));
        }
        // Runs parallel to copies_: insertCopies reads both with the same index, so the two must
        // keep the same length and order.
        componentStarts_.assign(copies_.size(), startPosition_);
    }
    if (actionLog != nullptr) actionLog->writeKeywordPoint(LoggedAction::COPY_START, point);
}

// Works with rounded positions throughout, so the whole-number steps add up to the full path and
// no rounding error builds up. From (10, 10), a move to (14.6, 10.2) rounds to (15, 10) and shifts
// the copies by (5, 0); a further move to (17.2, 10) shifts them by (2, 0), together the 7 from
// start to end.
void CopyItemsState::moveTo(const geometry::RealPoint& point) {
    currentPosition_ = point.round();
    // A mouse move within the same whole-number position needs neither the write lock nor a
    // repaint.
    if (currentPosition_ == previousPosition_) return;
    const geometry::IntegerVector v = currentPosition_.difference(previousPosition_);
    {
        const auto lock = controller().getBoard()->writeLock();
        for (const board::BoardItemPtr& copy : copies_) copy->moveBy(v);
    }
    previousPosition_ = currentPosition_;
    controller().repaint();
}

// Only notes the layer; the floating copies keep their padstacks until the next insertCopies,
// which does the shifting and clears layerChanged_.
bool CopyItemsState::changeLayer(int layer) {
    if (actionLog() != nullptr) actionLog()->writeKeywordInt(LoggedAction::CHANGE_LAYER, layer);
    layer_ = layer;
    layerChanged_ = true;
    controller().setCurrentLayer(layer);
    return true;
}

// The map must serve one target layer only, since its key is the old padstack without the layer;
// insertCopies makes a new one for each click. Vias and pins that share a padstack thus share one
// shifted library entry.
designfile::PadstackPtr CopyItemsState::shiftPadstack(PadstackMap& map, board::RouterBoard& board,
                                                      const designfile::PadstackPtr& padstack, int layer) {
    if (!padstack || padstack->firstLayer() == layer) return padstack;
    if (const auto known = map.find(padstack.get()); known != map.end()) return known->second;
    const int n = board.layerCount();
    const int d = padstack->firstLayer() - layer;
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(n));
    // Layer i takes the old shape of layer i + d, and shapes pushed beyond the board's layers are
    // dropped. With 4 layers, a first layer of 0 and a target of 2, d is -2: layers 2 and 3 get
    // the old shapes of 0 and 1, layers 0 and 1 stay empty, and old shapes of 2 and 3 are lost.
    for (int i = 0; i < n; ++i)
        if (i + d >= 0 && i + d < n) shapes[static_cast<std::size_t>(i)] = padstack->shape(i + d);
    designfile::PadstackPtr shifted = board.library().padstacks()->add(std::move(shapes));
    map.emplace(padstack.get(), shifted);
    return shifted;
}

void CopyItemsState::insertCopies() {
    if (copies_.empty()) return;
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    bool all = true;
    {
        const auto lock = board.writeLock();
        PadstackMap padstacks;
        // Changes the floating vias themselves, so they stay on the new layer for later clicks as
        // well.
        if (layerChanged_) {
            for (const board::BoardItemPtr& copy : copies_) {
                if (!copy->isVia()) continue;
                auto& via = static_cast<board::Via&>(*copy);
                via.setPadstack(shiftPadstack(padstacks, board, via.getPadstack(), layer_));
            }
        }
        // The package of each copied component (shifted to the layer when it
        // changed); none for a component missing from the table.
        std::map<int, designfile::PackagePtr> packages;
        // The pins of one component share its number, so its package is worked out once. Numbers
        // below 1 mean that the item belongs to no component.
        for (const board::BoardItemPtr& copy : copies_) {
            const int no = copy->getComponentNo();
            if (no < 1 || packages.contains(no)) continue;
            const board::ComponentPtr old = no <= board.components().count() ? board.components().get(no) : nullptr;
            if (!old || !old->getLocation()) {
                geometry::Diagnostics::line("Copy: component " + std::to_string(no) + " is not in the table");
                // The null entry makes freshCopy return nothing for this component's items, which
                // then count as not inserted, and it keeps the message from being repeated for
                // each pin.
                packages.emplace(no, nullptr);
                continue;
            }
            designfile::PackagePtr package = old->getPackage();
            if (layerChanged_ && package) {
                std::vector<designfile::PackagePin> pins;
                // Builds a further package that differs only in its padstack numbers, so the
                // component copied from keeps its own package unchanged.
                for (const designfile::PackagePin& pin : package->pins()) {
                    const designfile::PadstackPtr padstack = board.library().padstacks()->get(pin.padstackNumber);
                    if (!padstack) {
                        geometry::Diagnostics::line("Copy: padstack " + std::to_string(pin.padstackNumber) +
                                                    " of pin " + pin.name + " is not in the library");
                        return;
                    }
                    const designfile::PadstackPtr shifted = shiftPadstack(padstacks, board, padstack, layer_);
                    pins.emplace_back(pin.name, shifted->number(), pin.relativePosition, pin.rotation);
                }
                package = board.library().packages()->add(std::move(pins));
            }
            packages.emplace(no, std::move(package));
        }
        // The copy to insert, with a new component for a copied component
        // item (made on first use; creating none gives no copy).
        const auto freshCopy = [&](std::size_t index, std::map<int, int>& made,
                                   bool createComponents) -> board::BoardItemPtr {
            const board::BoardItemPtr& copy = copies_[index];
            // The way from where this copy's component was last put down. Started at (100, 100)
            // and clicked at (150, 100), the new component lies (50, 0) from the old one; the
            // start then becomes (150, 100), and a click at (180, 120) places the next one (30,
            // 20) from the new component.
            const geometry::IntegerVector s = currentPosition_.difference(componentStarts_[index]);
            if (copy->getBoard() == nullptr) return nullptr;
            board::BoardItemPtr fresh = copy->copy(0);
            const int oldNo = copy->getComponentNo();
            if (oldNo < 1) return fresh;
            const designfile::PackagePtr& package = packages[oldNo];
            if (!package) return nullptr;
            auto known = made.find(oldNo);
            // The first item of a component creates the new one and the others look it up: eight
            // pins of component 5 all land on the same new component.
            if (known == made.end()) {
                if (!createComponents) return nullptr;
                // A package that is not null shows that the loop above found this component with a
                // location, so neither needs another test.
                const board::ComponentPtr old = board.components().get(oldNo);
                const std::shared_ptr<board::Component> component = board.components().add(
                    old->getLocation()->translateBy(s), old->getRotation(), old->isOnFront(), package);
                known = made.emplace(oldNo, component->no()).first;
            }
            fresh->setComponentNo(known->second);
            return fresh;
        };
        // A pin's pads follow its component, so a copy is checked where it
        // goes, with its new component, on a level that is thrown away: a
        // copy that collides gets no component, and nothing stays behind.
        std::vector<bool> clean(copies_.size(), false);
        {
            board.newSnapshot();
            std::map<int, int> made;
            // The fresh items are checked but not inserted here, so each is measured against the
            // items the board held before the click and not against the other copies.
            for (std::size_t i = 0; i < copies_.size(); ++i) {
                const board::BoardItemPtr fresh = freshCopy(i, made, true);
                clean[i] = fresh && fresh->clearanceViolations().empty();
            }
            undoAndForget(board, nullptr);
        }
        // Starts empty again, because the component numbers given out in the trial went with its
        // undo level.
        std::map<int, int> made;
        // One undo level for the click, taken before its first change.
        bool snapshotTaken = false;
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            if (!clean[i]) {
                // One colliding copy changes the message at the end but does not hold back the
                // others.
                all = false;
                continue;
            }
            // A click where every copy collides takes no snapshot and so leaves no empty undo
            // level behind.
            if (!snapshotTaken) {
                board.newSnapshot();
                snapshotTaken = true;
            }
            board.insertItem(freshCopy(i, made, true));
        }
        // The floating copies of an inserted component now stand for the new
        // one, which the next click copies from where it was put down.
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            const auto renumbered = made.find(copies_[i]->getComponentNo());
            // A copy that collided keeps its old component and start, so the next click measures
            // its way from there. Items without a component are not in the map and need no new
            // number.
            if (!clean[i] || renumbered == made.end()) continue;
            copies_[i]->setComponentNo(renumbered->second);
            componentStarts_[i] = currentPosition_;
        }
    }
    c.statusBar().setMessage(editingTexts().text(c.getLocale(), all ? "all_inserted" : "some_not_inserted"));
    // The rounded position where the copies went is logged, not the click's point, so
    // processLoggedPoint puts them down at the same place.
    if (actionLog() != nullptr) actionLog()->writePoint(geometry::RealPoint(currentPosition_));
    startPosition_ = currentPosition_;
    // An inserted component already has the shifted package; left set, the flag would add a
    // further package to the library at every click.
    layerChanged_ = false;
    c.repaint();
}

// The click's own point is not used: the copies go in where the last moveTo left them.
StatePtr CopyItemsState::mouseClicked(const geometry::RealPoint&) {
    insertCopies();
    return self();
}

StatePtr CopyItemsState::mouseMoved() {
    InteractionState::mouseMoved();
    moveTo(controller().getMousePosition());
    return self();
}

// One logged point stands for both the move and the click, so a replay needs no logged mouse
// moves.
StatePtr CopyItemsState::processLoggedPoint(const geometry::RealPoint& point) {
    moveTo(point);
    insertCopies();
    return self();
}

void CopyItemsState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (context == nullptr || graphics == nullptr) return;
    for (const board::BoardItemPtr& copy : copies_)
        copy->drawInColour(graphics, context->getHighlightColour(), 1.0, *context);
}

} // namespace marrowick::interaction
