/*
 * Fills a combo box with layer choices and keeps a parallel list of entries, so that the selected
 * row can be turned back into a layer index.
 */
#include "router/ui/LayerComboBox.h"

#include "router/board/core/LayerStructure.h"
#include "router/ui/SettingsWindowTexts.h"

namespace marrowick::ui {

LayerComboBox::LayerComboBox(const board::LayerStructure& layers, const board::Locale& locale, QWidget* parent)
    : QComboBox(parent) {
    entries_.push_back({settingsWindowText(locale, "all_layers"), LayerComboEntry::ALL_LAYERS});
    // With two signal layers both are outer ones. Four signal layers give six entries: all, inner
    // and the four layers.
    if (layers.signalLayerCount() > 2)
        entries_.push_back({settingsWindowText(locale, "inner_layers"), LayerComboEntry::INNER_LAYERS});
    for (int i = 0; i < layers.signalLayerCount(); ++i) {
        // Plane layers shift the numbering, so the stored index is the one among all layers, not
        // i.
        const int layer = layers.layerOfSignalLayer(i);
        entries_.push_back({layers.layer(layer).name, layer});
    }
    for (const LayerComboEntry& entry : entries_) addItem(QString::fromStdString(entry.name));
    setCurrentIndex(0);
}

std::optional<LayerComboEntry> LayerComboBox::selectedLayer() const {
    const int i = currentIndex();
    // Qt reports -1 when nothing is selected.
    if (i < 0 || i >= static_cast<int>(entries_.size())) return std::nullopt;
    return entries_[static_cast<std::size_t>(i)];
}

int LayerComboBox::selectedLayerIndex() const {
    const std::optional<LayerComboEntry> entry = selectedLayer();
    return entry ? entry->layerIndex : LayerComboEntry::ALL_LAYERS;
}

} // namespace marrowick::ui
