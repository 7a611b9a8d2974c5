#pragma once

#include "router/ui/SettingsWindowBase.h"

class QComboBox;

namespace marrowick::ui {

class ClassComboBox;
class LayerComboBox;
class NumberField;

// The rules of manual routing when the user chose manual rules: the via
// rule, the clearance class and the trace width per layer chooser entry.
class ManualRuleWindow final : public SettingsWindowBase {
public:
    explicit ManualRuleWindow(BoardWindow& boardWindow);

    void refresh() override;
    // A half width in board units; below 0 the field says the widths differ.
    void showWidth(int halfWidth);
    void showWidthForEntry(int layerIndex);
    // The manual half width the entry stands for, -1 when its layers differ.
    int halfWidthForEntry(int layerIndex) const;

    QComboBox& viaRuleBox() const { return *viaRuleBox_; }
    ClassComboBox& classBox() const { return *classBox_; }
    NumberField& widthField() const { return *widthField_; }
    LayerComboBox& layerBox() const { return *layerBox_; }

private:
    QComboBox* viaRuleBox_ = nullptr;
    ClassComboBox* classBox_ = nullptr;
    NumberField* widthField_ = nullptr;
    LayerComboBox* layerBox_ = nullptr;
};

} // namespace marrowick::ui
