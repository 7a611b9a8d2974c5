#pragma once

#include "router/board/DiagnosticsLevel.h"

#include <memory>
#include <string>

namespace marrowick::designfile {
class PartLibrary;
}

namespace marrowick::board {

class BoardItem;
class BoardObserver;
class ComponentTable;
class ItemIdSource;
class ItemInputStream;
class ItemOutputStream;
class RouterBoard;
class RuleBook;
class LayerStructure;
using LayerStructurePtr = std::shared_ptr<const LayerStructure>;
using BoardItemPtr = std::shared_ptr<BoardItem>;

// The board of a board snapshot: everything a board holds, written as typed
// fields (the items through their own writeTo) and read back into a new
// board, which then builds its search trees and indexes (restoreAfterLoad).
//
// Order: layer structure, design context, rule book (clearance table, via
// types, via policies, net classes, nets, board-wide settings), part library
// (padstacks, packages, the via padstack list, part swap groups),
// components, the board's own fields, then the items in id order.
//
// Records refer to each other by number or index; the reader checks every
// such reference, every count, layer, net, clearance class and ordinal
// against what it has read, and fails through the stream (which throws)
// before a board half built could escape.
//
// Threads: write reads the board, so the caller holds the board's read lock;
// read builds a board that no other thread sees until it returns.
class BoardSerializer {
public:
    // False (after a message) when the board holds what the format cannot:
    // a padstack or package outside the board's library.
    static bool write(const RouterBoard& board, ItemOutputStream& out);

    // The board, or an exception from the stream's fail. The observer is
    // told nothing during the read (a new stub when none is given). A given
    // id source is used when it continues after the saved board's last id;
    // otherwise the board counts on from the saved last id.
    static std::shared_ptr<RouterBoard> read(ItemInputStream& in, std::shared_ptr<BoardObserver> observer,
                                             std::shared_ptr<ItemIdSource> idSource, DiagnosticsLevel level);

private:
    struct Tables;
    struct LibraryParts;

    // BoardSerializer_rules.cpp
    static void writeRules(const RuleBook& rules, ItemOutputStream& out, Tables& tables);
    static std::shared_ptr<RuleBook> readRules(ItemInputStream& in, const LayerStructurePtr& layers, Tables& tables);
    // BoardSerializer_library.cpp
    static bool writeLibrary(const designfile::PartLibrary& library, ItemOutputStream& out);
    static LibraryParts readLibrary(ItemInputStream& in, const LayerStructurePtr& layers, Tables& tables);
    static void installLibrary(designfile::PartLibrary& library, LibraryParts parts);
    static bool writeComponents(const ComponentTable& components, const designfile::PartLibrary& library,
                                ItemOutputStream& out);
    static void readComponents(ItemInputStream& in, RouterBoard& board, const Tables& tables);
    // BoardSerializer_items.cpp
    static BoardItemPtr readItem(ItemInputStream& in, RouterBoard& board, const Tables& tables);
};

} // namespace marrowick::board
