/*
 * Presents the net classes of the rule book as an editable table, one row per class in class table
 * order. reload() copies the values into cells_, and views read those copies through data(). An
 * edit goes from setData() to storeValue(), which checks it, writes it to the net class and only
 * then updates the cell through store(). The width column depends on the layer chosen in the same
 * row: rowLayers_ remembers that layer, setWidthCell() shows its width, and a width edit is
 * written to it. Lengths and widths are shown in user units and kept in board units.
 */
#include "router/ui/NetClassTableModel.h"

#include "router/board/NetClass.h"
#include "router/board/RouterBoard.h"
#include "router/board/ViaPolicy.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/LayerComboBox.h"
#include "router/ui/NetClassWindow.h"
#include "router/ui/NumberField.h"

#include <iostream>
#include <optional>

namespace marrowick::ui {

namespace {

// Indexed by the enumerator's value through netClassSlot(), so the order must follow
// NetClassColumn. A new column needs its key at the same position; a missing one at the end would
// compile and leave an empty key.
constexpr std::array<std::string_view, NET_CLASS_COLUMN_COUNT> NET_CLASS_COLUMN_KEYS = {
    "column_name",     "column_via_rule",     "column_clearance_class",
    "column_width",    "column_layer",        "column_point_routing",
    "column_third",    "column_min_length",   "column_max_length"};

constexpr std::size_t netClassSlot(NetClassColumn column) { return static_cast<std::size_t>(column); }

// These columns are check boxes: data(), flags() and setData() all branch on this test, so they
// agree on which cells carry a check state instead of text.
bool netClassBooleanColumn(NetClassColumn column) {
    return column == NetClassColumn::POINT_ROUTING || column == NetClassColumn::THIRD_FLAG;
}

} // namespace

std::string_view netClassColumnKey(NetClassColumn column) { return NET_CLASS_COLUMN_KEYS[netClassSlot(column)]; }

// reload() asks the window for its layer chooser, so the window must have created that box before
// it builds this model.
NetClassTableModel::NetClassTableModel(NetClassWindow& window) : QAbstractTableModel(&window), window_(window) {
    reload();
}

void NetClassTableModel::reload() {
    beginResetModel();
    cells_.clear();
    rowLayers_.clear();
    const board::RouterBoard* b = window_.controller().getBoard();
    if (b != nullptr) {
        const board::RuleBook& rules = b->rules();
        // Every row starts on the layer selected in the window's chooser; a choice made in a
        // single row is therefore lost on reload.
        const LayerComboEntry entry = window_.layerEditorBox().selectedLayer().value_or(LayerComboEntry{});
        for (const board::NetClassPtr& netClass : rules.netClasses().classes()) {
            std::array<QVariant, NET_CLASS_COLUMN_COUNT> row;
            row[netClassSlot(NetClassColumn::NAME)] = QString::fromStdString(netClass->name());
            row[netClassSlot(NetClassColumn::VIA_RULE)] =
                QString::fromStdString(netClass->viaPolicy() ? netClass->viaPolicy()->name() : std::string());
            const std::string* className = rules.clearanceTable().className(netClass->clearanceClass());
            row[netClassSlot(NetClassColumn::CLEARANCE_CLASS)] =
                QString::fromStdString(className != nullptr ? *className : std::string());
            row[netClassSlot(NetClassColumn::LAYER)] = QString::fromStdString(entry.name);
            // One check box stands for two flags: it is on when the class is push locked or its
            // class switch is off. storeValue() sets the two as opposites.
            row[netClassSlot(NetClassColumn::POINT_ROUTING)] = netClass->pushLocked() || !netClass->classSwitch();
            row[netClassSlot(NetClassColumn::THIRD_FLAG)] = netClass->contactSwitch();
            const double minLength = window_.boardToUser(netClass->minTraceLength());
            const double maxLength = window_.boardToUser(netClass->maxTraceLength());
            // The cast to float matters: data() recognises numbers to be formatted by that type. A
            // double would be handed out unformatted.
            row[netClassSlot(NetClassColumn::MIN_LENGTH)] = static_cast<float>(minLength <= 0.0 ? 0.0 : minLength);
            row[netClassSlot(NetClassColumn::MAX_LENGTH)] = static_cast<float>(maxLength <= 0.0 ? -1.0 : maxLength);
            cells_.push_back(row);
            // Pushed together with the row, so that rowLayers_ and cells_ keep the same length.
            rowLayers_.push_back(entry.layerIndex);
        }
    }
    endResetModel();
    const LayerComboEntry entry = window_.layerEditorBox().selectedLayer().value_or(LayerComboEntry{});
    // The width cells are still empty here. They are filled after the reset because store() emits
    // dataChanged for each of them.
    for (int row = 0; row < rowCount(); ++row) setWidthCell(row, entry);
}

// Makes the entry the row's current layer and shows the full width there, twice the half width.
// Widths that differ among the layers of a combined entry show as -1. A row without a matching
// class is left alone.
void NetClassTableModel::setWidthCell(int row, const LayerComboEntry& entry) {
    const board::RouterBoard* b = window_.controller().getBoard();
    if (b == nullptr || row < 0 || row >= rowCount()) return;
    // Found by position, which works because reload() adds the rows in class table order.
    const board::NetClassPtr netClass = b->rules().netClasses().get(row);
    if (!netClass) return;
    rowLayers_[static_cast<std::size_t>(row)] = entry.layerIndex;
    auto width = [&](int layer) { return window_.boardToUser(2.0 * netClass->halfWidth(layer)); };
    double shown = 0.0;
    if (entry.layerIndex == LayerComboEntry::ALL_LAYERS) {
        shown = netClass->isLayerDependentWidth() ? -1.0 : width(0);
    } else if (entry.layerIndex == LayerComboEntry::INNER_LAYERS) {
        if (netClass->innerWidthsDiffer()) {
            shown = -1.0;
        } else {
            const board::LayerStructure& layers = b->layers();
            int k = 1;
            while (k < layers.layerCount() && !layers.layer(k).isSignal) ++k;
            // Takes the first signal layer after layer 0, provided it is not the last layer. With
            // four layers and layer 1 no signal layer, k becomes 2 and width(2) is shown; with two
            // layers k is at least 1, not below 1, and the cell shows 0.
            shown = k < layers.layerCount() - 1 ? width(k) : 0.0;
        }
    } else {
        shown = width(entry.layerIndex);
    }
    store(row, NetClassColumn::WIDTH, static_cast<float>(shown));
}

QVariant NetClassTableModel::cell(int row, NetClassColumn column) const {
    if (row < 0 || row >= rowCount()) return {};
    return cells_[static_cast<std::size_t>(row)][netClassSlot(column)];
}

// Changes the shown copy only; the net class must have been updated by the caller. The row is not
// checked here, unlike in cell().
void NetClassTableModel::store(int row, NetClassColumn column, QVariant value) {
    cells_[static_cast<std::size_t>(row)][netClassSlot(column)] = std::move(value);
    const QModelIndex at = index(row, static_cast<int>(column));
    emit dataChanged(at, at);
}

int NetClassTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int NetClassTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : NET_CLASS_COLUMN_COUNT; }

QVariant NetClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= NET_CLASS_COLUMN_COUNT)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto column = static_cast<NetClassColumn>(section);
    if (role == Qt::DisplayRole) return window_.text(netClassColumnKey(column));
    // The name column has no tool tip; the other keys get a suffix, as in column_width_tip.
    if (role == Qt::ToolTipRole && column != NetClassColumn::NAME)
        return window_.text(std::string(netClassColumnKey(column)) + "_tip");
    return {};
}

QVariant NetClassTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<NetClassColumn>(index.column());
    const QVariant value = cell(index.row(), column);
    // A check box column answers the check state role alone, otherwise the view would print true
    // or false beside the box.
    if (netClassBooleanColumn(column)) {
        if (role == Qt::CheckStateRole) return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    // The edit role gets the same formatted text, so an editor returns a string in the locale's
    // notation, which storeValue() parses with that locale.
    if (value.typeId() == QMetaType::Float)
        return QString::fromStdString(window_.boardWindow().getLocale().formatNumber(value.toFloat(), 4));
    return value;
}

Qt::ItemFlags NetClassTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !window_.rulesEditable()) return f;
    const auto column = static_cast<NetClassColumn>(index.column());
    // The first class's name is the default class's: it stays.
    if (index.row() == 0 && column == NetClassColumn::NAME) return f;
    return f | (netClassBooleanColumn(column) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool NetClassTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !window_.rulesEditable()) return false;
    const auto column = static_cast<NetClassColumn>(index.column());
    // Repeats the rule from flags(), since a direct call does not consult the flags.
    if (index.row() == 0 && column == NetClassColumn::NAME) return false;
    if (netClassBooleanColumn(column)) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole) return false;
        // A view sends the check state as a number, other callers may send a bool under the edit
        // role; both become a bool before storing.
        const bool on = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        return storeValue(index.row(), column, on);
    }
    if (role != Qt::EditRole) return false;
    return storeValue(index.row(), column, value);
}

bool NetClassTableModel::storeValue(int row, NetClassColumn column, const QVariant& value) {
    board::RouterBoard& b = *window_.controller().getBoard();
    board::RuleBook& rules = b.rules();
    // The class is looked up by the name in the row's first cell, so that cell must always match
    // the class's real name. That is why a rename updates both together.
    const QString name = cell(row, NetClassColumn::NAME).toString();
    const board::NetClassPtr netClass = rules.netClasses().findByName(name.toStdString());
    if (name.isEmpty() || !netClass) {
        std::cout << "NetClassTableModel.setValueAt: net class " << name.toStdString() << " not found\n";
        return false;
    }
    // Typed text is read in the window's locale and other numeric values are taken as they are. No
    // result means the edit is refused before anything changes.
    auto number = [&]() -> std::optional<double> {
        if (value.typeId() == QMetaType::QString)
            return NumberField::parse(window_.boardWindow().getLocale(), value.toString().toStdString());
        if (value.isValid() && value.canConvert<double>()) return value.toDouble();
        return std::nullopt;
    };
    // Only the event thread touches the rules while the controller is idle.
    switch (column) {
    case NetClassColumn::NAME: {
        const std::string newName = value.toString().trimmed().toStdString();
        // The search also finds the class itself, so committing an unchanged name counts as taken
        // and returns false without harm. Surrounding blanks are cut first, and a name of blanks
        // only is refused.
        if (newName.empty() || rules.netClasses().findByName(newName)) return false;
        netClass->setName(newName);
        store(row, column, QString::fromStdString(newName));
        if (SecondaryWindow* via = window_.boardWindow().secondaryWindow(SecondaryWindowIndex::VIA)) via->refresh();
        return true;
    }
    case NetClassColumn::VIA_RULE: {
        board::ViaPolicyPtr rule = rules.viaPolicyNamed(value.toString().toStdString());
        if (!rule) {
            std::cout << "NetClassTableModel.setValueAt: via rule not found\n";
            return false;
        }
        netClass->setViaPolicy(std::move(rule));
        break;
    }
    case NetClassColumn::CLEARANCE_CLASS: {
        // A negative index means that the table has no class of this name.
        const int cls = rules.clearanceTable().classIndex(value.toString().toStdString());
        if (cls < 0) {
            std::cout << "NetClassTableModel.setValueAt: clearance class not found\n";
            return false;
        }
        netClass->setClearanceClass(cls);
        break;
    }
    case NetClassColumn::WIDTH: {
        const std::optional<double> w = number();
        // Refusing negative numbers also means that the -1 shown for differing widths can be
        // committed unchanged without overwriting the layers.
        if (!w || *w < 0.0) return false;
        const int layer = rowLayers_[static_cast<std::size_t>(row)];
        // Halved before rounding, since the rules keep half widths: at 100 board units per user
        // unit, 0.3 becomes 15.
        const int halfWidth = *w == 0.0 ? 0 : roundToBoardUnits(window_.userToBoard(*w * 0.5));
        // A positive width too small for a board unit changes nothing.
        if (*w > 0.0 && halfWidth <= 0) return false;
        // Width and activity go together: typing 0 sets a half width of 0 and switches the chosen
        // layers off for this class, a positive width switches them on again.
        const bool usable = halfWidth > 0;
        if (layer == LayerComboEntry::ALL_LAYERS) {
            netClass->setHalfWidthAllLayers(halfWidth);
            netClass->setAllLayersActive(usable);
        } else if (layer == LayerComboEntry::INNER_LAYERS) {
            netClass->setHalfWidthInnerLayers(halfWidth);
            netClass->setInnerLayersActive(usable);
        } else {
            netClass->setHalfWidth(layer, halfWidth);
            netClass->setLayerActive(layer, usable);
        }
        // The cell keeps the number as typed; the next reload() shows the one derived from the
        // rounded half width.
        store(row, column, static_cast<float>(*w));
        return true;
    }
    // Changes nothing in the net class. It only selects the layer whose width the row shows and
    // edits, so the width cell is filled anew at once.
    case NetClassColumn::LAYER: {
        const QString entryName = value.toString();
        for (const LayerComboEntry& entry : window_.layerEditorBox().entries()) {
            if (QString::fromStdString(entry.name) != entryName) continue;
            store(row, column, entryName);
            setWidthCell(row, entry);
            return true;
        }
        return false;
    }
    case NetClassColumn::POINT_ROUTING:
        // Sets both flags as opposites, so that reload() computes the same check state from them.
        netClass->setPushLocked(value.toBool());
        netClass->setClassSwitch(!value.toBool());
        break;
    case NetClassColumn::THIRD_FLAG:
        netClass->setContactSwitch(value.toBool());
        break;
    case NetClassColumn::MIN_LENGTH:
    case NetClassColumn::MAX_LENGTH: {
        const std::optional<double> v = number();
        if (!v) return false;
        // Zero and negative input are both kept as 0; positive lengths are rounded to whole board
        // units.
        const double length = *v <= 0.0 ? 0.0 : static_cast<double>(roundToBoardUnits(window_.userToBoard(*v)));
        if (column == NetClassColumn::MIN_LENGTH)
            netClass->setMinTraceLength(length);
        else
            netClass->setMaxTraceLength(length);
        store(row, column, static_cast<float>(*v <= 0.0 ? 0.0 : *v));
        window_.controller().refreshRatsNest();
        return true;
    }
    }
    // Reached by the cases that leave the switch with break, whose value can be shown as given.
    // The others store a converted value themselves and return earlier.
    store(row, column, value);
    return true;
}

} // namespace marrowick::ui
