/*
 * Lists connected groups that consist of nothing but traces and vias. The fill step walks the
 * board items, takes the connected set of a trace or via not seen before, drops the set if another
 * kind of item is in it, and adds the remaining ones in sorted order. Each entry keeps its item
 * set, so turning entries back into board items is a plain merge without a new search.
 */
#include "router/ui/UnconnectedRouteWindow.h"

#include "router/board/BoardItem.h"
#include "router/board/Net.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/InfoOutput.h"
#include "router/ui/ListWindowTexts.h"

#include <algorithm>
#include <iostream>
#include <unordered_set>

namespace marrowick::ui {

namespace {

// One connected group of traces and vias of one net.
class RouteItemEntry final : public ListEntry {
public:
    RouteItemEntry(board::ItemSet items, std::shared_ptr<const board::Net> net, int serial, std::string text)
        : items_(std::move(items)), net_(std::move(net)), serial_(serial), text_(std::move(text)) {}

    const board::ItemSet& items() const { return items_; }
    const board::Net& net() const { return *net_; }
    int serial() const { return serial_; }
    std::string text() const override { return text_; }
    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override {
        output.appendBold(text_);
        output.newLine();
        for (const board::BoardItemPtr& item : items_) item->printInfo(output, locale);
    }

private:
    board::ItemSet items_;
    std::shared_ptr<const board::Net> net_;
    int serial_;
    std::string text_;
};

} // namespace

UnconnectedRouteWindow::UnconnectedRouteWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::UNCONNECTED_ROUTES, "unconnected_routes") {}

void UnconnectedRouteWindow::fill(const board::RouterBoard& board) {
    std::unordered_set<const board::BoardItem*> handled;
    std::vector<std::shared_ptr<RouteItemEntry>> entries;
    const board::NetTable& table = board.rules().netTable();
    board.forEachItem([&](const board::BoardItemPtr& item) {
        // Members of a group met earlier are skipped; otherwise a group of two traces and one via
        // could be listed three times.
        if (!(item->isTrace() || item->isVia()) || !item->isConnectable() || handled.contains(item.get())) return;
        board::ItemSet group = item->connectedItems(item->getNet(0));
        bool routeOnly = true;
        int traces = 0;
        int vias = 0;
        // Runs to the end even once routeOnly is false: every member has to be marked as handled,
        // or a rejected group would be searched again from its next trace.
        for (const board::BoardItemPtr& member : group) {
            handled.insert(member.get());
            if (member->isTrace())
                ++traces;
            else if (member->isVia())
                ++vias;
            else
                routeOnly = false;
        }
        if (!routeOnly) return;
        if (item->netCount() != 1) {
            std::cout << "An unconnected route of item " << item->getId() << " has " << item->netCount()
                      << " nets; it is not listed" << std::endl;
            return;
        }
        const board::Net* net = table.getNet(item->getNet(0));
        if (net == nullptr) return;
        std::string text = listFormat(locale(), "unconnected_route",
                                      {net->name(), std::to_string(traces), std::to_string(vias)});
        // The entry shares ownership of the net, so the reference its net() returns stays valid as
        // long as the entry lives.
        entries.push_back(
            std::make_shared<RouteItemEntry>(std::move(group), net->shared_from_this(), ++entryCounter_, std::move(text)));
    });
    // Within one net the higher serial comes first: groups numbered 3 and 5 are listed as 5, 3.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        const int byName = a->net().compareTo(b->net());
        return byName != 0 ? byName < 0 : a->serial() > b->serial();
    });
    for (auto& entry : entries) addEntry(std::move(entry));
}

board::ItemSet UnconnectedRouteWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                                    const board::RouterBoard&) const {
    board::ItemSet items;
    for (const ListEntryPtr& entry : entries) {
        // The cast relies on fill, which adds only RouteItemEntry objects; another entry type
        // added there would break it.
        const board::ItemSet& group = static_cast<const RouteItemEntry&>(*entry).items();
        items.insert(group.begin(), group.end());
    }
    return items;
}

} // namespace marrowick::ui
