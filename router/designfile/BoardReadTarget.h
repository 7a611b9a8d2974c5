#pragma once

#include "router/board/RoutingJobSettings.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/ReadTarget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace marrowick::designfile {

// A read target that builds a real router board, without a board controller:
// for tools and tests, and for whoever needs a board from a design file
// without the windows. It holds the routing-job settings and the manual trace
// widths that the controller's interactive settings hold in the program.
class BoardReadTarget final : public ReadTarget {
public:
    bool hasBoard() const override { return board_ != nullptr; }
    void discardBoard() override;
    bool createBoard(BoardCreation creation) override;
    int createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                      std::optional<std::string> name, ItemLockLevel lock) override;
    int createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets, int clearanceClass,
                         ItemLockLevel lock, bool obstacle) override;
    void setLockLevel(int handle, ItemLockLevel lock) override;
    void markPlane(int handle) override;
    void installLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages,
                        std::optional<std::vector<PadstackPtr>> viaPadstacks) override;
    int addComponent(const ComponentCreation& component) override;
    int createPin(int componentNo, int pinIndex, std::vector<std::int32_t> nets, int clearanceClass,
                  ItemLockLevel lock) override;
    int createComponentKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, const ComponentPlace& place,
                               int clearanceClass, std::string name, ItemLockLevel lock) override;
    int createComponentOutline(geometry::AreaPtr area, const ComponentPlace& place, ItemLockLevel lock) override;
    PartSwapGroupPtr addPartSwapGroup(std::string name, std::vector<OrderedIntEntry> pins) override;
    void setComponentSwapGroup(int componentNo, PartSwapGroupPtr group) override;
    void addViaPadstack(PadstackPtr padstack) override;
    int createTrace(geometry::LineChainPtr polyline, int layer, int halfWidth, std::vector<std::int32_t> nets,
                    int clearanceClass, ItemLockLevel lock) override;
    int createVia(PadstackPtr padstack, geometry::IntegerPoint centre, std::vector<std::int32_t> nets,
                  int clearanceClass, ItemLockLevel lock, bool attachAllowed) override;
    void assignNetFromContacts(int traceHandle) override;
    void normalizeTraces() override;
    void setPlacementFlag(bool flag) override;
    void setManualTraceHalfWidths() override;
    board::RoutingJobSettings* routingJobSettings() override {
        return routingJobSettings_ ? &*routingJobSettings_ : nullptr;
    }
    void setRoutingJobSettings(const board::RoutingJobSettings& settings) override;

    // Null before the board was created.
    board::RouterBoard* board() const { return board_.get(); }
    const std::shared_ptr<board::RouterBoard>& sharedBoard() const { return board_; }
    // Per board layer, the half width that manual routing starts with.
    const std::vector<std::int32_t>& manualTraceHalfWidths() const { return manualHalfWidths_; }

    static board::LockLevel toLockLevel(ItemLockLevel lock);

private:
    int keep(board::BoardItemPtr item);
    // Regroups the search trees when items came in since the last query
    // phase of the read.
    void regroupTrees();
    int createKeepoutItem(KeepoutKind kind, geometry::AreaPtr area, int layer, const ComponentPlace& place,
                          int clearanceClass, std::string name, ItemLockLevel lock);

    std::shared_ptr<board::RouterBoard> board_;
    // The components made through this target, changeable until the read
    // ends (their swap groups come after them), by number - 1.
    std::vector<std::shared_ptr<board::Component>> components_;
    std::optional<board::RoutingJobSettings> routingJobSettings_;
    std::vector<std::int32_t> manualHalfWidths_;
    // The items made through this target, by handle - 1.
    std::vector<board::BoardItemPtr> handles_;
    bool treesLoaded_ = false;
};

} // namespace marrowick::designfile
