#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <QStringList>

#include <vector>

class QPushButton;
class QTableView;
class QVBoxLayout;

namespace marrowick::board {
class NetClass;
}

namespace marrowick::ui {

class LayerComboBox;
class NetClassTableModel;

// The net classes of the rule book as a table, with buttons that add and
// remove classes, open the assignment of nets, select the items of the
// chosen classes, show their nets and limit the rats nest to them. Edits
// reach the rule book at once and only while the controller is idle.
class NetClassWindow final : public SettingsWindowBase {
public:
    explicit NetClassWindow(BoardWindow& boardWindow);

    void refresh() override;
    // A new model and table, then every secondary window refreshed.
    void rebuild();
    void fillEditorBoxes();

    void addClass();
    void removeClass();
    void selectClassItems();
    void showClassNets();
    void filterRatsNest();

    NetClassTableModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    LayerComboBox& layerEditorBox() const { return *layerEditorBox_; }
    const QStringList& clearanceClassNames() const { return clearanceClassNames_; }
    const QStringList& viaRuleNames() const { return viaRuleNames_; }
    QPushButton& assignmentButton() const { return *assignmentButton_; }

private:
    // The classes of the selected rows, in row order.
    std::vector<const board::NetClass*> selectedClasses() const;
    void buildTable();

    QVBoxLayout* tablePanel_ = nullptr;
    QTableView* table_ = nullptr;
    NetClassTableModel* model_ = nullptr;
    LayerComboBox* layerEditorBox_ = nullptr;
    QStringList clearanceClassNames_;
    QStringList viaRuleNames_;
    QPushButton* assignmentButton_ = nullptr;
};

} // namespace marrowick::ui
