/*
 * Builds a settings window around a table of net classes and carries out its buttons on the
 * board's rule book. A table row is tied to its class by the text of the NAME cell: removal and
 * the three selection actions read that cell and look the class up again. Adding or removing a
 * class replaces model and table together, while refresh keeps both and reloads their contents.
 * The actions on nets walk the net table by number and compare each net's class with the chosen
 * ones by pointer.
 */
#include "router/ui/NetClassWindow.h"

#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RouterBoard.h"
#include "router/board/ViaPolicy.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ComboBoxDelegate.h"
#include "router/ui/LayerComboBox.h"
#include "router/ui/NetClassTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace marrowick::ui {

// Needs a board, since its layers are read at once. The layer box and tablePanel_ must exist
// before buildTable, which lets the LAYER delegate read the box and adds the table to the panel.
NetClassWindow::NetClassWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::NET_CLASS) {
    setWindowTitle(text("net_class_title"));
    layerEditorBox_ = new LayerComboBox(controller().getBoard()->layers(), boardWindow.getLocale(), this);
    // The box is not placed in a layout; here it serves as the list of layer entries behind the
    // LAYER column.
    layerEditorBox_->hide();
    auto* outer = new QVBoxLayout(this);
    tablePanel_ = new QVBoxLayout();
    outer->addLayout(tablePanel_);
    auto* buttons = new QHBoxLayout();
    // A null action leaves the button unconnected, so that the caller can wire it. The assignment
    // button needs this because its click goes to the board window and not to a method of this
    // class.
    auto button = [&](std::string_view key, void (NetClassWindow::*action)()) {
        QPushButton* b = makeButton(key);
        buttons->addWidget(b);
        if (action != nullptr) connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        return b;
    };
    button("add_net_class", &NetClassWindow::addClass);
    button("remove_net_class", &NetClassWindow::removeClass);
    assignmentButton_ = button("assign_net_classes", nullptr);
    connect(assignmentButton_, &QPushButton::clicked, this,
            [this] { this->boardWindow().showSecondaryWindow(indexOf(SecondaryWindowIndex::NET_CLASS_ASSIGNMENT)); });
    button("select_net_classes", &NetClassWindow::selectClassItems);
    button("net_class_nets", &NetClassWindow::showClassNets);
    button("net_class_rats_nest", &NetClassWindow::filterRatsNest);
    outer->addLayout(buttons);
    fillEditorBoxes();
    buildTable();
    watchBusy();
}

// Both lists are cleared before the board is tested, so without a board they are empty and hold no
// names of an earlier one.
void NetClassWindow::fillEditorBoxes() {
    clearanceClassNames_.clear();
    viaRuleNames_.clear();
    const board::RouterBoard* b = controller().getBoard();
    if (b == nullptr) return;
    clearanceClassNames_ = clearanceClassNameList(b->rules().clearanceTable());
    for (const board::ViaPolicyPtr& rule : b->rules().viaPolicies()) viaRuleNames_.push_back(QString::fromStdString(rule->name()));
}

// Points table_ and model_ at a new pair at once, while the old view is only queued and lives
// until control is back in the event loop.
void NetClassWindow::buildTable() {
    if (table_ != nullptr) table_->deleteLater();
    model_ = new NetClassTableModel(*this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each delegate gets a function instead of a finished list. The function reads the window's
    // member when it is called, so names refilled by fillEditorBoxes reach a table that already
    // exists.
    table_->setItemDelegateForColumn(static_cast<int>(NetClassColumn::VIA_RULE),
                                     new ComboBoxDelegate([this] { return viaRuleNames_; }, table_));
    table_->setItemDelegateForColumn(static_cast<int>(NetClassColumn::CLEARANCE_CLASS),
                                     new ComboBoxDelegate([this] { return clearanceClassNames_; }, table_));
    table_->setItemDelegateForColumn(static_cast<int>(NetClassColumn::LAYER), new ComboBoxDelegate([this] {
                                         QStringList names;
                                         for (const LayerComboEntry& entry : layerEditorBox_->entries())
                                             names.push_back(QString::fromStdString(entry.name));
                                         return names;
                                     }, table_));
    // Nine columns give a width of 900; five classes give a height of 16 * 5 + 30 = 110. An empty
    // table still gets the height of one row, 46.
    table_->setMinimumSize(100 * NET_CLASS_COLUMN_COUNT, 16 * std::max(1, model_->rowCount()) + 30);
    tablePanel_->addWidget(table_);
    adjustSize();
}

// The name lists are refilled before the model reloads, and the minimum size is computed again
// because the number of rows may have changed. The null test covers a call before the table is
// built.
void NetClassWindow::refresh() {
    fillEditorBoxes();
    if (model_ == nullptr) return;
    model_->reload();
    table_->setMinimumSize(100 * NET_CLASS_COLUMN_COUNT, 16 * std::max(1, model_->rowCount()) + 30);
    adjustSize();
}

// The new table is in place before the windows are refreshed, so a refresh of this window already
// works on the new model.
void NetClassWindow::rebuild() {
    buildTable();
    boardWindow().refreshSecondaryWindows();
}

void NetClassWindow::addClass() {
    if (!rulesEditable()) return;
    controller().getBoard()->rules().appendNetClass(boardWindow().getLocale());
    rebuild();
}

// Removes at most one class, that of the first selected row, even when several are selected. The
// last class stays, and a class that a net still uses is refused; the rule book is not touched
// until these tests have passed.
void NetClassWindow::removeClass() {
    if (!rulesEditable()) return;
    interaction::BoardStatusBar& status = boardWindow().boardStatusBar();
    if (model_->rowCount() <= 1) {
        status.setMessage(text("last_net_class_kept").toStdString());
        return;
    }
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    board::RuleBook& rules = controller().getBoard()->rules();
    // The name is copied out here because rebuild replaces the model before the closing message
    // needs it.
    const std::string name = model_->cell(rows.front().row(), NetClassColumn::NAME).toString().toStdString();
    const board::NetClassPtr netClass = rules.netClasses().findByName(name);
    if (!netClass) return;
    // Every net, the last one too, may hold the class.
    const board::NetTable& nets = rules.netTable();
    for (int n = 1; n <= nets.count(); ++n) {
        const board::Net* net = nets.getNet(n);
        // One net is enough to refuse. The search runs upwards, so the message names the
        // lowest-numbered user of the class.
        if (net != nullptr && net->getNetClass() == netClass) {
            status.setMessage(text("net_class_used").toStdString() + " " + net->name());
            return;
        }
    }
    if (!rules.netClasses().remove(*netClass)) return;
    rebuild();
    status.setMessage(text("net_class_removed_1").toStdString() + " " + name + " " +
                      text("net_class_removed_2").toStdString());
}

// The raw pointers do not own the classes: they count on the rule book keeping them, and the
// callers use them within the same call. A row whose name is not found is left out.
std::vector<const board::NetClass*> NetClassWindow::selectedClasses() const {
    std::vector<const board::NetClass*> classes;
    const board::RuleBook& rules = controller().getBoard()->rules();
    for (const QModelIndex& row : table_->selectionModel()->selectedRows())
        if (const board::NetClassPtr c = rules.netClasses().findByName(model_->cell(row.row(), NetClassColumn::NAME).toString().toStdString()))
            classes.push_back(c.get());
    return classes;
}

namespace {

// A net without a class yields a null pointer, which matches nothing because selectedClasses
// leaves nulls out.
bool netClassChosen(const std::vector<const board::NetClass*>& classes, const board::Net& net) {
    return std::find(classes.begin(), classes.end(), net.getNetClass().get()) != classes.end();
}

} // namespace

// With no class selected the board's selection stays as it was. Chosen classes without nets still
// go through, with an empty set.
void NetClassWindow::selectClassItems() {
    const std::vector<const board::NetClass*> classes = selectedClasses();
    if (classes.empty()) return;
    const board::RouterBoard& b = *controller().getBoard();
    board::ItemSet items;
    const board::NetTable& nets = b.rules().netTable();
    for (int n = 1; n <= nets.count(); ++n) {
        const board::Net* net = nets.getNet(n);
        if (net == nullptr || !netClassChosen(classes, *net)) continue;
        for (const board::BoardItemPtr& item : b.itemsOfNet(n)) items.insert(item);
    }
    controller().selectItems(items);
    controller().zoomToSelection();
}

// The nets are listed by rising number, whatever the order of the selected rows.
void NetClassWindow::showClassNets() {
    const std::vector<const board::NetClass*> classes = selectedClasses();
    if (classes.empty()) return;
    const board::NetTable& nets = controller().getBoard()->rules().netTable();
    std::vector<std::shared_ptr<const board::InfoPrintable>> shown;
    for (int n = 1; n <= nets.count(); ++n) {
        const board::Net* net = nets.getNet(n);
        // The nets live as long as the board; the list does not own them.
        if (net != nullptr && netClassChosen(classes, *net))
            shown.push_back(std::shared_ptr<const board::InfoPrintable>(std::shared_ptr<void>(), net));
    }
    boardWindow().showObjectInfo(shown);
}

// Setting the filter for every number first replaces whatever an earlier call left. With four
// nets, of which 2 and 3 belong to the chosen classes, 1 and 4 stay filtered out; a number without
// a net stays filtered too.
void NetClassWindow::filterRatsNest() {
    const std::vector<const board::NetClass*> classes = selectedClasses();
    if (classes.empty()) return;
    const board::NetTable& nets = controller().getBoard()->rules().netTable();
    for (int n = 1; n <= nets.count(); ++n) {
        controller().setRatsNestFilter(true, n);
        const board::Net* net = nets.getNet(n);
        if (net != nullptr && netClassChosen(classes, *net)) controller().setRatsNestFilter(false, n);
    }
    controller().repaint();
}

} // namespace marrowick::ui
