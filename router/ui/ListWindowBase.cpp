/*
 * Lists board objects in a window and carries the user's selection back to the board. A fill runs
 * through recalculate: a derived class hands its entries to addEntry, which gathers them in
 * pending_, and the model receives them in one step once the board lock is released. Selection
 * travels as row numbers, which are turned into entries for actOnSelection and showInfo and stored
 * as plain numbers in a snapshot. Such numbers hold only for the current fill, so readState
 * selects them after anything that may fill the list again.
 */
#include "router/ui/ListWindowBase.h"

#include "router/board/BoardItem.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/Messages.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/SnapshotFile.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ListWindowTexts.h"
#include "router/ui/ObjectInfoWindow.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace marrowick::ui {

ListWindowBase::ListWindowBase(BoardWindow& boardWindow, SecondaryWindowIndex index, std::string keyPrefix)
    : SecondaryWindow(boardWindow, index), keyPrefix_(std::move(keyPrefix)) {
    setObjectName(QString::fromStdString(keyPrefix_ + "_window"));
    setWindowTitle(listQText(locale(), keyPrefix_ + "_title"));
    auto* layout = new QVBoxLayout(this);
    model_ = new ListEntryModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    connect(list_, &QListView::doubleClicked, this, [this] { actOnSelection(); });
    emptyLabel_ = new QLabel(listQText(locale(), keyPrefix_ + "_empty"), this);
    emptyLabel_->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(list_, 1);
    layout->addWidget(emptyLabel_);
    // The list stays hidden until a fill has brought rows; from then on recalculate shows either
    // the list or the empty label.
    list_->hide();
    auto* buttons = new QWidget(this);
    buttonPanel_ = new QGridLayout(buttons);
    buttonPanel_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buttons);
    QWidget* info = makeButton("show_info");
    QWidget* select = makeButton("select");
    QWidget* invert = makeButton("invert");
    QWidget* recalc = makeButton("recalculate");
    connect(static_cast<QPushButton*>(info), &QPushButton::clicked, this, [this] { showInfo(); });
    connect(static_cast<QPushButton*>(select), &QPushButton::clicked, this, [this] { actOnSelection(); });
    connect(static_cast<QPushButton*>(invert), &QPushButton::clicked, this, [this] { invertSelection(); });
    connect(static_cast<QPushButton*>(recalc), &QPushButton::clicked, this, [this] { recalculate(); });
    // These two calls take grid rows 0 and 1, so a button row added by a derived class's
    // constructor stands below them.
    addButtonRow(info, select);
    addButtonRow(invert, recalc);
}

interaction::BoardController& ListWindowBase::controller() const { return boardWindow().controller(); }

const board::Locale& ListWindowBase::locale() const { return boardWindow().getLocale(); }

QWidget* ListWindowBase::makeButton(std::string_view key) {
    auto* button = new QPushButton(listQText(locale(), key), this);
    // The size is passed along because a string_view need not end in a null character.
    button->setObjectName(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    button->setToolTip(listQText(locale(), std::string(key) + "_tip"));
    return button;
}

void ListWindowBase::addButtonRow(QWidget* left, QWidget* right) {
    buttonPanel_->addWidget(left, buttonRows_, 0);
    // Without a right button the second column stays empty, but the row is still used up.
    if (right != nullptr) buttonPanel_->addWidget(right, buttonRows_, 1);
    ++buttonRows_;
}

void ListWindowBase::reportBusy() const { boardWindow().boardStatusBar().setMessage(listText(locale(), "busy")); }

geometry::RealPoint ListWindowBase::toUser(const geometry::RealPoint& boardPoint) const {
    const auto& units = controller().getUnitTransformation();
    return units ? units->pointToUser(boardPoint) : boardPoint;
}

std::string ListWindowBase::numberText(const board::Locale& locale, double value) {
    // The detour through float drops digits beyond about the seventh, so rounding noise from the
    // unit conversion does not reach the text.
    return locale.formatNumber(static_cast<double>(static_cast<float>(value)), 4);
}

std::string ListWindowBase::userPointText(const geometry::RealPoint& boardPoint) const {
    const geometry::RealPoint user = toUser(boardPoint);
    return board::Messages::join({"(", numberText(user.x), ", ", numberText(user.y), ")"});
}

std::string ListWindowBase::layerName(const board::RouterBoard& board, int layer) const {
    // A layer outside the board is shown by its number: with 4 layers, 0 to 3 give names and 4
    // gives "4".
    if (layer < 0 || layer >= board.layerCount()) return std::to_string(layer);
    return board.layers().layer(layer).name;
}

board::ItemSet ListWindowBase::itemsOfNets(const board::RouterBoard& board, const std::vector<int>& nets) {
    board::ItemSet items;
    for (int net : nets)
        for (const board::BoardItemPtr& item : board.itemsOfNet(net)) items.insert(item);
    return items;
}

void ListWindowBase::setVisible(bool visible) {
    // Only the step from hidden to visible fills the list. Showing a window that is already
    // visible keeps its entries and selection, and filling first means the window appears with its
    // final size.
    if (visible && !isVisible()) recalculate();
    SecondaryWindow::setVisible(visible);
}

void ListWindowBase::addEntry(ListEntryPtr entry) { pending_.push_back(std::move(entry)); }

void ListWindowBase::recalculate() {
    // Entries left by a fill that threw must not mix with the new ones.
    pending_.clear();
    interaction::BoardController& c = controller();
    if (c.getBoard() != nullptr) {
        prepareFill();
        // The shared pointer is declared before the lock, so the lock is released first and the
        // board outlives it.
        const std::shared_ptr<board::RouterBoard> board = c.sharedBoard();
        const auto lock = board->readLock();
        fill(*board);
    }
    // Without a board pending_ is empty here, so the old entries go and the empty label appears.
    // The clear() afterwards gives the vector a definite state, since a moved-from vector has no
    // promised content.
    model_->setEntries(std::move(pending_));
    pending_.clear();
    const int rows = model_->rowCount();
    visibleRows_ = std::min(rows, MAX_VISIBLE_ROWS);
    if (rows > 0) {
        // The size hint can be -1, so at least one pixel is taken per row. Three rows of 18 pixels
        // with a frame of 1 give a height of 3 * 18 + 2 = 56.
        const int rowHeight = std::max(list_->sizeHintForRow(0), 1);
        list_->setFixedHeight(visibleRows_ * rowHeight + 2 * list_->frameWidth());
        // The longest text of the first rows stands for the width: measuring
        // every row would make and lay out the text of every entry.
        const auto& entries = model_->entries();
        QString longest;
        for (std::size_t i = 0; i < std::min<std::size_t>(entries.size(), WIDTH_SAMPLE_ROWS); ++i) {
            const QString text = QString::fromStdString(entries[i]->text());
            if (text.size() > longest.size()) longest = text;
        }
        const int width = list_->fontMetrics().horizontalAdvance(longest);
        // The 40 extra pixels leave room beside the text: a text of 300 asks for 340, while one of
        // 880 would ask for 920 and is held at 900.
        list_->setMinimumWidth(std::min(width + 40, MAX_LIST_WIDTH));
    }
    list_->setVisible(rows > 0);
    emptyLabel_->setVisible(rows == 0);
    // A window shown by its saved state keeps its saved bounds.
    if (!readingState_) adjustSize();
}

// isHidden() looks at each widget's own flag, so the answer does not depend on whether the window
// itself is on the screen.
bool ListWindowBase::showsEmptyLabel() const { return !emptyLabel_->isHidden() && list_->isHidden(); }

std::vector<std::string> ListWindowBase::entryTexts() const {
    std::vector<std::string> texts;
    for (const ListEntryPtr& entry : model_->entries()) texts.push_back(entry->text());
    return texts;
}

std::vector<int> ListWindowBase::selectedIndices() const {
    std::vector<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
    // The selection model gives no promise of list order, but callers and the snapshot rely on
    // ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ListWindowBase::selectIndices(const std::vector<int>& indices) {
    QItemSelection selection;
    for (int row : indices)
        if (row >= 0 && row < model_->rowCount()) selection.select(model_->index(row), model_->index(row));
    // The earlier selection is replaced, not extended. With ten rows, {2, 50} selects row 2 alone,
    // and an empty vector clears the selection.
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ListWindowBase::invertSelection() {
    QItemSelection all(model_->index(0), model_->index(model_->rowCount() - 1));
    // In an empty list the range is built from invalid indexes and must not be used. Otherwise
    // toggling the full range flips each row: of four rows with 0 and 2 selected, 1 and 3 remain.
    if (model_->rowCount() > 0) list_->selectionModel()->select(all, QItemSelectionModel::Toggle);
}

void ListWindowBase::actOnSelection() {
    std::vector<ListEntryPtr> entries;
    for (int row : selectedIndices()) entries.push_back(model_->entry(row));
    interaction::BoardController& c = controller();
    if (entries.empty() || c.getBoard() == nullptr) return;
    // This test has to come before collectItems, which counts on an idle board.
    if (c.isBusy()) {
        reportBusy();
        return;
    }
    board::ItemSet items = collectItems(entries, *c.getBoard());
    // Entries outlive board changes: items deleted, undone or routed anew
    // since the fill are no longer on the board and are not selected.
    std::erase_if(items, [](const board::BoardItemPtr& item) { return !item || !item->isOnBoard(); });
    if (items.empty()) return;
    // The order matters: afterSelecting finds the new selection in place, and the zoom comes last
    // so that it frames what is selected by then.
    c.selectItems(items);
    afterSelecting();
    c.zoomToSelection();
}

ObjectInfoWindow* ListWindowBase::showInfo() {
    const std::vector<int> rows = selectedIndices();
    const auto& units = controller().getUnitTransformation();
    // Without a unit transformation the entries' lengths could not be shown in the user's unit, so
    // no window opens and the caller gets null.
    if (rows.empty() || !units) return nullptr;
    board::InfoOutput::ObjectList objects;
    for (int row : rows) objects.push_back(model_->entry(row));
    ObjectInfoWindow* window = ObjectInfoWindow::showObjects(listText(locale(), keyPrefix_ + "_info"), objects,
                                                             boardWindow(), *units, this);
    window->move(pos() + QPoint(ObjectInfoWindow::CHILD_OFFSET, ObjectInfoWindow::CHILD_OFFSET));
    // The QPointer turns null by itself when the information window is deleted, so no dangling
    // pointer is left here.
    infoWindows_.emplace_back(window);
    return window;
}

void ListWindowBase::writeState(interaction::SnapshotOutput& out) const {
    const std::vector<int> rows = selectedIndices();
    // The rows come before the window's own record, and readState takes them in the same order.
    out.writeInt(static_cast<int>(rows.size()));
    for (int row : rows) out.writeInt(row);
    writeRecord(*this, out);
}

void ListWindowBase::readState(interaction::SnapshotInput& in) {
    const int count = in.readCount(4);
    std::vector<int> rows;
    // The rows are only kept for now, because reading the window's record can show the window and
    // so fill the list anew.
    for (int i = 0; i < count; ++i) rows.push_back(in.readInt());
    readingState_ = true;
    try {
        readRecord(*this, in);
    } catch (...) {
        // The flag must fall on the error path too, or later fills would no longer fit the window
        // to its content.
        readingState_ = false;
        throw;
    }
    readingState_ = false;
    // The board may have changed since the snapshot; selectIndices passes over rows that the new
    // list does not have.
    selectIndices(rows);
}

} // namespace marrowick::ui
