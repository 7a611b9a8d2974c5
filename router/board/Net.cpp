/*
 * Answers a net's questions about its items by passing its number on to the board, and prints the
 * net's key figures as one line. The net keeps no item lists or totals of its own: each query goes
 * through the net table to the board set there and is asked anew on every call. Until a board is
 * set, lists come back empty and sums as zero.
 */
#include "router/board/Net.h"

#include "router/board/NetTable.h"
#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"

#include <string>

namespace marrowick::board {

namespace {
const MessageSet kNetTexts("Net",
                        {{"title", "net"},
                         {"netClass", "net class"},
                         {"pins", "pins"},
                         {"vias", "vias"},
                         {"traceLength", "trace length"}},
                        {{"title", "Netz"},
                         {"netClass", "Netzklasse"},
                         {"pins", "Pins"},
                         {"vias", "Durchkontaktierungen"},
                         {"traceLength", "Leiterbahnlänge"}});
} // namespace

// The table is kept as a plain pointer while the table holds the net by shared pointer, so a net
// that outlives its table must not be asked for its items.
Net::Net(std::string name, std::int32_t subnetNumber, std::int32_t netNumber, NetClassPtr netClass,
         NetTable& netTable, bool alternateCosts)
    : name_(std::move(name)), subnetNumber_(subnetNumber), netNumber_(netNumber), netClass_(std::move(netClass)),
      netTable_(&netTable), alternateCosts_(alternateCosts) {}

// Looked up on every call, so nets created before the board find it as soon as NetTable::setBoard
// has run. Null until then; the queries below test for that.
const NetItemQueries* Net::board() const { return netTable_->board(); }

NetItemQueries::ItemList Net::items() const {
    const NetItemQueries* b = board();
    return b ? b->itemsOfNet(netNumber_) : NetItemQueries::ItemList{};
}

NetItemQueries::PinList Net::pins() const {
    const NetItemQueries* b = board();
    return b ? b->pinsOfNet(netNumber_) : NetItemQueries::PinList{};
}

NetItemQueries::ItemList Net::fixedMembers() const {
    const NetItemQueries* b = board();
    return b ? b->fixedMembersOfNet(netNumber_) : NetItemQueries::ItemList{};
}

double Net::traceLength() const {
    const NetItemQueries* b = board();
    return b ? b->traceLengthOfNet(netNumber_) : 0.0;
}

int Net::viaCount() const {
    const NetItemQueries* b = board();
    return b ? b->viaCountOfNet(netNumber_) : 0;
}

void Net::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(kNetTexts.text(locale, "title") + " ");
    out.append(name_);
    if (netClass_) {
        out.appendSeparator();
        out.append(kNetTexts.text(locale, "netClass") + " ");
        out.appendObjectLink(netClass_->name(), kNetTexts.text(locale, "netClass"), netClass_);
    }
    out.appendSeparator();
    // The pin list is built in full just for its size, as the board offers a count for vias but
    // not for pins.
    out.append(kNetTexts.text(locale, "pins") + " " + std::to_string(pins().size()));
    out.appendSeparator();
    out.append(kNetTexts.text(locale, "vias") + " " + std::to_string(viaCount()));
    out.appendSeparator();
    out.append(kNetTexts.text(locale, "traceLength") + " ");
    out.appendLength(traceLength());
    out.newLine();
}

} // namespace marrowick::board
