/*
 * Shows the clearance matrix for the layer chosen in a combo box and lets the user add and merge
 * clearance classes. The cells belong to a ClearanceTableModel built for a fixed set of classes,
 * so a change in the number of classes goes through rebuildTable, while a change of layer only
 * refills the model. Adding and merging ask their questions first, change the rule book under the
 * board's write lock, and then rebuild the table and refresh the other windows.
 */
#include "router/ui/ClearanceTableWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ClearanceTableModel.h"
#include "router/ui/LayerComboBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace marrowick::ui {

ClearanceTableWindow::ClearanceTableWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::CLEARANCE_TABLE) {
    setWindowTitle(text("clearance_title"));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(20, 20, 20, 20);
    auto* top = new QHBoxLayout();
    auto* label = new QLabel(text("clearance_layer") + ' ', this);
    label->setToolTip(text("clearance_layer_tip"));
    layerBox_ = new LayerComboBox(controller().getBoard()->layers(), boardWindow.getLocale(), this);
    top->addWidget(label);
    top->addWidget(layerBox_);
    top->addStretch();
    outer_->addLayout(top);
    connect(layerBox_, qOverload<int>(&QComboBox::activated), this, [this] { refresh(); });
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    outer_->addWidget(scroll_);
    auto* buttons = new QHBoxLayout();
    addButton_ = makeButton("add_class");
    mergeButton_ = makeButton("merge_classes");
    buttons->addWidget(addButton_);
    buttons->addWidget(mergeButton_);
    outer_->addLayout(buttons);
    connect(addButton_, &QPushButton::clicked, this, [this] { addClass(); });
    connect(mergeButton_, &QPushButton::clicked, this, [this] { mergeClasses(); });
    // Needs the layer box and the scroll area made above, as it reads the chosen layer and places
    // the table in the scroll area.
    rebuildTable();
    watchBusy();
}

void ClearanceTableWindow::rebuildTable() {
    if (table_ != nullptr) table_->deleteLater();
    model_ = new ClearanceTableModel(*this);
    table_ = new QTableView();
    table_->setModel(model_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(220, 220, 255); }"));
    int longest = 1;
    for (int r = 0; r < model_->rowCount(); ++r)
        longest = std::max(longest, static_cast<int>(model_->index(r, 0).data().toString().size()));
    // All columns share one width taken from the longest class name: 20 characters give 120
    // pixels, 10 characters the minimum of 100.
    const int width = std::max(100, 6 * longest);
    for (int c = 0; c < model_->columnCount(); ++c) table_->setColumnWidth(c, width);
    // The scroll area takes ownership of the new table, which is why it is created without a
    // parent.
    scroll_->setWidget(table_);
    // Three classes at width 100 make four columns, so the minimum is 420 by 88 pixels. The width
    // stops at 1200, beyond which the table scrolls.
    scroll_->setMinimumSize(std::min(1200, width * model_->columnCount() + 20), 16 * model_->rowCount() + 40);
    // A new model starts on all layers, while the box may already stand on another choice.
    model_->setLayer(layerBox_->selectedLayerIndex());
    adjustSize();
}

void ClearanceTableWindow::refresh() {
    const board::RouterBoard* b = controller().getBoard();
    if (b == nullptr || model_ == nullptr) return;
    // Classes can be added or removed elsewhere. Once rebuilt, the counts agree, so a refresh that
    // comes back to this window does not rebuild again.
    if (model_->rowCount() != b->rules().clearanceTable().classCount()) {
        rebuildTable();
        boardWindow().refreshSecondaryWindows();
    }
    model_->setLayer(layerBox_->selectedLayerIndex());
    table_->viewport()->update();
}

// A reserved character is refused at any position, so "a(b" fails just as "(" does.
bool ClearanceTableWindow::validClassName(const QString& name) {
    if (name.isEmpty()) return false;
    const std::string text = name.toStdString();
    return std::none_of(RESERVED_TEXTS.begin(), RESERVED_TEXTS.end(),
                        [&](std::string_view reserved) { return text.find(reserved) != std::string::npos; });
}

void ClearanceTableWindow::addClass() {
    if (!rulesEditable()) return;
    QString prompt = text("new_class_name");
    std::optional<QString> typed;
    while (true) {
        typed = askText(prompt);
        if (!typed) return;
        *typed = typed->trimmed();
        if (validClassName(*typed)) break;
        prompt = text("class_name_invalid");
    }
    board::RouterBoard& b = *controller().getBoard();
    {
        // The block limits the lock to the change itself; it is released before the windows are
        // rebuilt. A name the table refuses leaves everything as it was.
        const auto lock = b.writeLock();
        if (!b.rules().clearanceTable().addClass(typed->toStdString())) return;
        // A new class has no compensated tree of its own yet.
        if (b.getTestLevel() == board::DiagnosticsLevel::QUIET) b.searchTrees().setDefaultTreeCompensated(false);
    }
    rebuildTable();
    boardWindow().refreshSecondaryWindows();
}

void ClearanceTableWindow::mergeClasses() {
    if (!rulesEditable()) return;
    board::RouterBoard& b = *controller().getBoard();
    board::ClearanceTable& table = b.rules().clearanceTable();
    // Classes 0 and 1 are never merged away.
    for (int i = table.classCount() - 1; i >= 2; --i) {
        // The target may be any other class, 0 and 1 included. If classes 2 and 4 are equal, 4 is
        // offered first for merging into 2; when that is declined, 2 is later offered for merging
        // into 4.
        for (int j = table.classCount() - 1; j >= 0; --j) {
            if (j == i || !table.sameClearances(i, j)) continue;
            const std::string* name = table.className(i);
            // A refusal ends the search for this class, so each class is asked about at most once
            // in a run.
            if (!ask(format("merge_question", {name != nullptr ? *name : std::string()}))) break;
            const auto lock = b.writeLock();
            // Items must move to the class that stays before the old one can be removed, since a
            // class still in use is not removed.
            b.replaceClearanceClass(i, j);
            if (!b.removeClearanceClass(i)) {
                std::cout << "ClearanceTableWindow.mergeClasses: class " << i << " is still in use\n";
                return;
            }
            break;
        }
    }
    rebuildTable();
    boardWindow().refreshSecondaryWindows();
}

} // namespace marrowick::ui
