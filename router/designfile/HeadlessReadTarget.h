#pragma once

#include "router/board/RoutingJobSettings.h"
#include "router/designfile/ReadTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

// A read target without a board controller, for tools and tests: it keeps
// what the reader asked it to create. The routing-job settings are made
// from the board box and layers when the board is created, as the
// controller's settings are.
class HeadlessReadTarget final : public ReadTarget {
public:
    struct Keepout {
        KeepoutKind kind;
        geometry::AreaPtr area;
        int layer;
        int clearanceClass;
        std::optional<std::string> name;
        ItemLockLevel lock;
    };
    struct CopperArea {
        geometry::AreaPtr area;
        int layer;
        std::vector<std::int32_t> nets;
        int clearanceClass;
        ItemLockLevel lock;
        bool obstacle;
    };

    bool hasBoard() const override { return board_.has_value(); }
    bool createBoard(BoardCreation creation) override;
    int createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                      std::optional<std::string> name, ItemLockLevel lock) override;
    int createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets, int clearanceClass,
                         ItemLockLevel lock, bool obstacle) override;
    void setLockLevel(int handle, ItemLockLevel lock) override;
    void setPlacementFlag(bool flag) override { placementFlag_ = flag; }
    void setManualTraceHalfWidths() override { ++manualWidthCalls_; }
    board::RoutingJobSettings* routingJobSettings() override {
        return routingJobSettings_ ? &*routingJobSettings_ : nullptr;
    }
    void setRoutingJobSettings(const board::RoutingJobSettings& settings) override { routingJobSettings_ = settings; }

    // The board as created; none before.
    const std::optional<BoardCreation>& board() const { return board_; }
    int boardCreations() const { return boardCreations_; }
    const std::vector<Keepout>& keepouts() const { return keepouts_; }
    const std::vector<CopperArea>& copperAreas() const { return copperAreas_; }
    bool placementFlag() const { return placementFlag_; }
    int manualWidthCalls() const { return manualWidthCalls_; }

private:
    std::optional<BoardCreation> board_;
    int boardCreations_ = 0;
    // Handles are positions in one sequence over both kinds of items.
    std::vector<std::pair<bool, std::size_t>> handles_;
    std::vector<Keepout> keepouts_;
    std::vector<CopperArea> copperAreas_;
    bool placementFlag_ = false;
    int manualWidthCalls_ = 0;
    std::optional<board::RoutingJobSettings> routingJobSettings_;
};

} // namespace marrowick::designfile
