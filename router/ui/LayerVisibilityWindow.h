#pragma once

#include "router/ui/SliderListWindow.h"

namespace marrowick::ui {

// One slider per layer of the board (signal and plane layers): the layer's
// visibility factor. Making all invisible keeps the current layer.
class LayerVisibilityWindow final : public SliderListWindow {
public:
    explicit LayerVisibilityWindow(BoardWindow& boardWindow);

    void refresh() override;
    void setAllInvisible() override;

protected:
    void applyValue(int row, double factor) override;
};

} // namespace marrowick::ui
