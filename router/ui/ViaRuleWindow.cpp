/*
 * Shows the via types of one rule as a list and edits list and rule side by side. Row i of the
 * list stands for entry i of the rule, and the actions find their type through that number, so a
 * change to one must be made to the other in the same way. Changes go straight into the rule
 * object, with no separate step to apply them. Each action first asks whether the rules are
 * editable and otherwise leaves everything as it is.
 */
#include "router/ui/ViaRuleWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/ViaType.h"
#include "router/interaction/BoardController.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <iostream>

namespace marrowick::ui {

ViaRuleWindow::ViaRuleWindow(board::ViaPolicyPtr viaRule, BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::VIA), viaRule_(std::move(viaRule)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(text("via_rule_title") + ' ' + QString::fromStdString(viaRule_->name()));
    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(20, 20, 20, 20);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(200, 100);
    for (const board::ViaTypePtr& type : viaRule_->types()) list_->addItem(QString::fromStdString(type->name()));
    panel->addWidget(list_);
    auto* buttons = new QGridLayout();
    int column = 0;
    // The counter is captured by reference, so the order of the calls below is the order of the
    // buttons from left to right.
    auto button = [&](std::string_view key, void (ViaRuleWindow::*action)()) {
        QPushButton* b = makeButton(key);
        buttons->addWidget(b, 0, column++);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
    };
    button("via_rule_add", &ViaRuleWindow::addViaType);
    button("via_rule_remove", &ViaRuleWindow::removeViaType);
    button("via_rule_up", &ViaRuleWindow::moveUp);
    button("via_rule_down", &ViaRuleWindow::moveDown);
    panel->addLayout(buttons);
    adjustSize();
    watchBusy();
}

void ViaRuleWindow::addViaType() {
    if (!rulesEditable()) return;
    const board::ViaTypeTable& table = controller().getBoard()->rules().viaTypes();
    std::vector<board::ViaTypePtr> offered;
    QStringList names;
    for (const board::ViaTypePtr& type : table.types()) {
        if (viaRule_->contains(*type)) continue;
        offered.push_back(type);
        names.push_back(QString::fromStdString(type->name()));
    }
    // With 5 types in the table and 2 in the rule, 3 should be offered. If one of the 2 is not in
    // the table, 4 are offered and the counts differ; this is only reported, and the choice goes
    // on.
    if (static_cast<int>(offered.size()) != table.count() - viaRule_->count())
        std::cout << "ViaRuleWindow.addViaType: the via rule holds via types that are not in the table\n";
    const std::optional<int> chosen = askChoice(text("via_rule_choose_type"), names);
    // The answer indexes offered, which was filled in step with names.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(offered.size())) return;
    const board::ViaTypePtr& type = offered[static_cast<std::size_t>(*chosen)];
    viaRule_->append(type);
    list_->addItem(QString::fromStdString(type->name()));
}

void ViaRuleWindow::removeViaType() {
    if (!rulesEditable()) return;
    const int i = list_->currentRow();
    if (i < 0 || i >= viaRule_->count()) return;
    const board::ViaTypePtr type = viaRule_->get(i);
    if (!ask(format("via_rule_remove_question", {type->name(), viaRule_->name()}))) return;
    viaRule_->remove(*type);
    // takeItem only detaches the item and hands over its ownership, so it has to be deleted here.
    delete list_->takeItem(i);
}

void ViaRuleWindow::swapEntries(int i, int select) {
    const board::ViaTypePtr a = viaRule_->get(i);
    const board::ViaTypePtr b = viaRule_->get(i + 1);
    // Taking row i out moves the lower row up to i, so inserting at i + 1 puts the taken one
    // behind it: A, B, C with i = 0 becomes B, A, C.
    QListWidgetItem* upper = list_->takeItem(i);
    list_->insertItem(i + 1, upper);
    viaRule_->swap(*a, *b);
    // Set last, because taking an item out can move the current row.
    list_->setCurrentRow(select);
}

void ViaRuleWindow::moveUp() {
    if (!rulesEditable()) return;
    const int i = list_->currentRow();
    // Moving row 2 up swaps entries 1 and 2 and selects row 1; the top row and a missing selection
    // (-1) do nothing.
    if (i > 0 && i < list_->count()) swapEntries(i - 1, i - 1);
}

void ViaRuleWindow::moveDown() {
    if (!rulesEditable()) return;
    const int i = list_->currentRow();
    if (i >= 0 && i < list_->count() - 1) swapEntries(i, i + 1);
}

} // namespace marrowick::ui
