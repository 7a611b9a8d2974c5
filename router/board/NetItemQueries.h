#pragma once

#include <memory>
#include <vector>

namespace marrowick::board {

class BoardItem;
class ComponentPin;

// What a net asks of the board that holds its items. The board container
// implements it; the net table reaches it once the board exists.
class NetItemQueries {
public:
    using ItemList = std::vector<std::shared_ptr<BoardItem>>;
    using PinList = std::vector<std::shared_ptr<ComponentPin>>;

    virtual ~NetItemQueries() = default;

    // Every item that carries the net, in board order.
    virtual ItemList itemsOfNet(int netNo) const = 0;
    // The component pins among them.
    virtual PinList pinsOfNet(int netNo) const = 0;
    // The items of the net that take part in connections and cannot be pushed.
    virtual ItemList fixedMembersOfNet(int netNo) const = 0;
    // The summed length of the net's traces.
    virtual double traceLengthOfNet(int netNo) const = 0;
    virtual int viaCountOfNet(int netNo) const = 0;

protected:
    NetItemQueries() = default;
    NetItemQueries(const NetItemQueries&) = default;
    NetItemQueries& operator=(const NetItemQueries&) = default;
};

} // namespace marrowick::board
