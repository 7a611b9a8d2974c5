#pragma once

#include "router/ui/SliderListWindow.h"

namespace marrowick::ui {

// One slider per object kind (traces, vias, pins, ...): the kind's
// visibility factor in the drawing context.
class ObjectVisibilityWindow final : public SliderListWindow {
public:
    explicit ObjectVisibilityWindow(BoardWindow& boardWindow);

    void refresh() override;

protected:
    void applyValue(int row, double factor) override;
};

} // namespace marrowick::ui
