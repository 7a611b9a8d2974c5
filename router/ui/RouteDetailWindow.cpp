/*
 * Offers controls for the search tree kind, the insert tuning and the outline's obstacle form,
 * each acting at once when changed. The values live in the board and the interactive settings, not
 * in the window: handlers write there, and refresh reads them back into the controls. The
 * constructor calls refresh only after all controls exist, since it touches each of them.
 */
#include "router/ui/RouteDetailWindow.h"

#include "router/board/BoardBoundary.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace marrowick::ui {

RouteDetailWindow::RouteDetailWindow(BoardWindow& boardWindow)
    : SettingsWindowBase(boardWindow, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS) {
    setWindowTitle(text("route_detail_title"));
    auto* column = new QVBoxLayout(this);
    auto heading = [&](std::string_view key) {
        auto* label = new QLabel(text(key), this);
        // Every heading key needs a second text under the same key with "_tip" added, such as
        // "search_tree_tip".
        label->setToolTip(text(std::string(key) + "_tip"));
        column->addWidget(label);
    };
    heading("search_tree");
    searchTreeOn_ = new QRadioButton(text("on"), this);
    searchTreeOff_ = new QRadioButton(text("off"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(searchTreeOn_);
    group->addButton(searchTreeOff_);
    column->addWidget(searchTreeOn_);
    column->addWidget(searchTreeOff_);
    // clicked is emitted for user actions but not for setChecked, so refresh can set the buttons
    // without calling the controller.
    connect(searchTreeOn_, &QRadioButton::clicked, this, [this] { controller().setSearchTreeFlag(true); });
    connect(searchTreeOff_, &QRadioButton::clicked, this, [this] { controller().setSearchTreeFlag(false); });

    heading("insert_tuning");
    insertTuning_ = new QSlider(Qt::Horizontal, this);
    insertTuning_->setRange(0, 100);
    column->addWidget(insertTuning_);
    // Unlike clicked, valueChanged also fires when the program moves the slider, which is why
    // refresh has to block it.
    connect(insertTuning_, &QSlider::valueChanged, this, [this](int position) {
        if (interaction::InteractiveSettings* s = settings()) s->setInsertTuning(insertTuningOfPosition(position));
    });

    heading("outline_obstacle");
    outlineBox_ = new QCheckBox(text("outline_as_area"), this);
    column->addWidget(outlineBox_);
    connect(outlineBox_, &QCheckBox::clicked, this, [this](bool on) {
        board::RouterBoard* b = controller().getBoard();
        // The outline leaves and re-enters the search trees: only while idle.
        if (b == nullptr || controller().isBusy() || !b->getBoundary()) {
            // The box has already toggled itself when this handler runs. If the change is refused,
            // refresh puts the mark back to the boundary's real state.
            refresh();
            return;
        }
        // The write lock is held until the handler returns and so covers the whole change of the
        // outline.
        const auto lock = b->writeLock();
        b->getBoundary()->setAsAreaShapes(on);
    });
    refresh();
    adjustSize();
    // The outline flag is a rule-book edit.
    watchBusy();
}

void RouteDetailWindow::refresh() {
    const board::RouterBoard* b = controller().getBoard();
    const interaction::InteractiveSettings* s = settings();
    // Without a board or settings the controls keep what they last showed.
    if (b == nullptr || s == nullptr) return;
    (b->searchTrees().isDefaultTreeCompensated() ? searchTreeOn_ : searchTreeOff_)->setChecked(true);
    {
        // Without the blocker, setValue would send the position straight back into the settings,
        // though the user changed nothing.
        const QSignalBlocker quiet(insertTuning_);
        insertTuning_->setValue(positionOfInsertTuning(s->getInsertTuning()));
    }
    // A board without a boundary shows the box unchecked.
    outlineBox_->setChecked(b->getBoundary() && b->getBoundary()->isAsAreaShapes());
}

} // namespace marrowick::ui
