#pragma once

#include "router/board/BoardItem.h"
#include "router/board/ItemOutputStream.h"

namespace marrowick::board {

// The fields that traces, pins and vias write first to a snapshot: id, nets,
// clearance class, component number and lock level.
inline void writeCommonItemFields(ItemOutputStream& stream, const BoardItem& item) {
    stream.writeInt(item.getId());
    stream.writeInts(item.nets());
    stream.writeInt(item.getClearanceClass());
    stream.writeInt(item.getComponentNo());
    stream.writeInt(ordinal(item.getLockLevel()));
}

} // namespace marrowick::board
