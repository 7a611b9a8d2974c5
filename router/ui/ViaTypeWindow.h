#pragma once

#include "router/ui/SettingsWindowBase.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <vector>

class QTableView;
class QVBoxLayout;

namespace marrowick::ui {

class ViaTypeWindow;

// The columns of the via type table; each names the text key of its
// heading.
enum class ViaTypeColumn { NAME, PADSTACK, CLEARANCE_CLASS, ATTACH_ALLOWED };
inline constexpr int VIA_TYPE_COLUMN_COUNT = 4;

// One row per via type in via type table order. Filled on reload; an edit
// goes back through setData, only while the controller is idle.
class ViaTypeTableModel final : public QAbstractTableModel {
public:
    explicit ViaTypeTableModel(ViaTypeWindow& window);

    void reload();
    QVariant cell(int row, ViaTypeColumn column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    ViaTypeWindow& window_;
    std::vector<std::array<QVariant, VIA_TYPE_COLUMN_COUNT>> cells_;
};

// The table of all via types with buttons to add and remove one.
class ViaTypeWindow final : public SettingsWindowBase {
public:
    explicit ViaTypeWindow(BoardWindow& boardWindow);

    void refresh() override;
    void rebuildTable();
    void addViaType();
    void removeViaType();

    ViaTypeTableModel& model() const { return *model_; }
    QTableView& table() const { return *table_; }
    const QStringList& clearanceClassNames() const { return clearanceClassNames_; }
    const QStringList& padstackNames() const { return padstackNames_; }

private:
    void fillEditorBoxes();

    QVBoxLayout* outer_ = nullptr;
    QTableView* table_ = nullptr;
    ViaTypeTableModel* model_ = nullptr;
    QStringList clearanceClassNames_;
    QStringList padstackNames_;
};

} // namespace marrowick::ui
