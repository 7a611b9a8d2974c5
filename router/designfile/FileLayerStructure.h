#pragma once

#include "router/designfile/FileLayer.h"

#include <string_view>
#include <vector>

namespace marrowick::board {
class LayerStructure;
}

namespace marrowick::designfile {

// The layers of a design file in board order: the layers read so far while
// reading, or the board's layers while writing.
class FileLayerStructure {
public:
    FileLayerStructure() = default;
    explicit FileLayerStructure(std::vector<FileLayerPtr> layers) : layers_(std::move(layers)) {}
    static FileLayerStructure fromBoard(const board::LayerStructure& layers);

    int count() const { return static_cast<int>(layers_.size()); }
    const std::vector<FileLayerPtr>& layers() const { return layers_; }
    const FileLayerPtr& layer(int index) const { return layers_.at(static_cast<std::size_t>(index)); }

    // Position of the first layer of that name (case matters); -1 when none.
    int indexOf(std::string_view name) const;
    // The board layer of a shape's layer: its index, looked up by name when
    // it was read unresolved; -1 for the fixed layers and for a name that
    // is none of these layers.
    int boardLayerOf(const FileLayer& layer) const;
    int signalLayerCount() const;
    // A layer that is no signal layer lists the name among its further names.
    bool isPowerLayerName(std::string_view name) const;

private:
    std::vector<FileLayerPtr> layers_;
};

} // namespace marrowick::designfile
