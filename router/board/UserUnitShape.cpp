/*
 * Writes circles, boxes and polygons in user units as one line of text. Each toString takes its
 * words from the shared message set and its numbers from the shape's own locale, and points go
 * through pointText so that they look alike in all three.
 */
#include "router/board/UserUnitShape.h"

#include "router/board/output/Messages.h"

namespace marrowick::board {

namespace {

// The keys are repeated as literals in the toString methods, so a renamed key must change in both
// language lists and there.
const MessageSet kUserUnitShapeTexts("userUnitShape",
                       {
                           {"circle", "circle"},
                           {"centre", "centre"},
                           {"radius", "radius"},
                           {"rectangle", "rectangle"},
                           {"lower_left", "lower left"},
                           {"upper_right", "upper right"},
                           {"polygon", "polygon"},
                       },
                       {
                           {"circle", "Kreis"},
                           {"centre", "Mittelpunkt"},
                           {"radius", "Radius"},
                           {"rectangle", "Rechteck"},
                           {"lower_left", "links unten"},
                           {"upper_right", "rechts oben"},
                           {"polygon", "Polygon"},
                       });

} // namespace

std::string UserUnitShape::pointText(const geometry::RealPoint& point) const {
    // A comma is the decimal separator in German, so the coordinates are
    // parted by a semicolon there.
    std::string text = "(";
    text += locale_.formatNumber(point.x);
    // The test looks at the separator, not the language, so another locale with a decimal comma
    // gets the semicolon too: (1,5; 2,5).
    text += locale_.decimalSeparator() == ',' ? "; " : ", ";
    text += locale_.formatNumber(point.y);
    text += ')';
    return text;
}

std::string UserUnitCircle::toString() const {
    std::string text = kUserUnitShapeTexts.text(locale(), "circle");
    text += ':';
    // The comparison is exact, so a centre slightly off the origin is still printed. At the origin
    // the text is just the word for circle, a colon and the radius.
    if (centre != geometry::RealPoint::ZERO) {
        text += ' ';
        text += kUserUnitShapeTexts.text(locale(), "centre");
        text += " = ";
        text += pointText(centre);
        text += ',';
    }
    text += ' ';
    text += kUserUnitShapeTexts.text(locale(), "radius");
    text += ' ';
    // The radius is narrowed to float first, which leaves about seven significant digits.
    text += locale().formatNumber(static_cast<float>(radius));
    return text;
}

std::string UserUnitBox::toString() const {
    std::string text = kUserUnitShapeTexts.text(locale(), "rectangle");
    text += ": ";
    text += kUserUnitShapeTexts.text(locale(), "lower_left");
    text += " = ";
    text += pointText(lowerLeft);
    text += ", ";
    text += kUserUnitShapeTexts.text(locale(), "upper_right");
    text += " = ";
    text += pointText(upperRight);
    return text;
}

std::string UserUnitPolygon::toString() const {
    std::string text = kUserUnitShapeTexts.text(locale(), "polygon");
    text += ':';
    // Without corners the text ends after the colon.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        text += i == 0 ? " " : ", ";
        text += pointText(corners[i]);
    }
    return text;
}

} // namespace marrowick::board
