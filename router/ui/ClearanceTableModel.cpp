/*
 * Holds a copy of the clearance matrix in user units for one layer choice and carries edits back
 * to the rule book. Class names and the matrix size are taken once, at construction, so a change
 * in the classes needs a new model. setLayer refills the copy from the rule book, and the views
 * read that copy through data. An accepted edit in setData changes the copy and its mirror cell
 * first, then writes both directions to the rule book under the board's write lock.
 */
#include "router/ui/ClearanceTableModel.h"

#include "router/board/BoardItem.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ClearanceTableWindow.h"
#include "router/ui/NumberField.h"

#include <QColor>

#include <cmath>
#include <optional>

namespace marrowick::ui {

// The window becomes the model's parent and so owns it. A board must be loaded, as its rules are
// read without a null check.
ClearanceTableModel::ClearanceTableModel(ClearanceTableWindow& window) : QAbstractTableModel(&window), window_(window) {
    const board::RouterBoard* b = window_.controller().getBoard();
    for (const QString& name : clearanceClassNameList(b->rules().clearanceTable())) names_.push_back(name);
    cells_.assign(names_.size(), std::vector<float>(names_.size() + 1, 0.0f));
    setLayer(-1);
}

void ClearanceTableModel::setLayer(int layer) {
    layer_ = layer;
    const board::ClearanceTable& table = window_.controller().getBoard()->rules().clearanceTable();
    // The table may have gained or lost classes since the names were read. The smaller count keeps
    // both the table and cells_ within their bounds.
    const int n = std::min(table.classCount(), static_cast<int>(names_.size()));
    for (int r = 0; r < n; ++r)
        for (int c = 1; c <= n; ++c) {
            const int other = c - 1;
            double v = 0.0;
            // Where all layers agree, layer 0 stands for them; for the inner layers, layer 1 does.
            // Where they differ, -1 is stored unconverted as a marker, not as a distance.
            if (layer == -1)
                v = table.layersDiffer(r, other) ? -1.0 : window_.boardToUser(table.getValue(r, other, 0));
            else if (layer == -2)
                v = table.innerLayersDiffer(r, other) ? -1.0 : window_.boardToUser(table.getValue(r, other, 1));
            else
                v = window_.boardToUser(table.getValue(r, other, layer));
            cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<float>(v);
        }
    // Covers the value cells only, as column 0 holds names that do not depend on the layer.
    if (!cells_.empty()) emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
}

int ClearanceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int ClearanceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size()) + 1;
}

QVariant ClearanceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0) return window_.text("class_column");
    if (section > 0 && section <= static_cast<int>(names_.size())) return names_[static_cast<std::size_t>(section - 1)];
    return {};
}

QVariant ClearanceTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::BackgroundRole && index.column() == 0) return QColor(220, 220, 255);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (index.column() == 0) return names_[static_cast<std::size_t>(index.row())];
    return QString::fromStdString(
        window_.boardWindow().getLocale().formatNumber(value(index.row(), index.column()), 4));
}

Qt::ItemFlags ClearanceTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Row 0 and column 1 both stand for class 0, so its clearances stay read-only from either
    // side. setData applies the same limits itself.
    if (index.row() > 0 && index.column() > 1 && window_.rulesEditable()) f |= Qt::ItemIsEditable;
    return f;
}

bool ClearanceTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() < 1 || index.column() < 2) return false;
    // The rule book belongs to the worker while it runs.
    if (!window_.rulesEditable()) return false;
    // Text is parsed by the rules of the window's locale, while other values need only convert to
    // a number. Unreadable text leaves this empty and the edit is refused.
    std::optional<double> typed;
    if (value.typeId() == QMetaType::QString)
        typed = NumberField::parse(window_.boardWindow().getLocale(), value.toString().toStdString());
    else if (value.canConvert<double>() && !value.isNull())
        typed = value.toDouble();
    if (!typed) return false;
    // Narrowed to the type of the cells, because a typed 0.2 as a double would not equal the same
    // value stored as a float.
    const float shown = static_cast<float>(*typed);
    // An unchanged commit changes nothing: in the all- and inner-layers
    // views it would flatten layers that differ (shown as -1).
    if (shown == this->value(index.row(), index.column())) return false;

    board::RouterBoard& b = *window_.controller().getBoard();
    const int a = index.row();
    const int other = index.column() - 1;
    // A clearance matters to existing items only if both classes occur on the board. Only then is
    // the user asked, and only then are the search trees rebuilt.
    bool usedA = false;
    bool usedB = false;
    for (const board::BoardItemPtr& item : b.allItems()) {
        usedA = usedA || item->getClearanceClass() == a;
        usedB = usedB || item->getClearanceClass() == other;
    }
    if (usedA && usedB) {
        const std::string nameA = names_[static_cast<std::size_t>(a)].toStdString();
        const std::string nameB = names_[static_cast<std::size_t>(other)].toStdString();
        const QString question = a == other ? window_.format("change_used_class", {nameA})
                                            : window_.format("change_used_classes", {nameA, nameB});
        if (!window_.ask(question)) return false;
    }
    // The matrix is kept symmetric. An edit at row 2, column 4 concerns classes 2 and 3, so its
    // mirror is row 3, column 3.
    cells_[static_cast<std::size_t>(a)][static_cast<std::size_t>(other + 1)] = shown;
    cells_[static_cast<std::size_t>(other)][static_cast<std::size_t>(a + 1)] = shown;
    emit dataChanged(index, index);
    const QModelIndex mirror = this->index(other, a + 1);
    emit dataChanged(mirror, mirror);

    const int d = roundToBoardUnits(window_.userToBoard(*typed));
    board::ClearanceTable& table = b.rules().clearanceTable();
    // Taken after the question, so the board is not locked while the user decides, and held to the
    // end, so the tree rebuild is covered too.
    const auto lock = b.writeLock();
    auto set = [&](int x, int y) {
        if (layer_ == -1)
            table.setAllLayers(x, y, d);
        else if (layer_ == -2)
            table.setInnerLayers(x, y, d);
        else
            table.setValue(x, y, layer_, d);
    };
    set(a, other);
    set(other, a);
    if (usedA && usedB) b.searchTrees().rebuildAll();
    return true;
}

} // namespace marrowick::ui
