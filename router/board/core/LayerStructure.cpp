/*
 * Stores the layers of a board in order and converts between plain layer indices and indices that
 * count signal layers alone.
 */
#include "router/board/core/LayerStructure.h"

#include <stdexcept>
#include <string>

namespace marrowick::board {

LayerStructure::LayerStructure(std::vector<BoardLayer> layers) : layers_(std::move(layers)) {
    for (const BoardLayer& layer : layers_)
        if (layer.isSignal) ++signalCount_;
}

const BoardLayer& LayerStructure::layer(int index) const {
    if (index < 0 || index >= layerCount())
        throw std::out_of_range("layer index " + std::to_string(index) + " outside the layer structure");
    return layers_[static_cast<std::size_t>(index)];
}

// The layer is found by address, so a copy with equal contents gives -1.
int LayerStructure::indexOf(const BoardLayer& layer) const {
    if (layers_.empty()) return -1;
    const BoardLayer* first = layers_.data();
    const BoardLayer* end = first + layers_.size();
    // std::less orders unrelated pointers consistently, which the built-in comparison does not
    // promise for a layer outside the array.
    const std::less<const BoardLayer*> before;
    if (before(&layer, first) || !before(&layer, end)) return -1;
    return static_cast<int>(&layer - first);
}

int LayerStructure::indexOfName(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

const BoardLayer* LayerStructure::signalLayer(int n) const {
    if (layers_.empty()) return nullptr;
    int found = 0;
    for (const BoardLayer& layer : layers_) {
        if (!layer.isSignal) continue;
        if (found == n) return &layer;
        ++found;
    }
    // An n that matches no signal layer, negative ones included, ends at the last layer, whether
    // signal or not.
    return &layers_.back();
}

int LayerStructure::signalIndexOf(const BoardLayer& layer) const {
    int index = indexOf(layer);
    if (index < 0) return -1;
    // Counts the signal layers before this one. With signal, plane, signal, the last layer gives
    // 1, and so does the plane.
    int count = 0;
    for (int i = 0; i < index; ++i)
        if (layers_[static_cast<std::size_t>(i)].isSignal) ++count;
    return count;
}

int LayerStructure::layerOfSignalLayer(int n) const {
    const BoardLayer* layer = signalLayer(n);
    // Because of the fallback in signalLayer, -1 comes back just for an empty structure.
    return layer ? indexOf(*layer) : -1;
}

} // namespace marrowick::board
