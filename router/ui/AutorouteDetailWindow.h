#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <vector>

class QComboBox;
class QLabel;

namespace marrowick::ui {

class NumberField;

// The cost details of the automatic router: via costs, the start pass, the
// start rip-up cost and the two trace cost factors of every signal layer.
// Each value takes effect on Enter; nothing is logged. The compensation box
// is there only at a diagnostics level above the normal one.
class AutorouteDetailWindow final : public SettingsWindowBase {
public:
    explicit AutorouteDetailWindow(BoardWindow& boardWindow);

    void refresh() override;

    NumberField& viaCostField() const { return *viaCostField_; }
    NumberField& secondViaCostField() const { return *secondViaCostField_; }
    NumberField& ripupCostField() const { return *ripupCostField_; }
    NumberField& startPassField() const { return *startPassField_; }
    NumberField& preferredCostField(int signalLayer) const { return *preferredCostFields_.at(signalLayer); }
    NumberField& againstCostField(int signalLayer) const { return *againstCostFields_.at(signalLayer); }
    int signalLayerRows() const { return static_cast<int>(preferredCostFields_.size()); }
    // Null at the normal diagnostics level.
    QComboBox* compensationBox() const { return compensationBox_; }

private:
    void compensationChosen(int entry);

    NumberField* viaCostField_ = nullptr;
    NumberField* secondViaCostField_ = nullptr;
    NumberField* ripupCostField_ = nullptr;
    NumberField* startPassField_ = nullptr;
    QComboBox* compensationBox_ = nullptr;
    std::vector<QLabel*> layerNameLabels_;
    std::vector<NumberField*> preferredCostFields_;
    std::vector<NumberField*> againstCostFields_;
    // Board layer index of each signal layer row.
    std::vector<int> layers_;
};

} // namespace marrowick::ui
