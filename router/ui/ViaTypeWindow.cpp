/*
 * Shows the board's via types as an editable table and adds or removes types. The table reads from
 * a cached copy of the cells: a reload fills it from the rules, and an edit goes to the via type
 * first and then into the cache. An edited or removed type is found again by the name in its
 * cached row, so names must be unique and the cache must be reloaded when the rules change
 * elsewhere. Adding and removing set up a new model and view, while a refresh keeps both. Edits
 * depend on the rules being editable at that moment.
 */
#include "router/ui/ViaTypeWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ComboBoxDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <iostream>

namespace marrowick::ui {

namespace {

// headerData picks the key by section number, so the order here has to match the values of
// ViaTypeColumn; otherwise headings stand over the wrong columns.
constexpr std::array<std::string_view, VIA_TYPE_COLUMN_COUNT> VIA_TYPE_COLUMN_KEYS = {
    "via_type_name", "via_type_padstack", "via_type_class", "via_type_attach"};

constexpr std::size_t viaTypeSlot(ViaTypeColumn column) { return static_cast<std::size_t>(column); }

} // namespace

ViaTypeTableModel::ViaTypeTableModel(ViaTypeWindow& window) : QAbstractTableModel(&window), window_(window) { reload(); }

void ViaTypeTableModel::reload() {
    // The reset calls enclose the whole change, so attached views drop their old indexes and read
    // everything anew. Without a board the table ends up empty.
    beginResetModel();
    cells_.clear();
    if (const board::RouterBoard* b = window_.controller().getBoard()) {
        const board::ClearanceTable& classes = b->rules().clearanceTable();
        for (const board::ViaTypePtr& type : b->rules().viaTypes().types()) {
            // The result can be null, in which case the cell stays empty, as it does for a type
            // without a padstack.
            const std::string* className = classes.className(type->clearanceClass());
            std::array<QVariant, VIA_TYPE_COLUMN_COUNT> row;
            row[viaTypeSlot(ViaTypeColumn::NAME)] = QString::fromStdString(type->name());
            row[viaTypeSlot(ViaTypeColumn::PADSTACK)] =
                QString::fromStdString(type->getPadstack() ? type->getPadstack()->name() : std::string());
            row[viaTypeSlot(ViaTypeColumn::CLEARANCE_CLASS)] =
                QString::fromStdString(className != nullptr ? *className : std::string());
            row[viaTypeSlot(ViaTypeColumn::ATTACH_ALLOWED)] = type->attachAllowed();
            cells_.push_back(row);
        }
    }
    endResetModel();
}

// A row out of range gives an invalid QVariant, whose toString is empty; setData and removeViaType
// read the name through this method.
QVariant ViaTypeTableModel::cell(int row, ViaTypeColumn column) const {
    if (row < 0 || row >= rowCount()) return {};
    return cells_[static_cast<std::size_t>(row)][viaTypeSlot(column)];
}

// A valid parent asks for the children of a cell, and a flat table has none.
int ViaTypeTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int ViaTypeTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : VIA_TYPE_COLUMN_COUNT; }

QVariant ViaTypeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < VIA_TYPE_COLUMN_COUNT)
        return window_.text(VIA_TYPE_COLUMN_KEYS[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant ViaTypeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<ViaTypeColumn>(index.column());
    const QVariant value = cell(index.row(), column);
    // The attach column answers the check state alone; with a display value as well, the view
    // would write the truth value beside the box.
    if (column == ViaTypeColumn::ATTACH_ALLOWED) {
        if (role == Qt::CheckStateRole) return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    return role == Qt::DisplayRole || role == Qt::EditRole ? value : QVariant();
}

Qt::ItemFlags ViaTypeTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Asked anew on each call, so cells turn read-only as soon as the rules are not editable.
    if (!index.isValid() || !window_.rulesEditable()) return f;
    return f | (static_cast<ViaTypeColumn>(index.column()) == ViaTypeColumn::ATTACH_ALLOWED ? Qt::ItemIsUserCheckable
                                                                                         : Qt::ItemIsEditable);
}

bool ViaTypeTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !window_.rulesEditable()) return false;
    const auto column = static_cast<ViaTypeColumn>(index.column());
    board::RouterBoard& b = *window_.controller().getBoard();
    board::RuleBook& rules = b.rules();
    // The cached name, not the row number, leads to the via type, so it must be read before the
    // cell is overwritten below.
    const QString name = cell(index.row(), ViaTypeColumn::NAME).toString();
    const board::ViaTypePtr type = rules.viaTypes().findByName(name.toStdString());
    if (name.isEmpty() || !type) {
        std::cout << "ViaTypeTableModel.setValueAt: via type " << name.toStdString() << " not found\n";
        return false;
    }
    // What goes into the cache; the name and attach cases replace it with the form they really
    // stored.
    QVariant stored = value;
    switch (column) {
    case ViaTypeColumn::NAME: {
        if (role != Qt::EditRole) return false;
        const std::string newName = value.toString().trimmed().toStdString();
        // The type's own name is in the table as well, so confirming a name without changing it is
        // refused and nothing happens.
        if (newName.empty() || rules.viaTypes().containsName(newName)) return false;
        type->setName(newName);
        stored = QString::fromStdString(newName);
        if (SecondaryWindow* via = window_.boardWindow().secondaryWindow(SecondaryWindowIndex::VIA)) via->refresh();
        break;
    }
    case ViaTypeColumn::PADSTACK: {
        if (role != Qt::EditRole) return false;
        designfile::PadstackPtr padstack = b.library().findViaPadstack(value.toString().toStdString());
        if (!padstack) {
            std::cout << "ViaTypeTableModel.setValueAt: via padstack not found\n";
            return false;
        }
        type->setPadstack(std::move(padstack));
        break;
    }
    case ViaTypeColumn::CLEARANCE_CLASS: {
        if (role != Qt::EditRole) return false;
        const int cls = rules.clearanceTable().classIndex(value.toString().toStdString());
        if (cls < 0) {
            std::cout << "ViaTypeTableModel.setValueAt: clearance class not found\n";
            return false;
        }
        type->setClearanceClass(cls);
        break;
    }
    case ViaTypeColumn::ATTACH_ALLOWED: {
        if (role != Qt::CheckStateRole && role != Qt::EditRole) return false;
        // A check box sends a Qt::CheckState number, not a truth value: Checked is 2, and toBool
        // would also take PartiallyChecked, which is 1, as on.
        const bool on = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked : value.toBool();
        type->setAttachAllowed(on);
        stored = on;
        break;
    }
    }
    // Reached only when the via type has taken the value; the refusals above return earlier, so
    // cache and rules stay alike.
    cells_[static_cast<std::size_t>(index.row())][viaTypeSlot(column)] = stored;
    emit dataChanged(index, index);
    return true;
}

ViaTypeWindow::ViaTypeWindow(BoardWindow& boardWindow) : SettingsWindowBase(boardWindow, SecondaryWindowIndex::VIA_TYPE) {
    setWindowTitle(text("via_type_title"));
    // Must exist before rebuildTable runs, which inserts the table into it.
    outer_ = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout();
    QPushButton* add = makeButton("via_type_add");
    QPushButton* remove = makeButton("via_type_remove");
    buttons->addWidget(add);
    buttons->addWidget(remove);
    connect(add, &QPushButton::clicked, this, [this] { addViaType(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeViaType(); });
    fillEditorBoxes();
    rebuildTable();
    outer_->addLayout(buttons);
    watchBusy();
}

// Collects the names offered by the two combo box columns. The delegates hold functions that read
// these members, so filling them again is enough and the delegates can stay. Without a board both
// lists are empty.
void ViaTypeWindow::fillEditorBoxes() {
    clearanceClassNames_.clear();
    padstackNames_.clear();
    const board::RouterBoard* b = controller().getBoard();
    if (b == nullptr) return;
    clearanceClassNames_ = clearanceClassNameList(b->rules().clearanceTable());
    for (const designfile::PadstackPtr& padstack : b->library().viaPadstackArray())
        padstackNames_.push_back(QString::fromStdString(padstack->name()));
}

void ViaTypeWindow::rebuildTable() {
    // Deleted later, not at once, so that events still under way for the old view do not meet a
    // destroyed widget.
    if (table_ != nullptr) table_->deleteLater();
    model_ = new ViaTypeTableModel(*this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setItemDelegateForColumn(static_cast<int>(ViaTypeColumn::PADSTACK),
                                     new ComboBoxDelegate([this] { return padstackNames_; }, table_));
    table_->setItemDelegateForColumn(static_cast<int>(ViaTypeColumn::CLEARANCE_CLASS),
                                     new ComboBoxDelegate([this] { return clearanceClassNames_; }, table_));
    // The height grows with the rows: five give 16 * 5 + 30 = 110, and an empty table counts as
    // one row, which gives 46.
    table_->setMinimumSize(100 * VIA_TYPE_COLUMN_COUNT, 16 * std::max(1, model_->rowCount()) + 30);
    // Index 0 keeps the table above the buttons, also when it is replaced after they were added.
    outer_->insertWidget(0, table_);
    adjustSize();
}

void ViaTypeWindow::refresh() {
    fillEditorBoxes();
    if (model_ != nullptr) model_->reload();
}

void ViaTypeWindow::addViaType() {
    if (!rulesEditable()) return;
    board::RouterBoard& b = *controller().getBoard();
    board::RuleBook& rules = b.rules();
    const std::string prefix = text("via_type_prefix").toStdString();
    // Finds the lowest free number: with 1 and 3 taken the new type gets 2, so numbers of removed
    // types are used again.
    int n = 1;
    while (rules.viaTypes().containsName(prefix + std::to_string(n))) ++n;
    // The padstack at index 0 is the starting value, which the user can change in the table; if
    // there is none, no type is added.
    const designfile::PadstackPtr padstack = b.library().viaPadstack(0);
    if (!padstack) return;
    rules.viaTypes().add(std::make_shared<board::ViaType>(prefix + std::to_string(n), padstack,
                                                          rules.defaultItemClearanceClass(board::ItemTypeRule::VIA),
                                                          false, rules.sharedClearanceTable()));
    rebuildTable();
    boardWindow().refreshSecondaryWindows();
}

void ViaTypeWindow::removeViaType() {
    if (!rulesEditable()) return;
    interaction::BoardStatusBar& status = boardWindow().boardStatusBar();
    board::RuleBook& rules = controller().getBoard()->rules();
    // The last via type cannot be removed, so the table of types does not become empty from here.
    if (rules.viaTypes().count() <= 1) {
        status.setMessage(text("last_via_type_kept").toStdString());
        return;
    }
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    const std::string name = model_->cell(rows.front().row(), ViaTypeColumn::NAME).toString().toStdString();
    const board::ViaTypePtr type = rules.viaTypes().findByName(name);
    if (!type) return;
    // A type still held by a via rule is kept, and the message names the first such rule. Removed
    // anyway, it would leave that rule with a type missing from the table, the mismatch
    // ViaRuleWindow::addViaType reports.
    for (const board::ViaPolicyPtr& rule : rules.viaPolicies()) {
        if (rule->contains(*type)) {
            status.setMessage(text("via_type_used").toStdString() + " " + rule->name());
            return;
        }
    }
    rules.viaTypes().remove(*type);
    rebuildTable();
    status.setMessage(text("via_type_removed").toStdString() + " " + name);
}

} // namespace marrowick::ui
