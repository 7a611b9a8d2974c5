#pragma once

#include "router/ui/SettingsWindowBase.h"

class QCheckBox;
class QRadioButton;
class QSlider;

namespace marrowick::ui {

// The finer options of interactive routing: the search-tree option, the
// insert tuning and which outline shapes count as obstacles.
class RouteDetailWindow final : public SettingsWindowBase {
public:
    explicit RouteDetailWindow(BoardWindow& boardWindow);

    void refresh() override;

    // Slider position and insert tuning value, both ways.
    static int insertTuningOfPosition(int position) { return 2020 - 20 * position; }
    static int positionOfInsertTuning(int tuning) { return 101 - tuning / 20; }

    QRadioButton& searchTreeOnButton() const { return *searchTreeOn_; }
    QRadioButton& searchTreeOffButton() const { return *searchTreeOff_; }
    QSlider& insertTuningSlider() const { return *insertTuning_; }
    QCheckBox& outlineBox() const { return *outlineBox_; }

private:
    QRadioButton* searchTreeOn_ = nullptr;
    QRadioButton* searchTreeOff_ = nullptr;
    QSlider* insertTuning_ = nullptr;
    QCheckBox* outlineBox_ = nullptr;
};

} // namespace marrowick::ui
