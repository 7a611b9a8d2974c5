#pragma once

namespace marrowick::board {

// Where board items draw their ids from.
class ItemIdSource {
public:
    virtual ~ItemIdSource() = default;
    virtual int lastId() const = 0;
    virtual int nextId() = 0;

protected:
    ItemIdSource() = default;
    ItemIdSource(const ItemIdSource&) = default;
    ItemIdSource& operator=(const ItemIdSource&) = default;
};

} // namespace marrowick::board
