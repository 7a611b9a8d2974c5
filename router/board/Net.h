#pragma once

#include "router/board/NetClass.h"
#include "router/board/NetItemQueries.h"
#include "router/board/output/InfoPrintable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace marrowick::board {

class NetTable;

// One electrical net: a name, a subnet number telling nets of one name apart,
// and its number (its position in the net table plus one). Nets are never
// removed, so their numbers stay for the life of the board.
class Net final : public InfoPrintable, public std::enable_shared_from_this<Net> {
public:
    Net(std::string name, std::int32_t subnetNumber, std::int32_t netNumber, NetClassPtr netClass, NetTable& netTable,
        bool alternateCosts);

    // By name, in byte order.
    int compareTo(const Net& other) const { return name_.compare(other.name_); }
    static int compare(const Net& a, const Net& b) { return a.compareTo(b); }

    const std::string& name() const { return name_; }
    std::int32_t subnetNumber() const { return subnetNumber_; }
    std::int32_t netNumber() const { return netNumber_; }
    NetTable& netTable() const { return *netTable_; }

    // Routing passes take this net's parameters from the second cost set.
    bool alternateCosts() const { return alternateCosts_; }
    const NetClassPtr& getNetClass() const { return netClass_; }
    // The board's items of this net; empty while the table has no board.
    NetItemQueries::ItemList items() const;
    NetItemQueries::PinList pins() const;
    NetItemQueries::ItemList fixedMembers() const;
    // False: the router treats the net's connections as nothing to do.
    bool routable() const { return routable_; }
    // Summed length of the net's traces; 0 without a board.
    double traceLength() const;
    int viaCount() const;
    // Name, net class, pin and via counts, trace length.
    void printInfo(InfoOutput& out, const Locale& locale) const override;
    void setNetClass(NetClassPtr netClass) { netClass_ = std::move(netClass); }
    void setAlternateCosts(bool on) { alternateCosts_ = on; }
    void setRoutable(bool on) { routable_ = on; }
    const std::string& toString() const { return name_; }

private:
    const NetItemQueries* board() const;

    std::string name_;
    std::int32_t subnetNumber_;
    std::int32_t netNumber_;
    NetClassPtr netClass_;
    NetTable* netTable_;
    bool alternateCosts_;
    bool routable_ = true;
};

} // namespace marrowick::board
