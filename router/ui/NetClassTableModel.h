#pragma once

#include <QAbstractTableModel>
#include <QVariant>

#include <array>
#include <string_view>
#include <vector>

namespace marrowick::ui {

class NetClassWindow;
struct LayerComboEntry;

// The columns of the net class table; each names the text key of its
// heading.
enum class NetClassColumn {
    NAME,
    VIA_RULE,
    CLEARANCE_CLASS,
    WIDTH,
    LAYER,
    POINT_ROUTING,
    THIRD_FLAG,
    MIN_LENGTH,
    MAX_LENGTH,
};
inline constexpr int NET_CLASS_COLUMN_COUNT = 9;
std::string_view netClassColumnKey(NetClassColumn column);

// One row per net class of the rule book, in class table order: lengths in
// user units, the width on the row's layer entry (-1 where it differs). The
// cells are filled from the rule book on reload; an edit goes back through
// setData, only while the controller is idle.
class NetClassTableModel final : public QAbstractTableModel {
public:
    explicit NetClassTableModel(NetClassWindow& window);

    void reload();
    // The width cell of the row for the layer entry.
    void setWidthCell(int row, const LayerComboEntry& entry);
    QVariant cell(int row, NetClassColumn column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool storeValue(int row, NetClassColumn column, const QVariant& value);
    void store(int row, NetClassColumn column, QVariant value);

    NetClassWindow& window_;
    std::vector<std::array<QVariant, NET_CLASS_COLUMN_COUNT>> cells_;
    // The layer entry each row's width cell shows.
    std::vector<int> rowLayers_;
};

} // namespace marrowick::ui
