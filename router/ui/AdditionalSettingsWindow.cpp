/*
 * Builds the window for the component grid and the wheel zoom, and ties each control to the
 * interactive settings. Typed grid values go from user units to whole board units before they are
 * stored, and back to user units when shown. The settings are fetched anew at each use and may be
 * null, in which case edits are dropped and the fields show 0.
 */
#include "router/ui/AdditionalSettingsWindow.h"

#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/NumberField.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include <cmath>

namespace marrowick::ui {

AdditionalSettingsWindow::AdditionalSettingsWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::ADDITIONAL_SETTINGS) {
    setWindowTitle(text("additional_title"));
    auto* grid = new QGridLayout(this);
    // Runs only within the constructor, so it may capture by reference. The handlers it installs
    // live longer and capture this and horizontal by value.
    auto gridField = [&](std::string_view label, int row, bool horizontal) {
        auto* field = new NumberField(boardWindow.getLocale(), 7, this);
        grid->addWidget(new QLabel(text(label), this), row, 0);
        grid->addWidget(field, row, 1);
        field->setCommitHandler([this, horizontal](std::optional<double> typed) {
            interaction::InteractiveSettings* s = settings();
            if (s == nullptr || !typed) return;
            // Negative input becomes 0, which is stored and shown as no grid.
            const int value = roundToBoardUnits(userToBoard(std::max(*typed, 0.0)));
            if (horizontal)
                s->setComponentGridX(value);
            else
                s->setComponentGridY(value);
        });
        field->setValueSource([this, horizontal] {
            const interaction::InteractiveSettings* s = settings();
            if (s == nullptr) return 0.0;
            return gridInUserUnits(horizontal ? s->getComponentGridX() : s->getComponentGridY());
        });
        return field;
    };
    gridX_ = gridField("grid_x", 0, true);
    gridY_ = gridField("grid_y", 1, false);
    auto* heading = new QLabel(text("wheel_zoom"), this);
    heading->setToolTip(text("wheel_zoom_tip"));
    grid->addWidget(heading, 2, 0, 1, 2);
    wheelOn_ = new QRadioButton(text("on"), this);
    wheelOff_ = new QRadioButton(text("off"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(wheelOn_);
    group->addButton(wheelOff_);
    grid->addWidget(wheelOn_, 3, 0);
    grid->addWidget(wheelOff_, 4, 0);
    // Uses clicked, which setChecked does not emit, so choosing the button at the end of the
    // constructor does not write to the settings.
    connect(wheelOn_, &QRadioButton::clicked, this, [this] {
        if (auto* s = settings()) s->setWheelZoomInMove(true);
    });
    connect(wheelOff_, &QRadioButton::clicked, this, [this] {
        if (auto* s = settings()) s->setWheelZoomInMove(false);
    });
    // Set once here: the window has no refresh of its own.
    if (const interaction::InteractiveSettings* s = settings()) {
        showGridX(s->getComponentGridX());
        showGridY(s->getComponentGridY());
        (s->isWheelZoomInMove() ? wheelOn_ : wheelOff_)->setChecked(true);
    }
    adjustSize();
}

void AdditionalSettingsWindow::showGridX(int value) { gridX_->setValue(gridInUserUnits(value)); }

void AdditionalSettingsWindow::showGridY(int value) { gridY_->setValue(gridInUserUnits(value)); }

} // namespace marrowick::ui
