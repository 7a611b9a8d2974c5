#include "router/geometry/AreaWithHoles.h"

#include "router/geometry/AreaGrowthShapeTree.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OrthogonalBoundingScheme.h"
#include "router/geometry/Shape.h"
#include "router/geometry/TreeStorable.h"

#include <deque>
#include <string>

namespace marrowick::geometry {

namespace {

// One piece of the split in progress: a link of the piece list (whose order
// is the order of the result) and an entry of the box tree that finds the
// pieces a cutter may reach.
struct PieceEntry final : TreeStorable {
    ConvexPolygonShapePtr shape;
    AxisBox box;
    PieceEntry* previous = nullptr;
    PieceEntry* next = nullptr;
    ShapeTreeLeaf* leaf = nullptr;
    long id = 0;

    int compareTo(const TreeStorable& other) const override {
        long o = static_cast<const PieceEntry&>(other).id;
        return id < o ? -1 : id > o ? 1 : 0;
    }
    ShapePtr treeShape(const ShapeLookupTree&, int) override { return shape; }
    void storeTreeEntries(const ShapeLookupTree&, std::vector<ShapeTreeLeaf*> leaves) override {
        leaf = leaves.empty() ? nullptr : leaves[0];
    }
    int treeShapeCount(const ShapeLookupTree&) override { return 1; }
};

// The pieces in result order, with a tree of their boxes. A cut piece is
// replaced in place by its pieces, so the order is the one of cutting every
// piece of the list in turn, while only the pieces near a cutter are visited.
class PieceList {
public:
    explicit PieceList(const std::vector<ConvexPolygonShapePtr>& pieces)
        : tree_(OrthogonalBoundingScheme::instance()) {
        for (const ConvexPolygonShapePtr& piece : pieces) insertBefore(nullptr, piece);
    }

    std::size_t size() const { return size_; }

    // Drops the pieces without area (every cut does so for the pieces it
    // keeps).
    void dropPiecesWithoutArea() {
        for (PieceEntry* e = head_; e;) {
            PieceEntry* following = e->next;
            if (e->shape->dimension() != 2) erase(e);
            e = following;
        }
    }

    // Cuts every piece whose box interior meets the cutter's; false when the
    // stop check ended the cut.
    // The stop check is asked once for the cutter and before every piece cut.
    bool cut(const ConvexPolygonShape& cutter, const AreaWithHoles::StopCheck* stopCheck) {
        if (stopCheck && (*stopCheck)()) return false;
        const AxisBox cutterBox = cutter.boundingBox();
        tree_.overlappingLeaves(TreeBounds::of(cutterBox), near_);
        for (ShapeTreeLeaf* leaf : near_) {
            auto* entry = static_cast<PieceEntry*>(leaf->object());
            if (!entry->box.intersects(cutterBox)) continue; // the common part has no area
            if (stopCheck && (*stopCheck)()) return false;
            pieces_.clear();
            AreaWithHoles::visitAreaPieces(*entry->shape, cutter, pieces_);
            if (pieces_.size() == 1 && pieces_[0] == entry->shape) continue;
            for (ConvexPolygonShapePtr& piece : pieces_) insertBefore(entry, std::move(piece));
            erase(entry);
        }
        return true;
    }

    std::vector<ConvexPolygonShapePtr> result() const {
        std::vector<ConvexPolygonShapePtr> out;
        out.reserve(size_);
        for (const PieceEntry* e = head_; e; e = e->next) out.push_back(e->shape);
        return out;
    }

private:
    void insertBefore(PieceEntry* position, ConvexPolygonShapePtr shape) {
        PieceEntry* e;
        if (!free_.empty()) {
            e = free_.back();
            free_.pop_back();
        } else {
            e = &storage_.emplace_back();
        }
        e->shape = std::move(shape);
        e->box = e->shape->boundingBox();
        e->id = nextId_++;
        e->next = position;
        e->previous = position ? position->previous : tail_;
        (e->previous ? e->previous->next : head_) = e;
        (position ? position->previous : tail_) = e;
        tree_.insertObject(*e);
        ++size_;
    }

    void erase(PieceEntry* e) {
        (e->previous ? e->previous->next : head_) = e->next;
        (e->next ? e->next->previous : tail_) = e->previous;
        tree_.remove(e->leaf);
        e->leaf = nullptr;
        e->shape.reset();
        free_.push_back(e);
        --size_;
    }

    AreaGrowthShapeTree tree_;
    std::deque<PieceEntry> storage_;
    std::vector<PieceEntry*> free_;
    PieceEntry* head_ = nullptr;
    PieceEntry* tail_ = nullptr;
    std::size_t size_ = 0;
    long nextId_ = 0;
    std::vector<ShapeTreeLeaf*> near_;
    std::vector<ConvexPolygonShapePtr> pieces_;
};

} // namespace

void AreaWithHoles::visitAreaPieces(const ConvexPolygonShape& shape, const ConvexPolygonShape& cutter,
                                    std::vector<ConvexPolygonShapePtr>& collection) {
    for (ConvexPolygonShapePtr& piece : shape.cutout(cutter))
        if (piece && piece->dimension() == 2) collection.push_back(std::move(piece));
}

std::optional<std::vector<ConvexPolygonShapePtr>> AreaWithHoles::computePieces(const StopCheck* stopCheck) const {
    std::vector<ConvexPolygonShapePtr> borderPieces = border_->convexPieces();
    if (holes_.empty()) return borderPieces;
    PieceList list(borderPieces);
    bool limitReported = false;
    bool filtered = false;
    for (const ShapePtr& hole : holes_) {
        if (hole->dimension() < 2) {
            Diagnostics::line("geometry: a hole without area is ignored");
            continue;
        }
        for (const ConvexPolygonShapePtr& cutter : hole->convexPieces()) {
            if (cutter->dimension() < 2) continue; // cuts nothing
            if (list.size() >= PIECE_LIMIT) {
                if (!limitReported)
                    Diagnostics::line("geometry: area split stopped cutting holes at " +
                                      std::to_string(list.size()) + " pieces");
                limitReported = true;
                continue;
            }
            if (!filtered) list.dropPiecesWithoutArea();
            filtered = true;
            if (!list.cut(*cutter, stopCheck)) return std::nullopt;
        }
    }
    return list.result();
}

} // namespace marrowick::geometry
