#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace marrowick::ui {

class AutorouteDetailWindow;

// The settings of the next automatic routing run: which signal layers it
// uses and their preferred directions, whether vias are allowed, and which
// of fanout, routing passes and optimiser run. Every change takes effect at
// once on the controller's routing-job settings and is not logged; a run
// copies them when it starts, so they may change while one runs.
class RoutingJobSettingsWindow final : public SettingsWindowBase {
public:
    explicit RoutingJobSettingsWindow(BoardWindow& boardWindow);

    void refresh() override;
    // The detail window hides and comes back with this one.
    void hideRememberingVisibility() override;
    void showIfWasVisible() override;

    AutorouteDetailWindow& detailWindow() const { return *detailWindow_; }
    int signalLayerRows() const { return static_cast<int>(layerActiveBoxes_.size()); }
    QLabel& layerNameLabel(int row) const { return *layerNameLabels_.at(row); }
    QCheckBox& layerActiveBox(int row) const { return *layerActiveBoxes_.at(row); }
    QComboBox& directionBox(int row) const { return *directionBoxes_.at(row); }
    QCheckBox& viasAllowedBox() const { return *viasAllowedBox_; }
    QRadioButton& fanoutButton() const { return *fanoutButton_; }
    QRadioButton& routingPassesButton() const { return *routingPassesButton_; }
    QRadioButton& optimiseButton() const { return *optimiseButton_; }
    QPushButton& detailButton() const { return *detailButton_; }

private:
    std::vector<QLabel*> layerNameLabels_;
    std::vector<QCheckBox*> layerActiveBoxes_;
    std::vector<QComboBox*> directionBoxes_;
    std::vector<int> layers_;
    QCheckBox* viasAllowedBox_ = nullptr;
    QRadioButton* fanoutButton_ = nullptr;
    QRadioButton* routingPassesButton_ = nullptr;
    QRadioButton* optimiseButton_ = nullptr;
    AutorouteDetailWindow* detailWindow_ = nullptr;
    QPushButton* detailButton_ = nullptr;
    bool detailPlaced_ = false;
};

} // namespace marrowick::ui
