#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <array>
#include <string_view>

class QPushButton;
class QScrollArea;
class QTableView;
class QVBoxLayout;

namespace marrowick::ui {

class ClearanceTableModel;
class LayerComboBox;

// The clearance matrix of the board's rule book on a chosen layer, with
// buttons that add a clearance class and merge classes whose clearances are
// the same. Edits reach the rule book at once and only while the controller
// is idle.
class ClearanceTableWindow final : public SettingsWindowBase {
public:
    // Characters a class name must not contain: they end a name in the
    // design text.
    static constexpr std::array<std::string_view, 4> RESERVED_TEXTS = {"(", ")", "\"", "\\"};

    explicit ClearanceTableWindow(BoardWindow& boardWindow);

    void refresh() override;
    // Asks for names until a valid one or cancel; an existing name adds
    // nothing.
    void addClass();
    // Merges every class from 2 on into an equal one after a question.
    void mergeClasses();
    // A new model and table for the rule book's classes.
    void rebuildTable();

    ClearanceTableModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    LayerComboBox& layerBox() const { return *layerBox_; }
    QPushButton& addClassButton() const { return *addButton_; }
    QPushButton& mergeButton() const { return *mergeButton_; }

private:
    static bool validClassName(const QString& name);

    QVBoxLayout* outer_ = nullptr;
    LayerComboBox* layerBox_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QTableView* table_ = nullptr;
    ClearanceTableModel* model_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* mergeButton_ = nullptr;
};

} // namespace marrowick::ui
