/*
 * Builds the ordered layer list from a board and answers lookups by name or index. Searches run
 * through the list from the front, so its order decides which of several equal names is found.
 */
#include "router/designfile/FileLayerStructure.h"

#include "router/board/core/LayerStructure.h"

#include <algorithm>

namespace marrowick::designfile {

// Each record's index equals its place in the list. The further names stay empty, so
// isPowerLayerName finds nothing in a list built here.
FileLayerStructure FileLayerStructure::fromBoard(const board::LayerStructure& layers) {
    std::vector<FileLayerPtr> fileLayers;
    fileLayers.reserve(static_cast<std::size_t>(layers.layerCount()));
    for (int i = 0; i < layers.layerCount(); ++i) {
        const board::BoardLayer& layer = layers.layer(i);
        fileLayers.push_back(std::make_shared<const FileLayer>(FileLayer{layer.name, {}, i, layer.isSignal}));
    }
    return FileLayerStructure(std::move(fileLayers));
}

int FileLayerStructure::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

int FileLayerStructure::boardLayerOf(const FileLayer& layer) const {
    // Unresolved layers must be handled first, or their index -2 would pass the test below and be
    // returned.
    if (layer.isUnresolved()) return indexOf(layer.name);
    // With four layers, index 5 gives -1, and the -1 of a fixed layer passes through unchanged.
    return layer.index < count() ? layer.index : -1;
}

int FileLayerStructure::signalLayerCount() const {
    return static_cast<int>(std::count_if(layers_.begin(), layers_.end(), [](const FileLayerPtr& layer) {
        return layer->isSignal;
    }));
}

bool FileLayerStructure::isPowerLayerName(std::string_view name) const {
    for (const FileLayerPtr& layer : layers_) {
        // A matching further name on a signal layer does not count.
        if (layer->isSignal) continue;
        if (std::find(layer->names.begin(), layer->names.end(), name) != layer->names.end()) return true;
    }
    return false;
}

} // namespace marrowick::designfile
