#pragma once

#include "router/ui/SecondaryWindow.h"

#include <array>

class QRadioButton;
class QSlider;

namespace marrowick::ui {

// How the board is shown: the cursor (small or a full crosshair), the
// rotation in quarter turns, the mirroring (none, left to right, top to
// bottom; a change keeps the board point in the middle of the view there)
// and the dimming of the layers other than the current one.
class ViewOptionsWindow final : public SecondaryWindow {
public:
    enum class Mirror { NONE, LEFT_RIGHT, TOP_BOTTOM };

    explicit ViewOptionsWindow(BoardWindow& boardWindow);

    void refresh() override;

    // What the controls do.
    void setCrosshair(bool on);
    void setQuarterTurns(int turns);
    void setMirror(Mirror mirror);
    // The other layers' factor becomes 1 - value / 100.
    void setDimming(int value);

    int dimmingValue() const;
    // The checked rotation button (0 to 3) and mirroring.
    int checkedQuarterTurns() const;
    Mirror checkedMirror() const;

private:
    QRadioButton* smallCursor_ = nullptr;
    QRadioButton* fullCrosshair_ = nullptr;
    std::array<QRadioButton*, 4> rotation_{};
    std::array<QRadioButton*, 3> mirror_{};
    QSlider* dimSlider_ = nullptr;
};

} // namespace marrowick::ui
