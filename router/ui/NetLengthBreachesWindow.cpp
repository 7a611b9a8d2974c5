/*
 * Fills a list window with the nets that are too short or too long for their net class.
 * prepareFill has the controller recompute the rats nest and keeps the result; fill then asks it
 * for each net's deviation, builds one line of text per breach and adds the lines sorted by net.
 * fill uses the rats nest up, so each filling needs a prepareFill before it.
 */
#include "router/ui/NetLengthBreachesWindow.h"

#include "router/board/Net.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/InfoOutput.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/RatsNest.h"
#include "router/ui/ListWindowTexts.h"

#include <algorithm>

namespace marrowick::ui {

namespace {

// A net with its deviation from its class's limits (board units; zero or
// below: too short).
class LengthViolationEntry final : public ListEntry {
public:
    LengthViolationEntry(std::shared_ptr<const board::Net> net, double deviation, std::string text)
        : net_(std::move(net)), deviation_(deviation), text_(std::move(text)) {}

    const std::shared_ptr<const board::Net>& net() const { return net_; }
    double deviation() const { return deviation_; }
    std::string text() const override { return text_; }
    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override {
        output.appendBold(text_);
        output.newLine();
        net_->printInfo(output, locale);
    }

private:
    std::shared_ptr<const board::Net> net_;
    double deviation_;
    std::string text_;
};

} // namespace

NetLengthBreachesWindow::NetLengthBreachesWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::NET_LENGTH_BREACHES, "length_breaches") {}

void NetLengthBreachesWindow::prepareFill() { ratsNest_ = controller().recomputeRatsNest(); }

void NetLengthBreachesWindow::fill(const board::RouterBoard& board) {
    if (!ratsNest_) return;
    // The move empties the member, so the window does not hold the rats nest after filling, and
    // another fill without prepareFill adds no entries.
    const std::shared_ptr<interaction::RatsNest> ratsNest = std::move(ratsNest_);
    const board::NetTable& table = board.rules().netTable();
    const auto& units = controller().getUnitTransformation();
    // Without a unit transformation the lengths are shown in board units.
    const auto user = [&](double length) { return numberText(units ? units->boardToUser(length) : length); };
    std::vector<std::shared_ptr<LengthViolationEntry>> entries;
    for (int number = 1; number <= table.count(); ++number) {
        const double deviation = ratsNest->lengthViolationOf(number);
        const board::Net* net = table.getNet(number);
        // Exactly zero means no breach and gives no entry. The sign picks text and limit: -250 is
        // too short and quotes the minimum length, 250 is too long and quotes the maximum.
        if (deviation == 0.0 || net == nullptr) continue;
        const board::NetClassPtr& netClass = net->getNetClass();
        const bool tooShort = deviation < 0.0;
        const double limit = netClass ? (tooShort ? netClass->minTraceLength() : netClass->maxTraceLength()) : 0.0;
        std::string text = listFormat(locale(), tooShort ? "too_short" : "too_long",
                                      {net->name(), user(limit), user(net->traceLength())});
        // The entry shares ownership of the net, so the net outlives its place in the table for as
        // long as the list shows it.
        entries.push_back(std::make_shared<LengthViolationEntry>(net->shared_from_this(), deviation, std::move(text)));
    }
    // Nets that compare equal keep the order of their numbers.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->net()->compareTo(*b->net()) < 0; });
    for (auto& entry : entries) addEntry(std::move(entry));
}

// The cast relies on fill adding no other kind of entry to this window.
board::ItemSet NetLengthBreachesWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                                     const board::RouterBoard& board) const {
    std::vector<int> nets;
    for (const ListEntryPtr& entry : entries)
        nets.push_back(static_cast<const LengthViolationEntry&>(*entry).net()->netNumber());
    return itemsOfNets(board, nets);
}

} // namespace marrowick::ui
