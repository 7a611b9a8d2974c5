/*
 * Builds a row of three tool bars: exclusive mode buttons, command buttons, and the user unit with
 * its factor. Clicks and edits become CommandCall values for the BoardCommands owner; the widget
 * itself changes no board state. In the other direction, showUnit and selectMode bring the
 * controls in line with state that changed elsewhere. The widgets are Qt children of this one, so
 * the stored pointers stay valid as long as it lives.
 */
#include "router/ui/BoardWindowToolBar.h"

#include "router/ui/BoardCommand.h"
#include "router/ui/CommandAction.h"
#include "router/ui/MenuTexts.h"
#include "router/ui/NumberField.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

namespace marrowick::ui {

namespace {

constexpr int UNIT_FACTOR_DIGITS = 7;

// A fixed-size empty widget makes the gap; the bar becomes its owner.
void addSpacer(QToolBar* bar, int width) {
    auto* spacer = new QWidget(bar);
    spacer->setFixedSize(width, 10);
    bar->addWidget(spacer);
}

} // namespace

// The owner is kept by reference and must outlive this widget, since the handlers connected here
// call it later.
BoardWindowToolBar::BoardWindowToolBar(const board::Locale& locale, BoardCommands& owner,
                                       std::function<double()> userFactor, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* modePart = new QToolBar(this);
    modePart->setObjectName("mode_part");
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // The group unchecks the previous button when another is checked, so a mode change needs no
    // explicit uncheck.
    const auto modeButton = [&](const char* key, BoardCommand command) {
        QAction* action = addCommandAction(modePart, locale, key, owner_, CommandCall{command});
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };
    selectModeButton_ = modeButton("select_mode", BoardCommand::SELECT_MODE);
    routeModeButton_ = modeButton("route_mode", BoardCommand::ROUTE_MODE);
    dragModeButton_ = modeButton("drag_mode", BoardCommand::DRAG_MODE);
    // Gives the exclusive group a checked button from the start, matching the fallback in
    // checkedMode.
    selectModeButton_->setChecked(true);
    addSpacer(modePart, 30);
    layout->addWidget(modePart);

    auto* commandPart = new QToolBar(this);
    commandPart->setObjectName("command_part");
    const auto button = [&](const char* key, BoardCommand command) {
        addCommandAction(commandPart, locale, key, owner_, CommandCall{command});
    };
    button("autoroute", BoardCommand::AUTOROUTE);
    addSpacer(commandPart, 10);
    button("undo", BoardCommand::UNDO);
    button("redo", BoardCommand::REDO);
    addSpacer(commandPart, 10);
    button("refresh", BoardCommand::REFRESH);
    button("violations", BoardCommand::VIOLATIONS);
    addSpacer(commandPart, 10);
    button("fit_design", BoardCommand::FIT_DESIGN);
    button("zoom_region", BoardCommand::ZOOM_REGION);
    // Stretch 1 gives this part the spare width, which pushes the unit part to the right end.
    layout->addWidget(commandPart, 1);

    auto* unitPart = new QToolBar(this);
    unitPart->setObjectName("unit_part");
    unitPart->addWidget(new QLabel(menuQText(locale, "unit_caption"), unitPart));
    unitFactorField_ = new NumberField(locale, UNIT_FACTOR_DIGITS, unitPart);
    unitFactorField_->setObjectName("unit_factor");
    unitFactorField_->setToolTip(menuTip(locale, "unit_factor"));
    unitFactorField_->setMinimumWidth(40);
    unitFactorField_->setMaximumWidth(100);
    unitFactorField_->setValue(1.0);
    unitFactorField_->setValueSource(std::move(userFactor));
    // Only a number above 0 reaches the owner; the field then shows the
    // factor as the owner keeps it.
    unitFactorField_->setCommitHandler([this](std::optional<double> typed) {
        // An empty value, 0, a negative number or NaN fails this test and sends nothing.
        if (typed && *typed > 0.0) owner_.perform(CommandCall{BoardCommand::SET_UNIT_FACTOR, 0, *typed});
    });
    unitPart->addWidget(unitFactorField_);
    unitChooser_ = new QComboBox(unitPart);
    unitChooser_->setObjectName("unit_chooser");
    for (const board::LengthUnit unit : board::lengthUnitValues())
        unitChooser_->addItem(QString::fromUtf8(board::toString(unit).data()));
    unitChooser_->setFixedWidth(60);
    // activated fires only on a user's choice, so setCurrentIndex in showUnit does not send
    // SET_USER_UNIT back to the owner.
    connect(unitChooser_, &QComboBox::activated, this, [this](int index) {
        owner_.perform(CommandCall{BoardCommand::SET_USER_UNIT, index});
    });
    unitPart->addWidget(unitChooser_);
    addSpacer(unitPart, 30);
    layout->addWidget(unitPart);
}

void BoardWindowToolBar::showUnit(double factor, board::LengthUnit unit) {
    unitFactorField_->setValue(factor);
    // Relies on the chooser being filled in ordinal order: the unit with ordinal 2 must be the
    // third item.
    unitChooser_->setCurrentIndex(board::ordinal(unit));
}

// Any mode other than SELECT and ROUTE checks the drag button. setChecked emits toggled but not
// triggered.
void BoardWindowToolBar::selectMode(Mode mode) {
    (mode == Mode::SELECT ? selectModeButton_ : mode == Mode::ROUTE ? routeModeButton_ : dragModeButton_)
        ->setChecked(true);
}

// SELECT is the answer when neither of the other two buttons is checked.
BoardWindowToolBar::Mode BoardWindowToolBar::checkedMode() const {
    if (routeModeButton_->isChecked()) return Mode::ROUTE;
    if (dragModeButton_->isChecked()) return Mode::DRAG;
    return Mode::SELECT;
}

} // namespace marrowick::ui
