/*
 * Declares a read target that stores requests instead of carrying them out: they go in through the
 * overridden methods and come out through the const accessors, each list in the order of arrival.
 * Records are only ever appended, so a handle, which leads to a kind and an index in that kind's
 * list, stays good for the life of the object. Steps that would need a real board, such as
 * normalizing the traces, are merely counted or flagged, so that a caller can see that they were
 * asked for.
 */
#pragma once

#include "router/board/RoutingJobSettings.h"
#include "router/designfile/ReadTarget.h"
#include "router/designfile/records/PartSwapGroups.h"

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
    // The members stand in the order of the braced lists in createKeepout; a new member or another
    // order must be matched there. The same holds for the other records below.
    struct Keepout {
        KeepoutKind kind;
        geometry::AreaPtr area;
        int layer;
        int clearanceClass;
        // May be absent, unlike the name of a component keepout, which is a plain string.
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
        // Left out when the record is made, so it starts false; markPlane sets it through the
        // handle, and nothing sets it back.
        bool plane = false;
    };
    struct Pin {
        // The number that addComponent returned, counted from 1: the pin's component stands at
        // componentNo - 1 in components().
        int componentNo;
        int pinIndex;
        std::vector<std::int32_t> nets;
        int clearanceClass;
        ItemLockLevel lock;
    };
    struct ComponentKeepout {
        KeepoutKind kind;
        geometry::AreaPtr area;
        int layer;
        // Stored beside the area so that whoever reads the record can work out where the keepout
        // lies.
        ComponentPlace place;
        int clearanceClass;
        std::string name;
        ItemLockLevel lock;
    };
    struct ComponentOutline {
        geometry::AreaPtr area;
        ComponentPlace place;
        ItemLockLevel lock;
    };
    struct Component {
        ComponentCreation creation;
        // Null until setComponentSwapGroup names a group for this component.
        PartSwapGroupPtr swapGroup;
    };
    struct Trace {
        geometry::LineChainPtr polyline;
        int layer;
        int halfWidth;
        std::vector<std::int32_t> nets;
        int clearanceClass;
        ItemLockLevel lock;
        // assignNetFromContacts was asked for it.
        bool netFromContacts = false;
    };
    struct Via {
        PadstackPtr padstack;
        geometry::IntegerPoint centre;
        std::vector<std::int32_t> nets;
        int clearanceClass;
        ItemLockLevel lock;
        bool attachAllowed;
    };

    bool hasBoard() const override { return board_.has_value(); }
    // Drops the board alone. Recorded items, their handles and the routing-job settings remain,
    // and calls that need a board return 0 until createBoard runs again.
    void discardBoard() override { board_.reset(); }
    bool createBoard(BoardCreation creation) override;
    int createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                      std::optional<std::string> name, ItemLockLevel lock) override;
    int createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets, int clearanceClass,
                         ItemLockLevel lock, bool obstacle) override;
    // Accepts a handle of any item kind, but not a component number: both count from 1, so a
    // mix-up would change some other item without notice.
    void setLockLevel(int handle, ItemLockLevel lock) override;
    void markPlane(int handle) override;
    void installLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages,
                        std::optional<std::vector<PadstackPtr>> viaPadstacks) override;
    // Copies the description and returns the component number that createPin and
    // setComponentSwapGroup expect, or 0 without a board.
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
    // The traces stay as they were created; only the number of calls can be checked afterwards.
    void normalizeTraces() override { ++normalizeCalls_; }
    void setPlacementFlag(bool flag) override { placementFlag_ = flag; }
    void setManualTraceHalfWidths() override { ++manualWidthCalls_; }
    // Null until a board was created or settings were set. The pointer leads into this object, so
    // it must not outlive it, and changes made through it take effect directly. A later
    // createBoard puts new settings in the same place.
    board::RoutingJobSettings* routingJobSettings() override {
        return routingJobSettings_ ? &*routingJobSettings_ : nullptr;
    }
    // Works without a board too, and replaces the settings that createBoard made.
    void setRoutingJobSettings(const board::RoutingJobSettings& settings) override { routingJobSettings_ = settings; }

    // The board as created; none before.
    const std::optional<BoardCreation>& board() const { return board_; }
    // Stays at 1 after a single board and rises to 2 when a second one is created; discardBoard
    // does not lower it.
    int boardCreations() const { return boardCreations_; }
    const std::vector<Keepout>& keepouts() const { return keepouts_; }
    const std::vector<CopperArea>& copperAreas() const { return copperAreas_; }
    bool placementFlag() const { return placementFlag_; }
    int manualWidthCalls() const { return manualWidthCalls_; }
    // Null until the library was installed.
    const std::shared_ptr<Padstacks>& padstacks() const { return padstacks_; }
    const std::shared_ptr<Packages>& packages() const { return packages_; }
    // No value means that no list was given, which a caller can tell apart from a list without
    // entries.
    const std::optional<std::vector<PadstackPtr>>& viaPadstacks() const { return viaPadstacks_; }
    // Component k at index k - 1.
    const std::vector<Component>& components() const { return components_; }
    const std::vector<Pin>& pins() const { return pins_; }
    const std::vector<ComponentKeepout>& componentKeepouts() const { return componentKeepouts_; }
    const std::vector<ComponentOutline>& componentOutlines() const { return componentOutlines_; }
    const PartSwapGroups& partSwapGroups() const { return partSwapGroups_; }
    const std::vector<Trace>& traces() const { return traces_; }
    const std::vector<Via>& vias() const { return vias_; }
    int normalizeCalls() const { return normalizeCalls_; }

private:
    std::optional<BoardCreation> board_;
    int boardCreations_ = 0;
    // Tells which of the item lists an entry of handles_ refers to. A new kind needs its own list
    // and a case in setLockLevel.
    enum class Kind { KEEPOUT, COPPER, PIN, COMPONENT_KEEPOUT, COMPONENT_OUTLINE, TRACE, VIA };
    // To be called after the record was appended, with the record's index; returns the new size of
    // handles_, so the first handle is 1.
    int newHandle(Kind kind, std::size_t index);
    // Handles are positions in one sequence over every kind of item.
    std::vector<std::pair<Kind, std::size_t>> handles_;
    // Entries must not be removed or reordered in this list or the other item lists, since
    // handles_ refers to them by index.
    std::vector<Keepout> keepouts_;
    std::vector<CopperArea> copperAreas_;
    bool placementFlag_ = false;
    int manualWidthCalls_ = 0;
    // Held apart from board_: it can have a value while there is no board.
    std::optional<board::RoutingJobSettings> routingJobSettings_;
    std::shared_ptr<Padstacks> padstacks_;
    std::shared_ptr<Packages> packages_;
    std::optional<std::vector<PadstackPtr>> viaPadstacks_;
    // Not reached through handles_; the component number gives the position.
    std::vector<Component> components_;
    std::vector<Pin> pins_;
    std::vector<ComponentKeepout> componentKeepouts_;
    std::vector<ComponentOutline> componentOutlines_;
    PartSwapGroups partSwapGroups_;
    std::vector<Trace> traces_;
    std::vector<Via> vias_;
    int normalizeCalls_ = 0;
};

} // namespace marrowick::designfile
