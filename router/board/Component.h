#pragma once

#include "router/board/output/InfoPrintable.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/PartSwapGroup.h"
#include "router/geometry/IntegerPoint.h"

#include <memory>
#include <optional>
#include <string>

namespace marrowick::board {

// A placed (or not yet placed) instance of a library package: name,
// location, rotation, side and the package of each side. Changed only
// through its ComponentTable, which records every change for undo.
class Component final : public InfoPrintable {
public:
    // The rotation is normalised into [0, 360).
    Component(std::string name, std::optional<geometry::IntegerPoint> location, double rotation, bool onFront,
              designfile::PackagePtr packageFront, designfile::PackagePtr packageBack, int no, bool positionFixed);

    const std::string& name() const { return name_; }
    // 1 for the first component of the table.
    int no() const { return no_; }
    // None while the component is not placed.
    const std::optional<geometry::IntegerPoint>& getLocation() const { return location_; }
    // Degrees in [0, 360).
    double getRotation() const { return rotation_; }
    bool isPlaced() const { return location_.has_value(); }
    bool isOnFront() const { return onFront_; }
    bool isPositionFixed() const { return positionFixed_; }
    const designfile::PackagePtr& packageFront() const { return packageFront_; }
    const designfile::PackagePtr& packageBack() const { return packageBack_; }
    // The package of the side the component lies on.
    const designfile::PackagePtr& getPackage() const { return onFront_ ? packageFront_ : packageBack_; }
    // The library part record (set by the design reader), or null.
    const designfile::PartSwapGroupPtr& getLibraryPart() const { return libraryPart_; }
    void setLibraryPart(designfile::PartSwapGroupPtr record) { libraryPart_ = std::move(record); }

    // Toggles the side; a placed component is mirrored at the vertical line
    // through pole.
    void changeSide(geometry::IntegerPoint pole);
    // Turns counter-clockwise by angle degrees about pole. The stored rotation
    // grows by 360 - angle instead when mirrorAfterRotation is set and the
    // component lies on the back; the location always turns by angle.
    void rotate(double angle, geometry::IntegerPoint pole, bool mirrorAfterRotation);
    // n quarter turns counter-clockwise about pole.
    void turn90Degree(int n, geometry::IntegerPoint pole);
    void moveBy(geometry::IntegerVector vector);

    // A new component with the same values (the undo store's copy).
    std::shared_ptr<Component> copy() const;
    std::shared_ptr<Component> clone() const { return copy(); }
    // The order of the component numbers: the undo store's key, so that two
    // components of one name stay two entries.
    int compareTo(const Component& other) const;
    // The order of the names.
    int compareNames(const Component& other) const;
    const std::string& toString() const { return name_; }

    void printInfo(InfoOutput& output, const Locale& locale) const override;

    // r brought into [0, 360): 360 becomes 0, -90 becomes 270, 810 becomes 90.
    static double normaliseRotation(double r);

private:
    std::string name_;
    double rotation_;
    std::optional<geometry::IntegerPoint> location_;
    designfile::PartSwapGroupPtr libraryPart_;
    designfile::PackagePtr packageFront_;
    designfile::PackagePtr packageBack_;
    int no_;
    bool onFront_;
    bool positionFixed_;
};

using ComponentPtr = std::shared_ptr<const Component>;

} // namespace marrowick::board
