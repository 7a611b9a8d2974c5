#pragma once

#include "router/board/LengthUnit.h"
#include "router/board/output/Locale.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;

namespace marrowick::ui {

class BoardCommands;
class NumberField;

// The mode tool bar of a board window, shown while nothing is selected:
// the three exclusive mode buttons, the commands (autoroute, undo, redo,
// refresh, violations, fit design, zoom region) and the user unit with its
// factor. The factor field hands a number above 0 to the owner on Enter
// and then shows the factor the owner keeps (userFactor).
class BoardWindowToolBar final : public QWidget {
public:
    enum class Mode { SELECT, ROUTE, DRAG };

    BoardWindowToolBar(const board::Locale& locale, BoardCommands& owner, std::function<double()> userFactor,
                       QWidget* parent = nullptr);

    // The loaded board's unit and factor.
    void showUnit(double factor, board::LengthUnit unit);
    // Checks the button of the mode (after a mode change by key).
    void selectMode(Mode mode);
    Mode checkedMode() const;

    NumberField& unitFactorField() const { return *unitFactorField_; }
    QComboBox& unitChooser() const { return *unitChooser_; }

private:
    BoardCommands& owner_;
    QAction* selectModeButton_ = nullptr;
    QAction* routeModeButton_ = nullptr;
    QAction* dragModeButton_ = nullptr;
    NumberField* unitFactorField_ = nullptr;
    QComboBox* unitChooser_ = nullptr;
};

} // namespace marrowick::ui
