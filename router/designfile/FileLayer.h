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
//
// A shape read before any structure scope declared the layers (a library or
// wiring scope first in the file) keeps its layer name unresolved; the
// board build looks it up in the board's layers (FileLayerStructure::boardLayerOf).
struct FileLayer {
    static constexpr int FIXED = -1;
    static constexpr int UNRESOLVED = -2;

    std::string name;
    // Further names of the layer (nets of a power layer).
    std::vector<std::string> names;
    // Position in the board's layer order; FIXED for the two fixed layers,
    // UNRESOLVED for a name read before the layers were known.
    int index = FIXED;
    bool isSignal = true;

    static const std::shared_ptr<const FileLayer>& allLayers();
    static const std::shared_ptr<const FileLayer>& signalLayers();
    static std::shared_ptr<const FileLayer> unresolved(std::string name);

    bool isAllLayers() const { return index == FIXED && !isSignal; }
    bool isSignalLayers() const { return index == FIXED && isSignal; }
    bool isUnresolved() const { return index == UNRESOLVED; }

    // One layer entry of the structure scope: the name, the type, and the
    // layer's own rule scope when hasOwnRules is set. A layer index beyond
    // the board's layers ends the entry after the name.
    void write(bool hasOwnRules, int layerIndex, WriteContext& context) const;
};

using FileLayerPtr = std::shared_ptr<const FileLayer>;

} // namespace marrowick::designfile
