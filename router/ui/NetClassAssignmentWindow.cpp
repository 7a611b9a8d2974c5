/*
 * Lists the nets of the board in a two-column table and lets the user move a net to another class.
 * The model keeps two parallel vectors, the nets and the class names shown beside them, filled by
 * reload() and refreshClasses(). An edit runs from the combo box delegate, which offers
 * classNames(), to setData(), which finds the class by its name, changes the net and then the
 * shown name. Edits are accepted only while the window reports the rules as editable.
 */
#include "router/ui/NetClassAssignmentWindow.h"

#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/ui/ComboBoxDelegate.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace marrowick::ui {

AssignmentTableModel::AssignmentTableModel(NetClassAssignmentWindow& window)
    : QAbstractTableModel(&window), window_(window) {
    reload();
}

// The nets are plain pointers into the board's net table, so this must run whenever the board is
// replaced, before a row is read again. Without a board the table is empty.
void AssignmentTableModel::reload() {
    beginResetModel();
    nets_.clear();
    if (const board::RouterBoard* b = window_.controller().getBoard()) {
        const board::NetTable& table = b->rules().netTable();
        // Nets 1 to count: the last net belongs in the table too.
        for (int n = 1; n <= table.count(); ++n)
            if (board::Net* net = table.getNet(n)) nets_.push_back(net);
        // Names are compared character by character, so N10 comes before N2. Nets of equal name
        // stay in number order.
        std::stable_sort(nets_.begin(), nets_.end(),
                         [](const board::Net* a, const board::Net* b) { return a->name() < b->name(); });
    }
    // Sized before the reset ends, because views may ask for data() at once and it indexes both
    // vectors with the same row.
    classNames_.assign(nets_.size(), QString());
    endResetModel();
    // Only after endResetModel(), since dataChanged must refer to rows the views already know.
    refreshClasses();
}

void AssignmentTableModel::refreshClasses() {
    for (std::size_t i = 0; i < nets_.size(); ++i) {
        const board::NetClassPtr& netClass = nets_[i]->getNetClass();
        classNames_[i] = netClass ? QString::fromStdString(netClass->name()) : QString();
    }
    // With no rows there is no valid index to report, hence the check.
    if (!nets_.empty()) emit dataChanged(index(0, 1), index(rowCount() - 1, 1));
}

int AssignmentTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(nets_.size());
}

int AssignmentTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant AssignmentTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section > 1)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return window_.text(section == 0 ? "assignment_net" : "assignment_class");
    if (role == Qt::ToolTipRole) return window_.text(section == 0 ? "assignment_net_tip" : "assignment_class_tip");
    return {};
}

QVariant AssignmentTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto row = static_cast<std::size_t>(index.row());
    return index.column() == 0 ? QString::fromStdString(nets_[row]->name()) : classNames_[row];
}

Qt::ItemFlags AssignmentTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 1 && window_.rulesEditable()) f |= Qt::ItemIsEditable;
    return f;
}

// Checks the same conditions as flags(), because setData() can also be called without going
// through an editor. An unknown class name leaves net and cell as they were. The rows need no new
// sorting, as their order depends on the net name alone.
bool AssignmentTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 1 || !window_.rulesEditable()) return false;
    const board::NetClassPtr netClass =
        window_.controller().getBoard()->rules().netClasses().findByName(value.toString().toStdString());
    if (!netClass) {
        std::cout << "AssignmentTableModel.setValueAt: net class " << value.toString().toStdString() << " not found\n";
        return false;
    }
    nets_[static_cast<std::size_t>(index.row())]->setNetClass(netClass);
    classNames_[static_cast<std::size_t>(index.row())] = QString::fromStdString(netClass->name());
    emit dataChanged(index, index);
    return true;
}

NetClassAssignmentWindow::NetClassAssignmentWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::NET_CLASS_ASSIGNMENT) {
    setWindowTitle(text("assignment_title"));
    auto* outer = new QVBoxLayout(this);
    model_ = new AssignmentTableModel(*this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setItemDelegateForColumn(1, new ComboBoxDelegate([this] { return classNames(); }, table_));
    // Height for the visible rows plus 30 for the header: 5 rows give 16 * 5 + 30 = 110, while 50
    // rows are capped at 20 and give 350.
    table_->setMinimumSize(100 * 2 + 20, 16 * std::min(model_->rowCount(), VISIBLE_ROWS) + 30);
    outer->addWidget(table_);
    adjustSize();
    watchBusy();
}

QStringList NetClassAssignmentWindow::classNames() const {
    QStringList names;
    if (const board::RouterBoard* b = controller().getBoard())
        for (const board::NetClassPtr& netClass : b->rules().netClasses().classes())
            names.push_back(QString::fromStdString(netClass->name()));
    return names;
}

void NetClassAssignmentWindow::refresh() {
    // The board may be another one by now (a design read, a snapshot
    // restored): the nets are looked up again. The class editor asks for
    // the names each time it opens.
    model_->reload();
}

} // namespace marrowick::ui
