#pragma once

#include "router/ui/SettingsWindowBase.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace marrowick::ui {

class ManualRuleWindow;
class NumberField;
class RouteDetailWindow;

// The options of interactive routing: snap angle, routing mode, net-class or
// manual rules, push and trace options, pin trace value and the tightening
// radius. Every control calls the settings or the controller, which log
// what they change. It owns the manual rule and route detail windows and
// keeps their state with its own in a snapshot.
class ManualRouteSettingsWindow final : public SettingsWindowBase {
public:
    // The pin trace value the check box switches on, in board units.
    static constexpr int PIN_TRACE_REFERENCE = 100000;

    explicit ManualRouteSettingsWindow(BoardWindow& boardWindow);

    void refresh() override;
    void readState(interaction::SnapshotInput& in) override;
    void writeState(interaction::SnapshotOutput& out) const override;
    QWidget* subordinateWindow(int number) const override;
    // The manual rule and route detail windows hide and come back with
    // this one.
    void hideRememberingVisibility() override;
    void showIfWasVisible() override;

    // Slider position and tightening radius, both ways.
    static int radiusOfPosition(int position);
    static int positionOfRadius(int radius);

    ManualRuleWindow& manualRuleWindow() const { return *manualRuleWindow_; }
    RouteDetailWindow& routeDetailWindow() const { return *routeDetailWindow_; }
    QRadioButton& angle90Button() const { return *angle90_; }
    QRadioButton& angle45Button() const { return *angle45_; }
    QRadioButton& anyAngleButton() const { return *anyAngle_; }
    QRadioButton& followMouseButton() const { return *followMouse_; }
    QRadioButton& pointRoutingButton() const { return *pointByPoint_; }
    QRadioButton& netClassRulesButton() const { return *netClassRules_; }
    QRadioButton& manualRulesButton() const { return *manualRules_; }
    QCheckBox& pushBox() const { return *push_; }
    QCheckBox& dragComponentsBox() const { return *dragComponents_; }
    QCheckBox& pinCentreBox() const { return *pinCentre_; }
    QCheckBox& highlightObstacleBox() const { return *highlightObstacle_; }
    QCheckBox& copperAreasIgnoredBox() const { return *copperAreasIgnored_; }
    QCheckBox& neckDownBox() const { return *neckDown_; }
    QCheckBox& pinTraceBox() const { return *pinTrace_; }
    NumberField& pinTraceField() const { return *pinTraceField_; }
    NumberField& tightenField() const { return *tightenField_; }
    QSlider& tightenSlider() const { return *tightenSlider_; }
    QPushButton& detailButton() const { return *detailButton_; }

private:
    void snapAngleChosen(int rule);
    void tightenPositionChosen(int position);

    ManualRuleWindow* manualRuleWindow_ = nullptr;
    RouteDetailWindow* routeDetailWindow_ = nullptr;
    bool manualRulePlaced_ = false;
    bool routeDetailPlaced_ = false;
    QRadioButton* angle90_ = nullptr;
    QRadioButton* angle45_ = nullptr;
    QRadioButton* anyAngle_ = nullptr;
    QRadioButton* followMouse_ = nullptr;
    QRadioButton* pointByPoint_ = nullptr;
    QRadioButton* netClassRules_ = nullptr;
    QRadioButton* manualRules_ = nullptr;
    QCheckBox* push_ = nullptr;
    QCheckBox* dragComponents_ = nullptr;
    QCheckBox* pinCentre_ = nullptr;
    QCheckBox* highlightObstacle_ = nullptr;
    QCheckBox* copperAreasIgnored_ = nullptr;
    QCheckBox* neckDown_ = nullptr;
    QCheckBox* pinTrace_ = nullptr;
    NumberField* pinTraceField_ = nullptr;
    NumberField* tightenField_ = nullptr;
    QSlider* tightenSlider_ = nullptr;
    QPushButton* detailButton_ = nullptr;
};

} // namespace marrowick::ui
