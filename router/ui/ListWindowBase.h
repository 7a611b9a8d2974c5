#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/RealPoint.h"
#include "router/ui/ListEntryModel.h"
#include "router/ui/SecondaryWindow.h"

#include <QPointer>

#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QListView;

namespace marrowick::board {
class RouterBoard;
}
namespace marrowick::interaction {
class BoardController;
}

namespace marrowick::ui {

class ObjectInfoWindow;

// A secondary window that lists one kind of board object, sorted, and takes
// the user from an entry to its place on the board: show info opens the
// entries' descriptions, select (or a double click) selects their board
// items and zooms to them. The list is read from the board each time the
// window is shown and on recalculate, never behind the user's back; between
// these it keeps the entries it has (they hold their records).
//
// Threads: event thread. A fill reads the board under its read lock, so a
// list made while a worker routes shows one consistent board.
class ListWindowBase : public SecondaryWindow {
public:
    // The list never shows more rows at once.
    static constexpr int MAX_VISIBLE_ROWS = 20;
    // Wider texts are scrolled.
    static constexpr int MAX_LIST_WIDTH = 900;
    // The rows whose texts decide the list's width.
    static constexpr std::size_t WIDTH_SAMPLE_ROWS = 200;

    // keyPrefix names the window's texts ("nets" for "nets_title", ...).
    ListWindowBase(BoardWindow& boardWindow, SecondaryWindowIndex index, std::string keyPrefix);

    void readState(interaction::SnapshotInput& in) override;
    void writeState(interaction::SnapshotOutput& out) const override;
    void setVisible(bool visible) override;

    // Reads the entries anew from the board.
    void recalculate();
    // Selects the board items of the selected entries and zooms to them;
    // nothing when none of them is still on the board.
    void actOnSelection();
    // An information window on the selected entries; none without a
    // selection.
    ObjectInfoWindow* showInfo();
    void invertSelection();

    const ListEntryModel& model() const { return *model_; }
    int entryCount() const { return model_->rowCount(); }
    std::vector<std::string> entryTexts() const;
    std::vector<int> selectedIndices() const;
    // Rows outside the list are passed over.
    void selectIndices(const std::vector<int>& indices);
    QListView& listView() const { return *list_; }
    // The empty-list label stands instead of the list.
    bool showsEmptyLabel() const;
    int visibleRowCount() const { return visibleRows_; }
    // A number as the information window shows it.
    static std::string numberText(const board::Locale& locale, double value);

protected:
    // The board's items of the selected entries, gathered by
    // actOnSelection (the board is idle then).
    virtual board::ItemSet collectItems(const std::vector<ListEntryPtr>& entries,
                                        const board::RouterBoard& board) const = 0;
    // Adds every entry through addEntry; runs under the board's read lock.
    virtual void fill(const board::RouterBoard& board) = 0;
    // What a fill needs that takes the board's lock itself (the rats
    // nest); runs before the lock is taken.
    virtual void prepareFill() {}
    // Called between selecting and zooming.
    virtual void afterSelecting() {}
    virtual void addEntry(ListEntryPtr entry);

    void addButtonRow(QWidget* left, QWidget* right);
    QWidget* makeButton(std::string_view key);
    interaction::BoardController& controller() const;
    const board::Locale& locale() const;
    const std::string& keyPrefix() const { return keyPrefix_; }
    // The status line says that the board is busy.
    void reportBusy() const;
    // A board point in the user's unit as "(x, y)" in the locale's form.
    std::string userPointText(const geometry::RealPoint& boardPoint) const;
    // A board point in the user's unit; the point itself without a unit
    // transformation.
    geometry::RealPoint toUser(const geometry::RealPoint& boardPoint) const;
    std::string layerName(const board::RouterBoard& board, int layer) const;
    // Every board item of the nets.
    static board::ItemSet itemsOfNets(const board::RouterBoard& board, const std::vector<int>& nets);
    // A number as the information window shows it.
    std::string numberText(double value) const { return numberText(locale(), value); }

private:
    std::string keyPrefix_;
    std::vector<ListEntryPtr> pending_;
    ListEntryModel* model_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QGridLayout* buttonPanel_ = nullptr;
    int buttonRows_ = 0;
    int visibleRows_ = 0;
    bool readingState_ = false;
    std::vector<QPointer<ObjectInfoWindow>> infoWindows_;
};

} // namespace marrowick::ui
