#include "router/routing/SearchFrontier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::routing {

namespace {

// A sort value that is not a number is taken first.
double key(const FrontierEntry& e) {
    return std::isnan(e.sortValue) ? -std::numeric_limits<double>::infinity() : e.sortValue;
}

// The heap's order: true when a comes after b.
bool later(const FrontierEntry& a, const FrontierEntry& b) {
    const double ka = key(a), kb = key(b);
    if (ka != kb) return ka > kb;
    return a.order > b.order;
}

} // namespace

void SearchFrontier::clear() {
    heap_.clear();
    nextOrder_ = 0;
}

void SearchFrontier::push(const FrontierEntry& entry) {
    heap_.push_back(entry);
    heap_.back().order = nextOrder_++;
    std::push_heap(heap_.begin(), heap_.end(), later);
}

FrontierEntry SearchFrontier::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    FrontierEntry first = heap_.back();
    heap_.pop_back();
    return first;
}

} // namespace marrowick::routing
