#pragma once

#include <cstdint>

namespace marrowick::geometry::heap {

// Counts heap allocations made by the current thread (the test program
// replaces the global operator new to count them).
std::uint64_t allocationCount();

// The allocations made by this thread since construction.
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t allocations() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

} // namespace marrowick::geometry::heap
