#include "router/geometry/LineBoundedShape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace marrowick::geometry {

namespace {

// Sign of cross(direction of a, direction of b), exact for all 32-bit ends.
int crossSign(const Line& a, const Line& b) {
    __int128 v = static_cast<__int128>(a.dx()) * b.dy() - static_cast<__int128>(a.dy()) * b.dx();
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// Sign of the scalar product of the two directions.
int dotSign(const Line& a, const Line& b) {
    __int128 v = static_cast<__int128>(a.dx()) * b.dx() + static_cast<__int128>(a.dy()) * b.dy();
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

bool sameDirection(const Line& a, const Line& b) { return crossSign(a, b) == 0 && dotSign(a, b) > 0; }

bool isDegenerate(const Line& l) { return l.a() == l.b(); }

constexpr std::int8_t kUnknown = -1;

// Cached sides of the normalisation passes, inline for the usual small shapes.
class SideCache {
public:
    explicit SideCache(std::size_t n) {
        if (n > inline_.size()) heap_.resize(n);
        data_ = n > inline_.size() ? heap_.data() : inline_.data();
        std::fill(data_, data_ + n, kUnknown);
        size_ = n;
    }
    std::int8_t& operator[](std::size_t i) { return data_[i]; }
    void erase(std::size_t i) {
        std::memmove(data_ + i, data_ + i + 1, size_ - i - 1);
        --size_;
    }

private:
    std::array<std::int8_t, 64> inline_{};
    std::vector<std::int8_t> heap_;
    std::int8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace

void LineBoundedShape::sortLines(std::vector<Line>& lines) {
    auto less = [](const Line& a, const Line& b) { return a.compareTo(b) < 0; };
    if (lines.size() > 32) {
        std::stable_sort(lines.begin(), lines.end(), less);
        return;
    }
    // Insertion sort: stable, no allocation, fast for border-line counts.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!less(lines[i], lines[i - 1])) continue;
        Line moving = lines[i];
        std::size_t j = i;
        do {
            lines[j] = lines[j - 1];
            --j;
        } while (j > 0 && less(moving, lines[j - 1]));
        lines[j] = moving;
    }
}

LineBoundedShapePtr LineBoundedShape::fromBorderLines(std::vector<Line> lines) {
    if (lines.empty()) return EMPTY;
    sortLines(lines);
    return normalized(std::move(lines));
}

LineBoundedShapePtr LineBoundedShape::normalized(std::vector<Line> lines, LineBoundedShapePtr same) {
    const std::size_t original = lines.size();

    // 1. Keep one line per direction: a repeated line is dropped, and of two
    //    parallel lines with the same direction the outer one is redundant.
    //    A line through one point bounds nothing.
    std::size_t m = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (isDegenerate(line)) continue;
        if (m > 0 && sameDirection(lines[m - 1], line)) {
            // The later line is inside the kept one: it replaces it.
            if (lines[m - 1].sideOf(line.a()) == LineSide::RIGHT) lines[m - 1] = line;
            continue;
        }
        if (m != i) lines[m] = line;
        ++m;
    }
    lines.resize(m);

    // 2. Passes around the cycle drop every line whose neighbours already
    //    meet inside it, and find empty regions.
    if (m > 2) {
        SideCache sides(m);
        std::size_t j = 0;
        std::size_t unchanged = 0;
        while (m > 2 && unchanged < m) {
            std::size_t pj = (j + m - 1) % m, nj = (j + 1) % m;
            const Line& prev = lines[pj];
            const Line& cur = lines[j];
            const Line& next = lines[nj];
            int d = crossSign(prev, next);
            bool remove = false;
            if (d == 0) {
                // Opposite neighbours: a strip, empty when they face away.
                if (prev.sideOf(next.a()) == LineSide::LEFT) return EMPTY;
            } else {
                if (sides[j] == kUnknown) sides[j] = static_cast<std::int8_t>(cur.sideOfIntersection(prev, next));
                LineSide s = static_cast<LineSide>(sides[j]);
                if (d > 0) {
                    remove = s != LineSide::LEFT;
                } else if (s == LineSide::LEFT && crossSign(prev, cur) >= 0 && crossSign(cur, next) >= 0) {
                    // prev and next diverge from their corner, which lies
                    // outside cur; the region is empty only when cur's
                    // reversed direction lies between theirs, so that no
                    // direction leads from the corner back into cur.
                    return EMPTY;
                }
            }
            if (remove) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(j));
                sides.erase(j);
                --m;
                sides[(j + m - 1) % m] = kUnknown;
                sides[j % m] = kUnknown;
                j = (j + m - 1) % m;
                unchanged = 0;
            } else {
                j = (j + 1) % m;
                ++unchanged;
            }
        }
    }

    // 3. Two parallel lines left: opposite ones facing away bound nothing.
    if (m == 2 && crossSign(lines[0], lines[1]) == 0 && dotSign(lines[0], lines[1]) < 0 &&
        lines[1].sideOf(lines[0].a()) == LineSide::LEFT)
        return EMPTY;

    if (m == 0) return EMPTY;
    if (m == original && same) return same;
    return std::make_shared<const LineBoundedShape>(std::move(lines));
}

} // namespace marrowick::geometry
