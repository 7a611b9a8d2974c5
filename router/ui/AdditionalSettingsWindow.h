#pragma once

#include "router/ui/SettingsWindowBase.h"

class QRadioButton;

namespace marrowick::ui {

class NumberField;

// The component grid of moves and whether the mouse wheel zooms while
// items move. The fields show what the settings hold after each Enter.
class AdditionalSettingsWindow final : public SettingsWindowBase {
public:
    explicit AdditionalSettingsWindow(BoardWindow& boardWindow);

    // A grid value in board units, shown in user units (0 for none).
    void showGridX(int value);
    void showGridY(int value);

    NumberField& gridXField() const { return *gridX_; }
    NumberField& gridYField() const { return *gridY_; }
    QRadioButton& wheelZoomOnButton() const { return *wheelOn_; }
    QRadioButton& wheelZoomOffButton() const { return *wheelOff_; }

private:
    double gridInUserUnits(int value) const { return value > 0 ? boardToUser(value) : 0.0; }

    NumberField* gridX_ = nullptr;
    NumberField* gridY_ = nullptr;
    QRadioButton* wheelOn_ = nullptr;
    QRadioButton* wheelOff_ = nullptr;
};

} // namespace marrowick::ui
