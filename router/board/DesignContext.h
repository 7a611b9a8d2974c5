#pragma once

#include "router/board/BoardObserver.h"
#include "router/board/DesignSourceInfo.h"
#include "router/board/ItemIdSource.h"
#include "router/board/LengthUnit.h"
#include "router/designfile/records/FileCoordinateMap.h"

#include <memory>
#include <optional>
#include <string_view>

namespace marrowick::board {

// The design-level settings of a board: what the design reader found (or a
// default), the source of item ids, and the observer told about item changes.
class DesignContext {
public:
    DesignContext(std::shared_ptr<BoardObserver> observer, std::shared_ptr<ItemIdSource> idSource,
                  designfile::FileCoordinateMap coordinateMap, std::optional<DesignSourceInfo> sourceInfo,
                  int resolution, LengthUnit unit);

    // The context of a board without a design file: default source
    // information, the identity map, a new id counter, a new observer stub,
    // resolution 1 and the default unit (mil).
    static DesignContext initDefault();

    const designfile::FileCoordinateMap& coordinateMap() const { return coordinateMap_; }
    ItemIdSource& idSource() const { return *idSource_; }
    const std::shared_ptr<ItemIdSource>& idSourcePtr() const { return idSource_; }
    BoardObserver& observer() const { return *observer_; }
    const std::shared_ptr<BoardObserver>& observerPtr() const { return observer_; }
    LengthUnit unit() const { return unit_; }
    // Board units per design unit.
    int resolution() const { return resolution_; }
    const std::optional<DesignSourceInfo>& sourceInfo() const { return sourceInfo_; }

    // Board units per otherUnit.
    double resolutionIn(LengthUnit otherUnit) const;
    // The source information names its first host.
    bool hasSourceName() const;
    // The first host name is KNOWN_SOURCE_NAME (exactly).
    bool isFromKnownSource() const;
    // After the fields were read back from a saved board: observers are not
    // saved, so a fresh inactive stub takes the place of the old one.
    void restoreAfterLoad();

    static constexpr std::string_view KNOWN_SOURCE_NAME = "Corlow";
    // The quote character of the default source information.
    static constexpr std::string_view DEFAULT_SOURCE_TEXT = "\"";

private:
    designfile::FileCoordinateMap coordinateMap_;
    std::shared_ptr<ItemIdSource> idSource_;
    std::shared_ptr<BoardObserver> observer_;
    LengthUnit unit_;
    int resolution_;
    std::optional<DesignSourceInfo> sourceInfo_;
};

} // namespace marrowick::board
