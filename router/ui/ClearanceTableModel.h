#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace marrowick::ui {

class ClearanceTableWindow;

// The clearance matrix as a table: row r is class r, column 0 its name and
// column c the clearance between class r and class c - 1 in user units, on
// the chosen layer (-1 all layers, -2 inner layers: -1 where the layers
// differ). Filled from the rule book; an edit goes back through setData.
class ClearanceTableModel final : public QAbstractTableModel {
public:
    explicit ClearanceTableModel(ClearanceTableWindow& window);

    // Fills every value cell for the layer index.
    void setLayer(int layer);
    int layer() const { return layer_; }
    float value(int row, int column) const { return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    ClearanceTableWindow& window_;
    int layer_ = -1;
    std::vector<QString> names_;
    // N rows of N + 1 values; column 0 is unused (the names).
    std::vector<std::vector<float>> cells_;
};

} // namespace marrowick::ui
