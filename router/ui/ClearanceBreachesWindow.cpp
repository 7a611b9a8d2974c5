/*
 * Lists the board's clearance breaches by place and turns chosen entries back into board items.
 * The fill step gathers the breaches item by item into a map keyed by place, which drops repeats
 * and sorts at once, and then hands the entries to the base list. Each entry keeps its breach
 * record, so texts and details can be made later and collectItems can reach both items of the
 * breach. After a selection the controller is told to show the breaches of what is selected.
 */
#include "router/ui/ClearanceBreachesWindow.h"

#include "router/board/BoardItem.h"
#include "router/board/ClearanceBreach.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/Messages.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/interaction/BoardController.h"
#include "router/ui/ListWindowTexts.h"

#include <map>
#include <tuple>

namespace marrowick::ui {

namespace {

// One breach with its place in the user's unit. Its text is made when
// asked for: a board full of breaches lists far more entries than anyone
// reads.
class ViolationEntry final : public ListEntry {
public:
    ViolationEntry(board::ClearanceBreachPtr breach, geometry::RealPoint location, std::string layerName,
                   board::Locale locale)
        : breach_(std::move(breach)), location_(location), layerName_(std::move(layerName)), locale_(locale) {}

    const board::ClearanceBreachPtr& breach() const { return breach_; }
    // Builds the line from the kinds of both items, the place and the layer name, in the locale
    // stored with the entry. Both items of the breach must exist, as they are dereferenced here.
    std::string text() const override {
        const std::string at = board::Messages::join({"(", ListWindowBase::numberText(locale_, location_.x), ", ",
                                                      ListWindowBase::numberText(locale_, location_.y), ")"});
        return listFormat(locale_, "clearance_breach",
                          {ClearanceBreachesWindow::itemKindName(*breach_->item(), locale_),
                           ClearanceBreachesWindow::itemKindName(*breach_->otherItem(), locale_), at, layerName_});
    }
    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override {
        breach_->printInfo(output, locale);
    }

private:
    board::ClearanceBreachPtr breach_;
    // Converted to user units when the list was filled, so a later change of unit does not reach
    // an entry already made.
    geometry::RealPoint location_;
    std::string layerName_;
    board::Locale locale_;
};

// Breaches by place: x, then y, then layer. The two records of one breach
// share their place and give one entry.
using ViolationPlace = std::tuple<double, double, int>;

} // namespace

ClearanceBreachesWindow::ClearanceBreachesWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::CLEARANCE_BREACHES, "clearance_breaches") {}

// ViolationEntry::text calls this for both items of a breach. A type without a case of its own
// gets the text for an unknown kind, so each item can be named.
std::string ClearanceBreachesWindow::itemKindName(const board::BoardItem& item, const board::Locale& locale) {
    switch (item.type()) {
    case board::ItemType::PIN: return listText(locale, "kind_pin");
    case board::ItemType::VIA: return listText(locale, "kind_via");
    case board::ItemType::TRACE: return listText(locale, "kind_trace");
    case board::ItemType::COPPER_AREA: return listText(locale, "kind_copper_area");
    case board::ItemType::VIA_KEEPOUT: return listText(locale, "kind_via_keepout");
    case board::ItemType::PLACEMENT_KEEPOUT: return listText(locale, "kind_placement_keepout");
    case board::ItemType::KEEPOUT: return listText(locale, "kind_keepout");
    case board::ItemType::BOARD_OUTLINE: return listText(locale, "kind_board_outline");
    default: return listText(locale, "kind_unknown");
    }
}

void ClearanceBreachesWindow::fill(const board::RouterBoard& board) {
    // Iterating the map gives the list order: the places (1.5, 2, 0) and (1.5, 2, 1) stay two
    // entries, with the lower layer first.
    std::map<ViolationPlace, ListEntryPtr> entries;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        for (board::ClearanceBreachPtr& breach : item->clearanceViolations()) {
            // A breach without a shape is placed at the board's origin, so it still gets an entry.
            const geometry::RealPoint centre =
                breach->shape() ? breach->shape()->centreOfGravity() : geometry::RealPoint(0, 0);
            const geometry::RealPoint location = toUser(centre);
            const ViolationPlace place(location.x, location.y, breach->layer());
            // The first record met at a place is the one kept. Coordinates are compared exactly,
            // so records fall together only when their converted centres are equal.
            if (entries.contains(place)) continue;
            const int layer = breach->layer();
            entries.emplace(place, std::make_shared<ViolationEntry>(std::move(breach), location,
                                                                    layerName(board, layer), locale()));
        }
    });
    for (auto& [place, entry] : entries) addEntry(std::move(entry));
}

board::ItemSet ClearanceBreachesWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                                     const board::RouterBoard&) const {
    board::ItemSet items;
    for (const ListEntryPtr& entry : entries) {
        // The unchecked cast holds because fill adds no other kind of entry to this window. Adding
        // another entry type there would need a checked cast here.
        const board::ClearanceBreachPtr& breach = static_cast<const ViolationEntry&>(*entry).breach();
        items.insert(breach->item());
        items.insert(breach->otherItem());
    }
    return items;
}

void ClearanceBreachesWindow::afterSelecting() { controller().showSelectionViolations(); }

} // namespace marrowick::ui
