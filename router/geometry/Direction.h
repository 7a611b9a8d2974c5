#pragma once

#include "router/geometry/IntegerDirection.h"
#include "router/geometry/RationalDirection.h"
#include "router/geometry/Vector.h"

#include <optional>
#include <string>
#include <variant>

namespace marrowick::geometry {

// A direction of either kind. Directions are ordered by angle (compareTo) and
// are the same when parallel and pointing the same way (equals).
class Direction {
public:
    constexpr Direction() : d_(IntegerDirection{}) {}
    constexpr Direction(IntegerDirection d) : d_(d) {}
    Direction(RationalDirection d) : d_(std::move(d)) {}

    static constexpr IntegerDirection DIRECTION_NULL{0, 0};
    static constexpr IntegerDirection DIRECTION_EAST{1, 0};
    static constexpr IntegerDirection DIRECTION_NORTHEAST{1, 1};
    static constexpr IntegerDirection DIRECTION_NORTH{0, 1};
    static constexpr IntegerDirection DIRECTION_NORTHWEST{-1, 1};
    static constexpr IntegerDirection DIRECTION_WEST{-1, 0};
    static constexpr IntegerDirection DIRECTION_SOUTHWEST{-1, -1};
    static constexpr IntegerDirection DIRECTION_SOUTH{0, -1};
    static constexpr IntegerDirection DIRECTION_SOUTHEAST{1, -1};

    bool isInteger() const { return d_.index() == 0; }
    bool isRational() const { return d_.index() == 1; }
    const IntegerDirection* asInteger() const { return std::get_if<IntegerDirection>(&d_); }
    const RationalDirection* asRational() const { return std::get_if<RationalDirection>(&d_); }
    bool isNull() const;

    double angle() const;
    int compareTo(const Direction& other) const;
    int compareAround(const Direction& y, const Direction& z) const;
    Vector getVector() const;
    bool isDiagonal() const;
    bool isOctilinear() const;
    bool isOrthogonal() const;
    IntegerDirection bisector(const Direction& other) const;
    Direction negate() const;
    SignValue projectionSign(const Direction& other) const;
    LineSide sideOf(const Direction& other) const;
    Direction turn45Degree(int n) const;

    // None when a equals b.
    static std::optional<Direction> fromPoints(const Point& a, const Point& b);
    static Direction fromVector(const Vector& v);
    // The rounded unit vector times 10000, reduced by the gcd.
    static IntegerDirection fromAngle(double angle);
    // Parallel and pointing the same way; the null direction equals itself.
    static bool equals(const Direction& a, const Direction& b);
    friend bool operator==(const Direction& a, const Direction& b) { return equals(a, b); }

    std::string toString() const;

    template <typename F>
    decltype(auto) visit(F&& f) const {
        return std::visit(std::forward<F>(f), d_);
    }

private:
    std::variant<IntegerDirection, RationalDirection> d_;
};

} // namespace marrowick::geometry
