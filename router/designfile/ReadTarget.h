#pragma once

namespace marrowick::designfile {

// What a design read needs of whoever receives the board: the board
// controller in the program, a plain holder in tools and tests. The reader of
// the structure scope adds the operation that creates the board (layers,
// outline, rule book, design context) when the board model is there; until
// then the read only asks whether a board exists.
class ReadTarget {
public:
    virtual ~ReadTarget() = default;

    virtual bool hasBoard() const = 0;
};

} // namespace marrowick::designfile
