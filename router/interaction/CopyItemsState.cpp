#include "router/interaction/CopyItemsState.h"

#include "router/board/ClearanceBreach.h"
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
#include "router/interaction/EditingTexts.h"
#include "router/interaction/InteractiveSettings.h"

namespace marrowick::interaction {

StatePtr CopyItemsState::start(const geometry::RealPoint& point, const board::ItemSet& items, StatePtr returnState,
                               BoardController& controller, ActionLogFile* actionLog) {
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
        for (const board::BoardItemPtr& item : items)
            if (item->isDrilledItem() || item->isKeepoutFamily()) copies_.push_back(item->copy(0));
    }
    if (actionLog != nullptr) actionLog->writeKeywordPoint(LoggedAction::COPY_START, point);
}

void CopyItemsState::moveTo(const geometry::RealPoint& point) {
    currentPosition_ = point.round();
    if (currentPosition_ == previousPosition_) return;
    const geometry::IntegerVector v = currentPosition_.difference(previousPosition_);
    {
        const auto lock = controller().getBoard()->writeLock();
        for (const board::BoardItemPtr& copy : copies_) copy->moveBy(v);
    }
    previousPosition_ = currentPosition_;
    controller().repaint();
}

bool CopyItemsState::changeLayer(int layer) {
    if (actionLog() != nullptr) actionLog()->writeKeywordInt(LoggedAction::CHANGE_LAYER, layer);
    layer_ = layer;
    layerChanged_ = true;
    controller().setCurrentLayer(layer);
    return true;
}

designfile::PadstackPtr CopyItemsState::shiftPadstack(PadstackMap& map, board::RouterBoard& board,
                                                      const designfile::PadstackPtr& padstack, int layer) {
    if (!padstack || padstack->firstLayer() == layer) return padstack;
    if (const auto known = map.find(padstack.get()); known != map.end()) return known->second;
    const int n = board.layerCount();
    const int d = padstack->firstLayer() - layer;
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(n));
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
    PadstackMap padstacks;
    bool all = true;
    {
        const auto lock = board.writeLock();
        if (layerChanged_) {
            for (const board::BoardItemPtr& copy : copies_) {
                if (!copy->isVia()) continue;
                auto& via = static_cast<board::Via&>(*copy);
                via.setPadstack(shiftPadstack(padstacks, board, via.getPadstack(), layer_));
            }
        }
        const geometry::IntegerVector s = currentPosition_.difference(startPosition_);
        std::map<int, int> components;
        // One undo level for the click, taken before its first change, so
        // that an undo also takes back the components made for it.
        bool snapshotTaken = false;
        const auto firstChange = [&] {
            if (snapshotTaken) return;
            board.newSnapshot();
            snapshotTaken = true;
        };
        for (const board::BoardItemPtr& copy : copies_) {
            if (copy->getBoard() == nullptr || !copy->clearanceViolations().empty()) {
                all = false;
                continue;
            }
            board::BoardItemPtr fresh = copy->copy(0);
            const int oldNo = copy->getComponentNo();
            if (oldNo > 0) {
                if (const auto known = components.find(oldNo); known != components.end()) {
                    fresh->setComponentNo(known->second);
                } else {
                    const board::ComponentPtr old =
                        oldNo <= board.components().count() ? board.components().get(oldNo) : nullptr;
                    if (!old || !old->getLocation()) {
                        geometry::Diagnostics::line("Copy: component " + std::to_string(oldNo) +
                                                    " is not in the table");
                        all = false;
                        continue;
                    }
                    designfile::PackagePtr package = old->getPackage();
                    if (layerChanged_ && package) {
                        std::vector<designfile::PackagePin> pins;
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
                    firstChange();
                    const std::shared_ptr<board::Component> made = board.components().add(
                        old->getLocation()->translateBy(s), old->getRotation(), old->isOnFront(), package);
                    components.emplace(oldNo, made->no());
                    fresh->setComponentNo(made->no());
                }
            }
            firstChange();
            board.insertItem(fresh);
        }
    }
    c.statusBar().setMessage(editingTexts().text(c.getLocale(), all ? "all_inserted" : "some_not_inserted"));
    if (actionLog() != nullptr) actionLog()->writePoint(geometry::RealPoint(currentPosition_));
    startPosition_ = currentPosition_;
    layerChanged_ = false;
    c.repaint();
}

StatePtr CopyItemsState::mouseClicked(const geometry::RealPoint&) {
    insertCopies();
    return self();
}

StatePtr CopyItemsState::mouseMoved() {
    InteractionState::mouseMoved();
    moveTo(controller().getMousePosition());
    return self();
}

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
