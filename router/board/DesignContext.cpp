/*
 * Sets up a board's design settings and answers questions about its units and source name.
 */
#include "router/board/DesignContext.h"

#include "router/board/ItemIdCounter.h"

namespace marrowick::board {

// A null observer or id source is replaced by a default one, so the accessors that dereference
// these pointers have an object to return.
DesignContext::DesignContext(std::shared_ptr<BoardObserver> observer, std::shared_ptr<ItemIdSource> idSource,
                             designfile::FileCoordinateMap coordinateMap, std::optional<DesignSourceInfo> sourceInfo,
                             int resolution, LengthUnit unit)
    : coordinateMap_(coordinateMap), idSource_(idSource ? std::move(idSource) : std::make_shared<ItemIdCounter>()),
      observer_(observer ? std::move(observer) : std::make_shared<BoardObserverStub>()), unit_(unit),
      resolution_(resolution), sourceInfo_(std::move(sourceInfo)) {}

DesignContext DesignContext::initDefault() {
    DesignSourceInfo info;
    info.sourceText = std::string(DEFAULT_SOURCE_TEXT);
    return DesignContext(std::make_shared<BoardObserverStub>(), std::make_shared<ItemIdCounter>(),
                         designfile::FileCoordinateMap::identity(), std::move(info), 1, LengthUnit::MIL);
}

// The resolution is converted as if it were a length in the other unit: with 10 board units per
// mil, an inch gives 10 * 1000 = 10000 board units.
double DesignContext::resolutionIn(LengthUnit otherUnit) const {
    return convertLength(static_cast<double>(resolution_), otherUnit, unit_);
}

bool DesignContext::hasSourceName() const { return sourceInfo_ && sourceInfo_->sourceName.has_value(); }

bool DesignContext::isFromKnownSource() const {
    return hasSourceName() && *sourceInfo_->sourceName == KNOWN_SOURCE_NAME;
}

// Only the observer is replaced; the id source and the other settings stay as they are.
void DesignContext::restoreAfterLoad() { observer_ = std::make_shared<BoardObserverStub>(); }

} // namespace marrowick::board
