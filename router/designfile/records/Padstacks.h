#pragma once

#include "router/board/core/LayerStructure.h"
#include "router/designfile/records/Padstack.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

// All padstacks of a board, numbered 1, 2, 3 ... in insertion order and never
// removed: padstack number n sits at position n - 1. Each operation is atomic.
class Padstacks {
public:
    // Every shape array made here has one slot per layer of the structure.
    explicit Padstacks(board::LayerStructurePtr layers);
    Padstacks(const Padstacks&) = delete;
    Padstacks& operator=(const Padstacks&) = delete;

    // A padstack with the one shape on every layer from max(first, 0) to
    // min(last, layer count - 1), named like add(shapes).
    PadstackPtr add(geometry::ConvexOutlinePtr shape, int firstLayer, int lastLayer);
    // The next number; the name is not checked for uniqueness.
    PadstackPtr add(std::string name, std::vector<geometry::ConvexOutlinePtr> shapes, bool attachAllowed,
                    bool layersFixed);
    // A generated name: a fixed prefix and the decimal number; both flags clear.
    PadstackPtr add(std::vector<geometry::ConvexOutlinePtr> shapes);

    int count() const;
    // Null with a message (naming the count) for a number outside 1 .. count.
    PadstackPtr get(int number) const;
    // The first padstack of that name, ignoring case; null when none.
    PadstackPtr find(std::string_view name) const;
    // A copy of the list in number order.
    std::vector<PadstackPtr> all() const;

    const board::LayerStructurePtr& layerStructure() const { return layers_; }
    int layerCount() const { return layers_ ? layers_->layerCount() : 0; }

    // The prefix of generated padstack names.
    static constexpr std::string_view NAME_PREFIX = "padstack_";

private:
    board::LayerStructurePtr layers_;
    mutable std::mutex mutex_;
    std::vector<PadstackPtr> padstacks_;
    // Positions in the list by folded name, in insertion order: a lookup by
    // name must not walk a library of thousands.
    std::map<std::string, std::vector<std::size_t>> byName_;
};

} // namespace marrowick::designfile
