#pragma once

#include "router/board/output/Locale.h"

#include <QAbstractTableModel>

namespace marrowick::interaction {
class BoardController;
}

namespace marrowick::ui {

// A Qt table model over one of the drawing context's colour tables, for the
// colour window: the item colours (a row per layer, the layer name first,
// then one column per item kind) or the further colours (one row). It reads
// the controller's drawing context at every call, so a board read anew is
// shown at once; without a board it has no rows. Colours are QColor values
// (display, decoration and edit roles); a change is stored in the table and
// announced with dataChanged, on which the board window repaints.
//
// Threads: event thread. The tables themselves may be read by a painting
// thread meanwhile; they guard their cells.
class ColourTableModel final : public QAbstractTableModel {
public:
    enum class Table { ITEM_COLOURS, OTHER_COLOURS };

    ColourTableModel(interaction::BoardController& controller, Table table, const board::Locale& locale,
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows and columns changed (a board was read): views read anew.
    void reload();

private:
    bool isColourCell(const QModelIndex& index) const;

    interaction::BoardController& controller_;
    Table table_;
    board::Locale locale_;
};

} // namespace marrowick::ui
