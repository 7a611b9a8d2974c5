#pragma once

#include "router/ui/SecondaryWindow.h"

#include <QColor>
#include <QSize>

#include <functional>
#include <optional>

class QTableView;

namespace marrowick::ui {

// The two colour tables of the drawing context: the item colours per layer
// and kind, and the further colours. A colour cell is painted in its colour
// within a border; one click opens a colour chooser, and the colour taken is
// stored in the table, which repaints the board.
class ColorWindow final : public SecondaryWindow {
public:
    // The height of one table row.
    static constexpr int ROW_HEIGHT = 17;

    explicit ColorWindow(BoardWindow& boardWindow);

    // The tables show the live drawing context's colours again (a board was
    // read or a snapshot restored its colours).
    void setColourTables();
    void refresh() override { setColourTables(); }

    // The preferred size of the panel of both tables: 1110 x (17 n + 70)
    // for n layers.
    QSize panelSize() const;
    QTableView& itemTable() const { return *itemTable_; }
    QTableView& otherTable() const { return *otherTable_; }

    // Asks for a colour starting from the given one; none when cancelled.
    // Tests replace the dialog.
    using ColourChooser = std::function<std::optional<QColor>(const QColor& current)>;
    void setColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }
    // What one click on the cell does: the chooser, then the store.
    void editCell(QTableView& table, const QModelIndex& index);

private:
    void setupTable(QTableView& table);
    void resizeTables();

    QTableView* itemTable_ = nullptr;
    QTableView* otherTable_ = nullptr;
    QWidget* panel_ = nullptr;
    ColourChooser colourChooser_;
};

} // namespace marrowick::ui
