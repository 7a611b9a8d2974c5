#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <QAbstractTableModel>

#include <vector>

class QTableView;

namespace marrowick::board {
class Net;
}

namespace marrowick::ui {

class NetClassAssignmentWindow;

// Every net of the net table, sorted by name, with the net class it
// belongs to; the class column edits in place.
class AssignmentTableModel final : public QAbstractTableModel {
public:
    explicit AssignmentTableModel(NetClassAssignmentWindow& window);

    void reload();
    // Each row's class again from its net.
    void refreshClasses();
    const board::Net* net(int row) const { return nets_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    NetClassAssignmentWindow& window_;
    std::vector<board::Net*> nets_;
    std::vector<QString> classNames_;
};

// The assignment of nets to net classes. Changes reach the rule book at once
// and only while the controller is idle.
class NetClassAssignmentWindow final : public SettingsWindowBase {
public:
    // The table shows at most this many rows without scrolling.
    static constexpr int VISIBLE_ROWS = 20;

    explicit NetClassAssignmentWindow(BoardWindow& boardWindow);

    void refresh() override;
    // The names the class editor offers, in class table order.
    QStringList classNames() const;

    AssignmentTableModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }

private:
    QTableView* table_ = nullptr;
    AssignmentTableModel* model_ = nullptr;
};

} // namespace marrowick::ui
