#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {

// One board layer: its name and whether it carries traces (a signal layer)
// or is a plane.
struct BoardLayer {
    std::string name;
    bool isSignal = true;

    const std::string& toString() const { return name; }
};

// The board's layers in board order; index = layer number. Immutable once
// built and shared (rule book, net classes, library, drawing) through
// std::shared_ptr<const LayerStructure>. It lives in the board's core
// target, below the drawing interfaces and the library records that both
// need it.
class LayerStructure {
public:
    LayerStructure() = default;
    explicit LayerStructure(std::vector<BoardLayer> layers);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::span<const BoardLayer> layers() const { return layers_; }
    // The layer of an index; std::out_of_range outside 0 .. count - 1.
    const BoardLayer& layer(int index) const;

    // Position of that very layer object; -1 when it is not one of ours.
    int indexOf(const BoardLayer& layer) const;
    // Position of the first layer of that name (exact); -1 when none.
    int indexOfName(std::string_view name) const;
    // The n-th signal layer (from 0); the last layer when there are fewer
    // signal layers; null for an empty structure.
    const BoardLayer* signalLayer(int n) const;
    // The number of signal layers before that layer object; -1 when it is not
    // one of ours.
    int signalIndexOf(const BoardLayer& layer) const;
    int signalLayerCount() const { return signalCount_; }
    // indexOf(signalLayer(n)); -1 for an empty structure.
    int layerOfSignalLayer(int n) const;

private:
    std::vector<BoardLayer> layers_;
    int signalCount_ = 0;
};

using LayerStructurePtr = std::shared_ptr<const LayerStructure>;

} // namespace marrowick::board
