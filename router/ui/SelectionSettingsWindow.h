#pragma once

#include "router/board/ItemKind.h"
#include "router/ui/SettingsWindowBase.h"

#include <array>
#include <vector>

class QCheckBox;
class QRadioButton;

namespace marrowick::ui {

// What picking selects: on all visible layers or the current one only,
// which item kinds, and the current layer.
class SelectionSettingsWindow final : public SettingsWindowBase {
public:
    explicit SelectionSettingsWindow(BoardWindow& boardWindow);

    void refresh() override;
    // Selects the button of the signal layer without calling the controller.
    void selectLayerButton(int signalLayer);

    QRadioButton& allLayersButton() const { return *allLayers_; }
    QRadioButton& currentLayerOnlyButton() const { return *currentLayerOnly_; }
    QCheckBox& kindBox(board::ItemKind kind) const { return *kindBoxes_[static_cast<std::size_t>(ordinal(kind))]; }
    int layerButtonCount() const { return static_cast<int>(layerButtons_.size()); }
    QRadioButton& layerButton(int signalLayer) const { return *layerButtons_.at(signalLayer); }

private:
    void kindSwitched(board::ItemKind kind, bool on);

    QRadioButton* allLayers_ = nullptr;
    QRadioButton* currentLayerOnly_ = nullptr;
    std::array<QCheckBox*, board::ITEM_KIND_COUNT> kindBoxes_{};
    std::vector<QRadioButton*> layerButtons_;
};

} // namespace marrowick::ui
