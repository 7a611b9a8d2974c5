/*
 * Builds the controls for interactive routing and keeps them in step with the settings and the
 * board's rules. A user action runs a handler that stores the value through settings() or the
 * controller; refresh goes the other way and copies the stored values into the controls. The two
 * directions must not feed each other, so buttons and boxes report through clicked, which
 * setChecked does not emit, and the slider is blocked while code moves it. The manual rule and
 * route detail windows follow this one in refreshing, in hiding and showing, and in the snapshot.
 */
#include "router/ui/ManualRouteSettingsWindow.h"

#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ManualRuleWindow.h"
#include "router/ui/NumberField.h"
#include "router/ui/RouteDetailWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <climits>

namespace marrowick::ui {

namespace {

// The highest slider position, also the limit for typed values. Positions 900 to 999 share one
// meaning, no limit.
constexpr int TIGHTEN_SLIDER_MAX = 999;

// Every path trace of the board keeps to the rule.
bool manualRouteTracesFit(const board::RouterBoard& b, board::AngleRule rule) {
    for (const auto& trace : b.allTraces()) {
        const auto path = std::dynamic_pointer_cast<board::PathTrace>(trace);
        // Traces that are not path traces have no say in the question.
        if (!path) continue;
        if (rule == board::AngleRule::ORTHOGONAL_90 && !path->isOrthogonal()) return false;
        if (rule == board::AngleRule::DIAGONAL_45 && !path->isOctilinear()) return false;
    }
    return true;
}

} // namespace

int ManualRouteSettingsWindow::radiusOfPosition(int position) {
    // 899.1 and above: no limit.
    return position < 900 ? 200 * std::max(position, 0) : INT_MAX;
}

// The division rounds down, so 90000 and 90100 both give 450. INT_MAX / 200 lies far above the
// slider's range and is cut to 999, which radiusOfPosition turns back into INT_MAX.
int ManualRouteSettingsWindow::positionOfRadius(int radius) { return std::min(TIGHTEN_SLIDER_MAX, radius / 200); }

ManualRouteSettingsWindow::ManualRouteSettingsWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS) {
    setWindowTitle(text("manual_route_title"));
    // Both windows must exist before the refresh() at the end of the constructor, which refreshes
    // them too.
    manualRuleWindow_ = new ManualRuleWindow(boardWindow);
    routeDetailWindow_ = new RouteDetailWindow(boardWindow);
    const board::Locale& locale = boardWindow.getLocale();
    auto* grid = new QGridLayout(this);
    int row = 0;
    // This and the following helpers share the row counter, and each call uses up one row across
    // all three columns. The order of the calls is therefore the order on the screen.
    auto spacer = [&] { grid->addWidget(new QLabel(QStringLiteral("--------------------------------"), this), row++, 0, 1, 3); };
    auto heading = [&](std::string_view key) {
        auto* label = new QLabel(text(key), this);
        label->setToolTip(text(std::string(key) + "_tip"));
        grid->addWidget(label, row++, 0, 1, 3);
    };
    auto radio = [&](std::string_view key, QButtonGroup* group) {
        auto* button = new QRadioButton(text(key), this);
        group->addButton(button);
        grid->addWidget(button, row++, 0, 1, 3);
        return button;
    };
    auto check = [&](std::string_view key) {
        auto* box = new QCheckBox(text(key), this);
        box->setToolTip(text(std::string(key) + "_tip"));
        grid->addWidget(box, row++, 0, 1, 3);
        return box;
    };

    heading("snap_angle");
    // Radio buttons with the same parent exclude one another unless they are grouped, so each
    // choice needs a group of its own.
    auto* angles = new QButtonGroup(this);
    angle90_ = radio("angle_90", angles);
    angle45_ = radio("angle_45", angles);
    anyAngle_ = radio("any_angle", angles);
    // The numbers are ordinals for angleRuleFromOrdinal. The handlers use clicked, so a setChecked
    // in refresh does not choose an angle again.
    connect(angle90_, &QRadioButton::clicked, this, [this] { snapAngleChosen(2); });
    connect(angle45_, &QRadioButton::clicked, this, [this] { snapAngleChosen(1); });
    connect(anyAngle_, &QRadioButton::clicked, this, [this] { snapAngleChosen(0); });
    spacer();

    heading("route_mode");
    auto* modes = new QButtonGroup(this);
    followMouse_ = radio("follow_mouse", modes);
    pointByPoint_ = radio("point_by_point", modes);
    connect(followMouse_, &QRadioButton::clicked, this, [this] {
        // The settings can be null, so each handler tests them before storing anything.
        if (auto* s = settings()) s->setPointRouting(false);
    });
    connect(pointByPoint_, &QRadioButton::clicked, this, [this] {
        if (auto* s = settings()) s->setPointRouting(true);
    });
    spacer();

    heading("rule_selection");
    auto* rules = new QButtonGroup(this);
    netClassRules_ = radio("net_class_rules", rules);
    manualRules_ = radio("manual_rules", rules);
    connect(netClassRules_, &QRadioButton::clicked, this, [this] {
        manualRuleWindow_->hide();
        if (auto* s = settings()) s->setManualRules(false);
    });
    connect(manualRules_, &QRadioButton::clicked, this, [this] {
        // Only the first opening places the window relative to this one; later it comes back where
        // the user left it. A window read from a snapshot counts as placed.
        if (!manualRulePlaced_) {
            manualRuleWindow_->move(pos() + QPoint(200, 200));
            manualRulePlaced_ = true;
        }
        manualRuleWindow_->show();
        if (auto* s = settings()) s->setManualRules(true);
    });
    spacer();

    push_ = check("push");
    connect(push_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* s = settings()) s->setPushEnabled(on);
        // Reading everything back makes the controls show what was really stored.
        refresh();
    });
    dragComponents_ = check("drag_components");
    connect(dragComponents_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* s = settings()) s->setDragComponents(on);
        refresh();
    });
    pinCentre_ = check("pin_centre_first");
    connect(pinCentre_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* s = settings()) s->setMoveToPinCentreFirst(on);
    });
    highlightObstacle_ = check("highlight_obstacle");
    connect(highlightObstacle_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* s = settings()) s->setHighlightObstacle(on);
    });
    copperAreasIgnored_ = check("copper_areas_ignored");
    connect(copperAreasIgnored_, &QCheckBox::clicked, this, [this](bool on) {
        // This option belongs to the board's rules, not to the interactive settings, so it goes
        // through the controller.
        controller().setCopperAreasIgnored(on);
        refresh();
    });
    neckDown_ = check("neck_down");
    connect(neckDown_, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* s = settings()) s->setNeckDown(on);
    });
    pinTrace_ = check("pin_trace");
    connect(pinTrace_, &QCheckBox::clicked, this, [this](bool on) {
        // The controller takes the value in the user's unit, as the field below passes it, so the
        // reference is converted from board units first. Zero switches the pin trace value off,
        // and refresh then clears the box.
        controller().setPinTraceValue(on ? boardToUser(PIN_TRACE_REFERENCE) : 0.0);
        refresh();
    });
    auto* pinTraceLabel = new QLabel(text("pin_trace_value"), this);
    pinTraceLabel->setToolTip(text("pin_trace_value_tip"));
    pinTraceField_ = new NumberField(locale, 7, this);
    grid->addWidget(pinTraceLabel, row, 0);
    grid->addWidget(pinTraceField_, row++, 1);
    pinTraceField_->setCommitHandler([this](std::optional<double> typed) {
        // Without a number typed the stored value stays as it is.
        if (!typed) return;
        controller().setPinTraceValue(*typed);
        refresh();
    });
    // The field can fetch the value in force from the board, converted to the user's unit, or 0
    // without a board.
    pinTraceField_->setValueSource([this] {
        const board::RouterBoard* b = controller().getBoard();
        return b != nullptr ? boardToUser(b->rules().ruleSetting()) : 0.0;
    });
    spacer();

    auto* tightenLabel = new QLabel(text("tighten_radius"), this);
    tightenLabel->setToolTip(text("tighten_radius_tip"));
    tightenField_ = new NumberField(locale, 0, this);
    tightenField_->setMaximumWidth(50);
    tightenSlider_ = new QSlider(Qt::Horizontal, this);
    tightenSlider_->setRange(0, TIGHTEN_SLIDER_MAX);
    grid->addWidget(tightenLabel, row, 0);
    grid->addWidget(tightenField_, row, 1);
    grid->addWidget(tightenSlider_, row++, 2);
    // valueChanged is also emitted when code moves the slider, unlike clicked on the buttons. That
    // is why the other places that set it use a QSignalBlocker.
    connect(tightenSlider_, &QSlider::valueChanged, this, [this](int position) { tightenPositionChosen(position); });
    tightenField_->setCommitHandler([this](std::optional<double> typed) {
        if (!typed) return;
        // Clamping before the cast keeps the number within the range of int: 1200 becomes 999, -5
        // becomes 0, and 12.7 is cut to 12. The field therefore takes a slider position, not a
        // radius.
        const double limited = std::clamp(*typed, 0.0, static_cast<double>(TIGHTEN_SLIDER_MAX));
        tightenPositionChosen(static_cast<int>(limited));
    });
    tightenField_->setValueSource([this] { return static_cast<double>(tightenSlider_->value()); });
    spacer();

    detailButton_ = new QPushButton(text("route_detail_button"), this);
    grid->addWidget(detailButton_, row++, 0, 1, 3);
    connect(detailButton_, &QPushButton::clicked, this, [this] {
        if (!routeDetailPlaced_) {
            routeDetailWindow_->move(pos() + QPoint(200, 300));
            routeDetailPlaced_ = true;
        }
        routeDetailWindow_->show();
    });
    refresh();
    adjustSize();
}

void ManualRouteSettingsWindow::snapAngleChosen(int ordinal) {
    board::RouterBoard* b = controller().getBoard();
    if (b == nullptr) return;
    // The optional is dereferenced without a test, so callers may pass only the ordinals 0, 1 and
    // 2.
    const board::AngleRule rule = *board::angleRuleFromOrdinal(ordinal);
    // The user is asked only when the rule restricts angles, differs from the present one and some
    // trace breaks it. The tests run from cheap to costly: the scan over the traces comes after
    // the simple comparisons, and the question comes last.
    if (rule != board::AngleRule::ANY_ANGLE && rule != b->rules().angleRule() && !manualRouteTracesFit(*b, rule) &&
        !ask(text("snap_angle_question"))) {
        // The click has already checked the refused button, so refresh moves the mark back to the
        // board's rule.
        refresh();
        return;
    }
    controller().setSnapAngle(rule);
    refresh();
}

void ManualRouteSettingsWindow::tightenPositionChosen(int position) {
    {
        // Without the blocker a value typed in the field would move the slider, whose signal would
        // call this method a second time. When the slider itself was moved, setValue changes
        // nothing.
        const QSignalBlocker quiet(tightenSlider_);
        tightenSlider_->setValue(position);
    }
    tightenField_->setValue(position);
    // The settings receive the radius, not the position: position 450 is stored as 90000.
    if (auto* s = settings()) s->setTightenRadius(radiusOfPosition(position));
}

void ManualRouteSettingsWindow::refresh() {
    const board::RouterBoard* b = controller().getBoard();
    const interaction::InteractiveSettings* s = settings();
    // Without a board or settings the controls keep what they show.
    if (b != nullptr && s != nullptr) {
        const board::AngleRule rule = b->rules().angleRule();
        (rule == board::AngleRule::ORTHOGONAL_90  ? angle90_
         : rule == board::AngleRule::DIAGONAL_45 ? angle45_
                                                  : anyAngle_)
            ->setChecked(true);
        (s->isPointRouting() ? pointByPoint_ : followMouse_)->setChecked(true);
        (s->isManualRules() ? manualRules_ : netClassRules_)->setChecked(true);
        // The manual rule window opens only while this window is visible, so refreshing a hidden
        // window does not bring it up. It is not hidden here in the other case; the net class
        // button does that.
        if (s->isManualRules() && isVisible()) manualRuleWindow_->show();
        push_->setChecked(s->isPushEnabled());
        dragComponents_->setChecked(s->isDragComponents());
        pinCentre_->setChecked(s->isMoveToPinCentreFirst());
        highlightObstacle_->setChecked(s->isHighlightObstacle());
        // The box says "ignored" while the rule says "obstacles", hence the negation.
        copperAreasIgnored_->setChecked(!b->rules().copperAreasAreObstacles());
        neckDown_->setChecked(s->isNeckDown());
        pinTrace_->setChecked(b->rules().ruleSetting() > 0.0);
        pinTraceField_->setValue(boardToUser(b->rules().ruleSetting()));
        const int position = positionOfRadius(s->getTightenRadius());
        {
            // Here the blocker also protects the stored radius. A radius of 90100 shows as
            // position 450, and an unblocked signal would write it back as 90000 although the user
            // touched nothing.
            const QSignalBlocker quiet(tightenSlider_);
            tightenSlider_->setValue(position);
        }
        tightenField_->setValue(position);
    }
    // The subordinate windows are refreshed even without a board.
    manualRuleWindow_->refresh();
    routeDetailWindow_->refresh();
}

void ManualRouteSettingsWindow::writeState(interaction::SnapshotOutput& out) const {
    // Three records in a fixed order: this window, manual rule, route detail. readState must read
    // them in the same order.
    writeRecord(*this, out);
    writeRecord(*manualRuleWindow_, out);
    writeRecord(*routeDetailWindow_, out);
}

void ManualRouteSettingsWindow::readState(interaction::SnapshotInput& in) {
    readRecord(*this, in);
    readRecord(*manualRuleWindow_, in);
    readRecord(*routeDetailWindow_, in);
    // All three were read: the subordinate windows keep where they stand.
    manualRulePlaced_ = true;
    routeDetailPlaced_ = true;
    // The controls are filled last, when the records have settled which windows are visible.
    refresh();
}

QWidget* ManualRouteSettingsWindow::subordinateWindow(int number) const {
    switch (number) {
    case ROUTE_DETAIL_SUBORDINATE:
        return routeDetailWindow_;
    case MANUAL_RULE_SUBORDINATE:
        return manualRuleWindow_;
    default:
        // An unknown number gives null, so callers have to test the result.
        return nullptr;
    }
}

void ManualRouteSettingsWindow::hideRememberingVisibility() {
    // Each window remembers its own visibility, so a subordinate window that was closed before
    // stays closed when showIfWasVisible brings this one back.
    manualRuleWindow_->hideRememberingVisibility();
    routeDetailWindow_->hideRememberingVisibility();
    SettingsWindowBase::hideRememberingVisibility();
}

void ManualRouteSettingsWindow::showIfWasVisible() {
    manualRuleWindow_->showIfWasVisible();
    routeDetailWindow_->showIfWasVisible();
    SettingsWindowBase::showIfWasVisible();
}

} // namespace marrowick::ui
