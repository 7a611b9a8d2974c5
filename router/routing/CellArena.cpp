/*
 * Manages the lifetime of routing cells and portals: they are dropped together under a fresh
 * generation number, while hit buffers circulate between a free list and short-lived borrowers.
 */
#include "router/routing/CellArena.h"

#include <atomic>

namespace marrowick::routing {

std::uint64_t CellArena::nextGeneration() {
    // Shared by all arenas; relaxed order suffices because only uniqueness matters. The first
    // generation is 1.
    static std::atomic<std::uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

CellArena::CellArena() : generation_(nextGeneration()) {}

CellArena::~CellArena() {
    // Completed cells leave their tree in their destructor; portals refer to
    // cells only by pointer, so the order does not matter.
    reset();
}

void CellArena::reset() {
    cellPortals_.reset();
    itemPortals_.reset();
    viaSites_.reset();
    growingCells_.reset();
    maximalCells_.reset();
    obstacleCells_.reset();
    // The counters and the hit buffers are left as they are.
    generation_ = nextGeneration();
}

std::size_t CellArena::liveCells() const {
    return growingCells_.liveCount() + maximalCells_.liveCount() + obstacleCells_.liveCount();
}

std::size_t CellArena::livePortals() const {
    return cellPortals_.liveCount() + itemPortals_.liveCount() + viaSites_.liveCount();
}

CellArena::HitBuffer::HitBuffer(CellArena& arena) : arena_(arena) {
    if (arena.freeHitBuffers_.empty()) {
        // Each vector has its own heap allocation, so lent pointers stay valid when hitBuffers_
        // grows.
        arena.hitBuffers_.push_back(std::make_unique<std::vector<geometry::TreeSearchHit>>());
        hits_ = arena.hitBuffers_.back().get();
    } else {
        hits_ = arena.freeHitBuffers_.back();
        arena.freeHitBuffers_.pop_back();
    }
    hits_->clear();
}

CellArena::HitBuffer::~HitBuffer() { arena_.freeHitBuffers_.push_back(hits_); }

} // namespace marrowick::routing
