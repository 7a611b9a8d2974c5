#pragma once

namespace marrowick::board {

class BoardItem;

// The router board's view of the routing engine's connection router, which
// the board keeps between connections. The routing engine derives its
// router from it; the board only tells it about changed items and lets it go.
class ConnectionRouterHandle {
public:
    virtual ~ConnectionRouterHandle() = default;

    // The clearance class of the search tree the router works in.
    virtual int clearanceClass() const = 0;
    // The router keeps free-space rooms that a changed item may invalidate.
    virtual bool holdsRooms() const = 0;
    // Forgets the via sites and rooms that the item's shapes overlap; called
    // after every insertion and before every removal of an item.
    virtual void forgetRoomsAt(const BoardItem& item) = 0;
    // Lets go of everything it holds on the board (rooms in the search tree,
    // site data on items) before the board drops it.
    virtual void release() = 0;

protected:
    ConnectionRouterHandle() = default;
    ConnectionRouterHandle(const ConnectionRouterHandle&) = default;
    ConnectionRouterHandle& operator=(const ConnectionRouterHandle&) = default;
};

} // namespace marrowick::board
