/*
 * Builds a list of the loose ends of routed connections and turns chosen entries back into board
 * items. fill walks the board's items, asks traceStubPlace or viaStubPlace for a free end, and
 * wraps each hit in a RouteStubEntry with its finished text. The entries are then sorted, freed of
 * equal places and passed to addEntry. collectItems goes the other way and relies on the list
 * holding nothing but entries made by fill.
 */
#include "router/ui/RouteStubWindow.h"

#include "router/board/BoardItem.h"
#include "router/board/Net.h"
#include "router/board/RouterBoard.h"
#include "router/board/Trace.h"
#include "router/board/Via.h"
#include "router/board/output/InfoOutput.h"
#include "router/ui/ListWindowTexts.h"

#include <algorithm>
#include <optional>

namespace marrowick::ui {

namespace {

// One free end: the trace or via, its place in the user's unit and layer.
class RouteStubEntry final : public ListEntry {
public:
    RouteStubEntry(board::BoardItemPtr item, std::shared_ptr<const board::Net> net, geometry::RealPoint location,
                   int layer, std::string text)
        : item_(std::move(item)), net_(std::move(net)), location_(location), layer_(layer), text_(std::move(text)) {}

    const board::BoardItemPtr& item() const { return item_; }
    std::string text() const override { return text_; }
    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override {
        item_->printInfo(output, locale);
    }

    // By net name, then place, then layer.
    friend bool operator<(const RouteStubEntry& a, const RouteStubEntry& b) {
        // Net order decides first; x, y and layer only break ties. The item itself takes no part,
        // so two items of one net at the same place and layer compare as equal.
        if (const int byName = a.net_->compareTo(*b.net_); byName != 0) return byName < 0;
        if (a.location_.x != b.location_.x) return a.location_.x < b.location_.x;
        if (a.location_.y != b.location_.y) return a.location_.y < b.location_.y;
        return a.layer_ < b.layer_;
    }

private:
    board::BoardItemPtr item_;
    std::shared_ptr<const board::Net> net_;
    geometry::RealPoint location_;
    int layer_;
    std::string text_;
};

struct RouteStubPlace {
    geometry::RealPoint point;
    int layer = 0;
};

// A trace free at both ends yields its start only, so it gets one entry; with contacts at both
// ends there is no place.
std::optional<RouteStubPlace> traceStubPlace(const board::Trace& trace) {
    if (trace.contactsAtStart().empty()) return RouteStubPlace{trace.firstCorner().toFloat(), trace.getLayer()};
    if (trace.contactsAtEnd().empty()) return RouteStubPlace{trace.lastCorner().toFloat(), trace.getLayer()};
    return std::nullopt;
}

// A via without contacts is a stub. Otherwise all its contacts must cover the same layers: with
// one trace on layer 0 and another on layer 2 it joins layers and yields nothing, with both on
// layer 0 it is a stub.
std::optional<RouteStubPlace> viaStubPlace(const board::Via& via) {
    const geometry::RealPoint centre = via.getCentreApprox();
    const board::ItemSet contacts = via.normalContacts();
    if (contacts.empty()) return RouteStubPlace{centre, via.firstLayer()};
    // The first contact sets the range the others are compared with; the set cannot be empty here.
    const int first = (*contacts.begin())->firstLayer();
    const int last = (*contacts.begin())->lastLayer();
    for (const board::BoardItemPtr& contact : contacts)
        if (contact->firstLayer() != first || contact->lastLayer() != last) return std::nullopt;
    // All contacts on one layer range: the stub stands on its last layer, or
    // on its first when that lies between the via's first and last layer.
    const bool firstInside = first <= via.firstLayer() && first >= via.lastLayer();
    return RouteStubPlace{centre, firstInside ? first : last};
}

} // namespace

RouteStubWindow::RouteStubWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::ROUTE_STUBS, "route_stubs") {}

void RouteStubWindow::fill(const board::RouterBoard& board) {
    const board::NetTable& table = board.rules().netTable();
    std::vector<std::shared_ptr<RouteStubEntry>> entries;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        // Items with no net or with several are passed over, which also makes getNet(0) below
        // valid.
        if (item->netCount() != 1) return;
        std::optional<RouteStubPlace> place;
        const char* key = nullptr;
        if (item->isTrace()) {
            place = traceStubPlace(static_cast<const board::Trace&>(*item));
            key = "trace_stub";
        } else if (item->isVia()) {
            place = viaStubPlace(static_cast<const board::Via&>(*item));
            key = "via_stub";
        }
        // Empty for items that are neither trace nor via, whose key is still null, and for those
        // without a free end.
        if (!place) return;
        const board::Net* net = table.getNet(item->getNet(0));
        if (net == nullptr) return;
        std::string text =
            listFormat(locale(), key, {net->name(), userPointText(place->point), layerName(board, place->layer)});
        entries.push_back(std::make_shared<RouteStubEntry>(item, net->shared_from_this(), toUser(place->point),
                                                           place->layer, std::move(text)));
    });
    // Stable, so among equal entries the item met first on the board stays in front and is the one
    // that unique keeps.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return *a < *b; });
    // Equal places give one entry, as a sorted set keeps them.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) { return !(*a < *b) && !(*b < *a); }),
                  entries.end());
    for (auto& entry : entries) addEntry(std::move(entry));
}

board::ItemSet RouteStubWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                             const board::RouterBoard&) const {
    board::ItemSet items;
    for (const ListEntryPtr& entry : entries) items.insert(static_cast<const RouteStubEntry&>(*entry).item());
    return items;
}

} // namespace marrowick::ui
