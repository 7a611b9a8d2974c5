#pragma once

#include "router/board/output/Locale.h"

#include <QComboBox>

#include <optional>
#include <string>
#include <vector>

namespace marrowick::board {
class LayerStructure;
}

namespace marrowick::ui {

// One choice of the layer chooser: a name and a layer index, -1 for all
// layers and -2 for the inner layers.
struct LayerComboEntry {
    static constexpr int ALL_LAYERS = -1;
    static constexpr int INNER_LAYERS = -2;
    std::string name;
    int layerIndex = ALL_LAYERS;
};

// The layer chooser of the rule windows: all layers, the inner layers (only
// with more than 2 signal layers), then every signal layer by its index
// among all layers. The first entry is selected when built.
class LayerComboBox final : public QComboBox {
public:
    LayerComboBox(const board::LayerStructure& layers, const board::Locale& locale, QWidget* parent = nullptr);

    const std::vector<LayerComboEntry>& entries() const { return entries_; }
    std::optional<LayerComboEntry> selectedLayer() const;
    // The layer index of the selected entry; all layers without one.
    int selectedLayerIndex() const;

private:
    std::vector<LayerComboEntry> entries_;
};

} // namespace marrowick::ui
