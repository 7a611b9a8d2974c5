/*
 * Carries out the moves, turns and side changes of a component and describes it for an information
 * window. Rotation and location are changed side by side; an unplaced component has no location,
 * so only its rotation and side can change. The constructor and both kinds of turn pass the
 * rotation through normaliseRotation, so the stored angle does not grow with repeated turns.
 */
#include "router/board/Component.h"

#include "router/board/ComponentTexts.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/RealPoint.h"

#include <cmath>
#include <numbers>

namespace marrowick::board {

Component::Component(std::string name, std::optional<geometry::IntegerPoint> location, double rotation,
                     bool onFront, designfile::PackagePtr packageFront, designfile::PackagePtr packageBack, int no,
                     bool positionFixed)
    : name_(std::move(name)), rotation_(normaliseRotation(rotation)), location_(location),
      packageFront_(std::move(packageFront)), packageBack_(std::move(packageBack)), no_(no), onFront_(onFront),
      positionFixed_(positionFixed) {}

double Component::normaliseRotation(double r) {
    // fmod instead of repeated subtraction: the same result, without a
    // near-endless loop for huge values or an endless one for infinity.
    if (r >= 360) r = std::fmod(r, 360.0);
    // -450 gives -90 and then 270. A multiple such as -360 gives -0.0, which is not below 0; the
    // second test keeps it from becoming 360, which lies outside the range.
    if (r < 0) {
        r = std::fmod(r, 360.0);
        if (r < 0) r += 360;
    }
    return r;
}

// The rotation stays as it is, while getPackage answers with the other side's package from here
// on.
void Component::changeSide(geometry::IntegerPoint pole) {
    onFront_ = !onFront_;
    if (location_) location_ = location_->mirrorAtYAxis(pole);
}

// On the back with mirrorAfterRotation, a rotation of 30 turned by 90 becomes 30 + 270 = 300. The
// location is turned in floating point and rounded to whole units, so repeated turns can drift.
void Component::rotate(double angle, geometry::IntegerPoint pole, bool mirrorAfterRotation) {
    if (angle == 0) return;
    rotation_ = normaliseRotation(rotation_ + (mirrorAfterRotation && !onFront_ ? 360 - angle : angle));
    if (!location_) return;
    const geometry::RealPoint turned = geometry::RealPoint(location_->x, location_->y)
                                           .rotate(angle / 180 * std::numbers::pi, geometry::RealPoint(pole.x, pole.y));
    location_ = turned.round();
}

// Adds the quarter turns alike on both sides, unlike rotate. n may be negative: -1 takes a
// rotation of 0 to 270.
void Component::turn90Degree(int n, geometry::IntegerPoint pole) {
    if (n == 0) return;
    rotation_ = normaliseRotation(rotation_ + 90.0 * n);
    if (location_) location_ = location_->turn90Degree(n, pole);
}

void Component::moveBy(geometry::IntegerVector vector) {
    if (location_) location_ = location_->translateBy(vector);
}

// The copy shares the package and library part records with the original.
std::shared_ptr<Component> Component::copy() const { return std::make_shared<Component>(*this); }

int Component::compareTo(const Component& other) const { return no_ < other.no_ ? -1 : no_ > other.no_ ? 1 : 0; }

// std::string::compare promises only a sign, so the result is brought to -1, 0 or 1.
int Component::compareNames(const Component& other) const {
    int c = name_.compare(other.name_);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void Component::printInfo(InfoOutput& output, const Locale& locale) const {
    const MessageSet& texts = componentTexts();
    output.appendBold(Messages::join({texts.text(locale, "component"), " "}));
    output.appendBold(name_);
    if (location_) {
        output.appendSeparator();
        output.append(Messages::join({texts.text(locale, "location"), " "}));
        output.appendPoint(geometry::RealPoint(location_->x, location_->y));
        output.appendSeparator();
        output.append(Messages::join({texts.text(locale, "rotation"), " "}));
        output.appendNumber(rotation_);
        output.appendSeparator();
        output.append(texts.text(locale, onFront_ ? "front" : "back"));
    } else {
        output.appendSeparator();
        output.append(texts.text(locale, "not_placed"));
    }
    // The side may have no package; the entry is then left out.
    if (const designfile::PackagePtr& package = getPackage()) {
        output.appendSeparator();
        const std::string label = texts.text(locale, "package");
        output.append(Messages::join({label, " "}));
        output.appendObjectLink(package->name(), label, package);
    }
    if (libraryPart_) {
        output.appendSeparator();
        const std::string label = texts.text(locale, "library_part");
        output.append(Messages::join({label, " "}));
        output.appendObjectLink(libraryPart_->name(), label, libraryPart_);
    }
    output.newLine();
}

} // namespace marrowick::board
