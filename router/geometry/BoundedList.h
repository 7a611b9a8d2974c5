#pragma once

#include <array>
#include <cstddef>

namespace marrowick::geometry {

// A list of at most N values kept inline: small results of hot operations
// (crossing indices, cut lines) without heap allocation.
template <typename T, std::size_t N>
class BoundedList {
public:
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    static constexpr std::size_t capacity() { return N; }
    constexpr const T& operator[](std::size_t i) const { return items_[i]; }
    constexpr T& operator[](std::size_t i) { return items_[i]; }
    constexpr const T* begin() const { return items_.data(); }
    constexpr const T* end() const { return items_.data() + size_; }
    // Precondition: size() < N.
    constexpr void push_back(const T& v) { items_[size_++] = v; }

    friend constexpr bool operator==(const BoundedList& a, const BoundedList& b) {
        if (a.size_ != b.size_) return false;
        for (std::size_t i = 0; i < a.size_; ++i)
            if (!(a.items_[i] == b.items_[i])) return false;
        return true;
    }

private:
    std::array<T, N> items_{};
    std::size_t size_ = 0;
};

} // namespace marrowick::geometry
