#pragma once

#include "router/board/output/Locale.h"
#include "router/geometry/RealPoint.h"

#include <string>
#include <vector>

namespace marrowick::board {

// A board shape converted into user units, describing itself as one line of
// text in its locale ("circle: centre = (1, 2), radius 0.5").
class UserUnitShape {
public:
    virtual ~UserUnitShape() = default;

    const Locale& locale() const { return locale_; }
    void setLocale(const Locale& locale) { locale_ = locale; }
    virtual std::string toString() const = 0;

protected:
    explicit UserUnitShape(const Locale& locale) : locale_(locale) {}
    UserUnitShape(const UserUnitShape&) = default;
    UserUnitShape& operator=(const UserUnitShape&) = default;

    // A point as "(x, y)", numbers in the locale's form.
    std::string pointText(const geometry::RealPoint& point) const;

private:
    Locale locale_;
};

class UserUnitCircle final : public UserUnitShape {
public:
    UserUnitCircle(const geometry::RealPoint& centre, double radius, const Locale& locale)
        : UserUnitShape(locale), centre(centre), radius(radius) {}

    // The centre appears only when it is not the origin.
    std::string toString() const override;

    geometry::RealPoint centre;
    double radius;
};

class UserUnitBox final : public UserUnitShape {
public:
    UserUnitBox(const geometry::RealPoint& lowerLeft, const geometry::RealPoint& upperRight, const Locale& locale)
        : UserUnitShape(locale), lowerLeft(lowerLeft), upperRight(upperRight) {}

    std::string toString() const override;

    geometry::RealPoint lowerLeft;
    geometry::RealPoint upperRight;
};

class UserUnitPolygon final : public UserUnitShape {
public:
    UserUnitPolygon(std::vector<geometry::RealPoint> corners, const Locale& locale)
        : UserUnitShape(locale), corners(std::move(corners)) {}

    std::string toString() const override;

    std::vector<geometry::RealPoint> corners;
};

} // namespace marrowick::board
