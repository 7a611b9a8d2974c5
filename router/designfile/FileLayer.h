#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

struct WriteContext;

// A layer as the design file names it. Shapes keep a shared pointer to the
// layer they were read on, so that many shapes share one record.
//
// Two fixed layers stand for the layer words that are not names: all layers
// (written as the design keyword) and all signal layers (written as the
// signal keyword). Both have index -1.
struct FileLayer {
    std::string name;
    // Further names of the layer (nets of a power layer).
    std::vector<std::string> names;
    // Position in the board's layer order; -1 for the two fixed layers.
    int index = -1;
    bool isSignal = true;

    static const std::shared_ptr<const FileLayer>& allLayers();
    static const std::shared_ptr<const FileLayer>& signalLayers();

    bool isAllLayers() const { return index < 0 && !isSignal; }
    bool isSignalLayers() const { return index < 0 && isSignal; }

    // One layer entry of the structure scope: the name, the type, and the
    // layer's own rule scope when hasOwnRules is set. A layer index beyond
    // the board's layers ends the entry after the name.
    void write(bool hasOwnRules, int layerIndex, WriteContext& context) const;
};

using FileLayerPtr = std::shared_ptr<const FileLayer>;

} // namespace marrowick::designfile
