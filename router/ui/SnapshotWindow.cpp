/*
 * Keeps a list of captured views and brings a chosen one back to the board. The vector of
 * snapshots and the list widget run in parallel: a row number is the index into both, so whatever
 * changes one must change the other. A restore first lets the snapshot act on the controller, then
 * copies colours and view position as its captured switches say, and refreshes the windows last.
 * The state written to the snapshot file is a plain sequence of fields that the reader takes back
 * in the same order.
 */
#include "router/ui/SnapshotWindow.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/DrawingKinds.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/DrawingContextSnapshot.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SettingsSnapshot.h"
#include "router/interaction/SnapshotFile.h"
#include "router/interaction/ViewSnapshot.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ColorWindow.h"
#include "router/ui/DisplayWindowTexts.h"
#include "router/ui/ListViewState.h"
#include "router/ui/SnapshotAttributesWindow.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace marrowick::ui {

namespace {

// The colour tables of the snapshot's drawing context into the live one.
void copySnapshotColours(const board::DrawingContext& from, board::DrawingContext& to) {
    for (board::ItemColorColumn column : board::itemColorColumnValues()) {
        if (column == board::ItemColorColumn::LAYER_NAME) continue;
        const board::DrawingContext::ColoursPtr colours = from.getItemColours().getColumnColours(column);
        // A column is copied only when its row count equals the live table's: one of 4 rows is
        // left out when the live table has 2, which then keeps its own colours.
        if (colours && static_cast<int>(colours->size()) == to.getItemColours().rowCount())
            to.getItemColours().setColumnColours(*colours, column);
    }
    for (board::OtherColorKind kind : board::otherColorKindValues())
        to.getOtherColours().set(kind, from.getOtherColours().get(kind));
}

} // namespace

SnapshotWindow::SnapshotWindow(BoardWindow& boardWindow) : SecondaryWindow(boardWindow, SecondaryWindowIndex::SNAPSHOT) {
    setObjectName("snapshot_window");
    const board::Locale& locale = boardWindow.getLocale();
    setWindowTitle(displayQText(locale, "snapshot_title"));
    auto* layout = new QVBoxLayout(this);
    const auto button = [&](std::string_view key, bool withTip) {
        auto* b = new QPushButton(displayQText(locale, key), this);
        // A string_view need not end in a null character, so its length is passed along.
        b->setObjectName(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        if (withTip) b->setToolTip(displayQText(locale, std::string(key) + "_tip"));
        return b;
    };
    QPushButton* restore = button("restore", true);
    connect(restore, &QPushButton::clicked, this, [this] { restoreSelected(); });
    layout->addWidget(restore);
    list_ = new QListWidget(this);
    list_->setFixedSize(200, 100);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { restoreSelected(); });
    layout->addWidget(list_);
    auto* bottom = new QGridLayout();
    QPushButton* create = button("create", true);
    nameField_ = new QLineEdit(this);
    nameField_->setObjectName("name");
    // Fits the starting counter of 0, as the field offers the counter plus one.
    nameField_->setText(displayQText(locale, "snapshot_word") + " 1");
    QPushButton* remove = button("remove", false);
    QPushButton* removeAllButton = button("remove_all", false);
    QPushButton* attributes = button("attributes", true);
    connect(create, &QPushButton::clicked, this, [this] { createSnapshot(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(removeAllButton, &QPushButton::clicked, this, [this] { removeAll(); });
    connect(attributes, &QPushButton::clicked, this, [this] { showAttributesWindow(); });
    bottom->addWidget(create, 0, 0);
    bottom->addWidget(nameField_, 0, 1);
    bottom->addWidget(remove, 1, 0);
    bottom->addWidget(removeAllButton, 2, 0);
    bottom->addWidget(attributes, 3, 0);
    layout->addLayout(bottom);
    // Its parent is the board window, which therefore deletes it. Hiding and showing it together
    // with this window has to be passed on by hand, as the next two methods do.
    attributesWindow_ = new SnapshotAttributesWindow(boardWindow, &boardWindow);
    adjustSize();
}

void SnapshotWindow::hideRememberingVisibility() {
    attributesWindow_->hideRememberingVisibility();
    SecondaryWindow::hideRememberingVisibility();
}

void SnapshotWindow::showIfWasVisible() {
    attributesWindow_->showIfWasVisible();
    SecondaryWindow::showIfWasVisible();
}

// The list needs nothing here, since the methods that change the snapshots update it themselves.
void SnapshotWindow::refresh() { attributesWindow_->refresh(); }

std::string SnapshotWindow::nameFieldText() const { return nameField_->text().toStdString(); }

int SnapshotWindow::selectedIndex() const { return list_->currentRow(); }

void SnapshotWindow::setSelectedIndex(int index) { list_->setCurrentRow(index); }

// clear() drops the selection too, so selectedIndex() gives -1 until a row is chosen again.
void SnapshotWindow::showSnapshots() {
    list_->clear();
    for (const auto& snapshot : snapshots_) list_->addItem(QString::fromStdString(snapshot->name()));
}

// When capture() gives nothing, the list, the counter and the name stay as they are. The counter
// does not go down on a removal: after two creations and one removal the field offers 3. Names may
// repeat, because a snapshot is found by its row and not by its name.
void SnapshotWindow::createSnapshot() {
    std::shared_ptr<const interaction::ViewSnapshot> snapshot =
        interaction::ViewSnapshot::capture(nameFieldText(), boardWindow().controller());
    if (!snapshot) return;
    snapshots_.push_back(std::move(snapshot));
    // The local pointer is empty after the move, so the name comes from the stored snapshot.
    list_->addItem(QString::fromStdString(snapshots_.back()->name()));
    ++snapshotCounter_;
    nameField_->setText(displayQText(boardWindow().getLocale(), "snapshot_word") +
                        QString(" %1").arg(snapshotCounter_ + 1));
}

void SnapshotWindow::removeSelected() {
    const int index = selectedIndex();
    if (index < 0 || index >= snapshotCount()) return;
    // One index, taken before either container changes, serves both, which keeps rows and
    // snapshots matched. takeItem() gives the item up to the caller, hence the delete.
    snapshots_.erase(snapshots_.begin() + index);
    delete list_->takeItem(index);
}

void SnapshotWindow::removeAll() {
    snapshots_.clear();
    list_->clear();
}

void SnapshotWindow::showAttributesWindow() {
    // Placed beside this window at the first showing only, so that later calls leave it where the
    // user has moved it.
    if (!attributesPlaced_) {
        attributesWindow_->move(pos() + QPoint(200, 0));
        attributesPlaced_ = true;
    }
    attributesWindow_->refresh();
    attributesWindow_->show();
}

// With three snapshots row 1 leads to row 2, and row 2 stays. Without a selection the index is -1
// and nothing is selected.
void SnapshotWindow::selectNext() {
    if (!isVisible()) return;
    const int index = selectedIndex();
    if (index >= 0 && index + 1 < snapshotCount()) setSelectedIndex(index + 1);
}

void SnapshotWindow::selectPrevious() {
    if (!isVisible()) return;
    const int index = selectedIndex();
    if (index > 0) setSelectedIndex(index - 1);
}

void SnapshotWindow::restoreSelected() {
    const int index = selectedIndex();
    interaction::BoardController& c = boardWindow().controller();
    // The snapshot keys are ignored while a worker runs; so is this.
    if (index < 0 || index >= snapshotCount() || c.isBusy()) return;
    const interaction::ViewSnapshot& s = snapshot(index);
    s.restore(c);
    board::DrawingContext* context = c.getDrawingContext();
    // These are the switches captured in the snapshot, not the live ones: a later tick in the
    // attributes window does not change what an older snapshot restores.
    const interaction::ItemVisibilityFlags& on = s.settings().getSnapshotAttributes();
    if (context != nullptr && on.get(0)) {
        copySnapshotColours(s.drawingContext(), *context);
        if (auto* colours = dynamic_cast<ColorWindow*>(boardWindow().secondaryWindow(SecondaryWindowIndex::COLOUR)))
            colours->setColourTables();
    }
    if (context != nullptr && on.get(3) && s.getViewPosition()) {
        // The panel size is read from the live context only after the snapshot's transform is in
        // it, and the view position follows last.
        context->setViewTransform(*s.drawingContext().getViewTransform());
        BoardCanvas& canvas = boardWindow().canvas();
        canvas.setPanelSize(context->getPanelSize());
        canvas.setViewPosition(*s.getViewPosition());
    }
    // Comes after settings, colours and view are in place, so that the windows and the tool bar
    // pick up the restored state.
    boardWindow().refreshSecondaryWindows();
    boardWindow().refreshModeToolBar();
    if (!boardWindow().isHiddenWindow()) boardWindow().show();
    boardWindow().requestRepaint();
}

// readState() takes the same fields in the same order; a field added, dropped or moved here needs
// the same change there.
void SnapshotWindow::writeState(interaction::SnapshotOutput& out) const {
    out.writeInt(snapshotCounter_);
    out.writeInt(pos().x());
    out.writeInt(pos().y());
    out.writeBool(isVisible());
    out.writeInt(snapshotCount());
    for (const auto& snapshot : snapshots_) {
        out.writeText(snapshot->name());
        out.writeInt(snapshot->mode());
        interaction::SettingsSnapshot::writeSettings(snapshot->settings(), out);
        interaction::DrawingContextSnapshot::write(snapshot->drawingContext(), out);
        const std::optional<geometry::IntegerPoint> view = snapshot->getViewPosition();
        // Two numbers follow this flag in either case, zeros when there is no view. The list
        // states below differ: they follow only a true flag.
        out.writeBool(view.has_value());
        out.writeInt(view ? view->x : 0);
        out.writeInt(view ? view->y : 0);
        const auto* lists = dynamic_cast<const BoardListWindowStates*>(snapshot->listWindowStates().get());
        out.writeBool(lists != nullptr);
        if (lists != nullptr) lists->write(out);
    }
    writeRecord(*attributesWindow_, out);
}

void SnapshotWindow::readState(interaction::SnapshotInput& in) {
    interaction::BoardController& c = boardWindow().controller();
    const board::RouterBoard* board = c.getBoard();
    // The settings and the drawing context are read against this board and its layers. fail() is
    // relied on not to return, as the board is dereferenced in the loop.
    if (board == nullptr) in.fail("no board for the view snapshots");
    // Everything is read before anything is applied: a damaged state leaves
    // the window as it was.
    const int counter = in.readInt();
    const int x = in.readInt();
    const int y = in.readInt();
    const bool visible = in.readBool();
    // A snapshot takes far more than 16 bytes.
    const int count = in.readCount(16);
    std::vector<std::shared_ptr<const interaction::ViewSnapshot>> snapshots;
    for (int i = 0; i < count; ++i) {
        interaction::ViewSnapshot::Parts parts;
        parts.name = in.readText();
        parts.mode = in.readInt();
        parts.settings = interaction::SettingsSnapshot::readSettings(in, *board, &c.actionLog());
        parts.drawingContext = interaction::DrawingContextSnapshot::read(in, board->layers(), c.getLocale());
        const bool hasView = in.readBool();
        // Read even when there is no view, because both numbers are always written; skipping them
        // would shift every field after them.
        const int viewX = in.readInt();
        const int viewY = in.readInt();
        if (hasView) parts.viewPosition = geometry::IntegerPoint(viewX, viewY);
        if (in.readBool()) parts.listWindowStates = BoardListWindowStates::read(in);
        snapshots.push_back(interaction::ViewSnapshot::fromParts(std::move(parts)));
    }
    // Zero is valid and makes the field offer 1 again.
    if (counter < 0) in.fail("a negative snapshot counter");
    snapshots_ = std::move(snapshots);
    snapshotCounter_ = counter;
    showSnapshots();
    nameField_->setText(displayQText(boardWindow().getLocale(), "snapshot_word") +
                        QString(" %1").arg(snapshotCounter_ + 1));
    move(x, y);
    setVisible(visible);
    readRecord(*attributesWindow_, in);
    attributesWindow_->refresh();
}

} // namespace marrowick::ui
