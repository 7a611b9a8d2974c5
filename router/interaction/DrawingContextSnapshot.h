#pragma once

#include "router/board/output/Locale.h"

#include <memory>

namespace marrowick::board {
class DrawingContext;
class LayerStructure;
} // namespace marrowick::board

namespace marrowick::interaction {

class SnapshotInput;
class SnapshotOutput;

// The section of a board snapshot that holds the drawing context: the
// colours per layer and item kind and the further colours, the visibility
// factors of the object kinds and of the layers, the view (design box,
// panel size, rotation, mirroring) and the current layer.
class DrawingContextSnapshot {
public:
    static void write(const board::DrawingContext& context, SnapshotOutput& out);
    // A context for the board's layers; the layer count must match.
    static std::shared_ptr<board::DrawingContext> read(SnapshotInput& in, const board::LayerStructure& layers,
                                                       board::Locale locale);
};

} // namespace marrowick::interaction
