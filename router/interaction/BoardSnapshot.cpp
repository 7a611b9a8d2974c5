/*
 * Writes and reads the contents of the board section, with the design name in front of the board's
 * fields. Both directions keep this order and leave the section's begin and end to the caller. The
 * items pass through an adapter over the snapshot stream, so the serializer itself needs no
 * knowledge of the file format.
 */
#include "router/interaction/BoardSnapshot.h"

#include "router/board/BoardSerializer.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/SnapshotFile.h"
#include "router/interaction/SnapshotItemInput.h"
#include "router/interaction/SnapshotItemOutput.h"

#include <exception>

namespace marrowick::interaction {

bool BoardSnapshot::write(const board::RouterBoard& board, std::string_view designName, SnapshotOutput& out) {
    out.writeText(designName);
    SnapshotItemOutput items(out);
    return board::BoardSerializer::write(board, items);
}

BoardSnapshot::ReadBoard BoardSnapshot::read(SnapshotInput& in, std::shared_ptr<board::BoardObserver> observer,
                                             std::shared_ptr<board::ItemIdSource> idSource,
                                             board::DiagnosticsLevel level) {
    std::string designName = in.readText();
    SnapshotItemInput items(in);
    try {
        return {board::BoardSerializer::read(items, std::move(observer), std::move(idSource), level),
                std::move(designName)};
    } catch (const SnapshotError&) {
        // This error already names its place and passes unchanged. The clause must stand before
        // the general one, which would otherwise report the error a second time through fail().
        throw;
    } catch (const std::exception& e) {
        // What the geometry or the board refused, at the place it was read.
        in.fail(e.what());
    }
}

} // namespace marrowick::interaction
