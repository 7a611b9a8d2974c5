/*
 * Holds the fixed table that ties each keyword of a package library line to its number and to the
 * tokens the line may carry. Reading looks rows up by name and writing by number, both with a
 * linear search in table order. The length of a SHAPE line depends on its own values, so it is
 * worked out separately from the table.
 */
#include "librarybasics/packages/PackageKeywords.h"

#include <iterator>

namespace package_keywords {

namespace {

// Order matters where two names share a number: STRIPED and STRIPECOLOUR must stay before BANDING
// and BANDCOLOUR, since KeywordOf returns the first match. COLOUR with 1 value and 2 extra takes
// one to three tokens.
const Row kRows[] = {
    {"VER", kVer, 1, 0, false, false},
    {"NAME", kName, 1, 0, true, false},
    {"ALIAS", kAlias, 1, 0, true, false},
    {"ORI", kOri, 2, 0, false, false},
    {"STEM", kStem, 1, 0, true, false},
    {"STYLE", kStyle, 1, 0, true, false},
    {"STANDOFF", kStandoff, 1, 0, false, false},
    {"INSIDE", kInside, 1, 0, false, false},
    {"HEIGHT", kHeight, 1, 0, false, false},
    {"ORIENT", kOrient, 1, 0, true, false},
    {"COLOUR", kColour, 1, 2, true, false},
    {"SHAPEINSIDE", kShapeInside, 1, 0, false, false},
    {"MOUNTS", kMounts, 1, 0, false, false},
    {"MOUNTCOLOUR", kMountColour, 1, 2, true, false},
    {"MOUNTLENGTH", kMountLength, 1, 0, false, false},
    {"MOUNTOFFSET", kMountOffset, 1, 0, false, false},
    {"MOUNTSTYLE", kMountStyle, 1, 0, true, false},
    {"PINS", kPins, 1, 1, true, false},
    {"PINCOLOUR", kPinColour, 1, 2, true, false},
    {"PINOFFSET", kPinOffset, 1, 1, false, false},
    {"STRIPED", kStriped, 1, 0, false, false},
    {"STRIPEPIN1", kStripePin1, 1, 0, false, false},
    {"STRIPE5BAND", kStripe5Band, 1, 0, false, false},
    {"STRIPECOLOUR", kStripeColour, 1, 2, true, false},
    {"ROUNDEDENDS", kRoundedEnds, 1, 0, false, false},
    {"BANDING", kStriped, 1, 0, false, false},
    {"BANDCOLOUR", kStripeColour, 1, 2, true, false},
    {"TOPCLOSED", kTopClosed, 1, 0, false, false},
    {"TOPCOLOURED", kTopColoured, 1, 0, false, false},
    {"TOPCOLOUR", kTopColour, 1, 2, true, false},
    {"BOX", kBox, 7, 1, false, true},
    {"STACK", kStack, 7, 1, false, true},
    {"CONE", kCone, 7, 1, false, true},
    {"PIPE", kPipe, 8, 1, false, true},
    {"PRISM", kPrism, 8, 1, false, true},
    {"SPHERE", kSphere, 5, 1, false, true},
    {"QUAD", kQuad, 8, 1, false, true},
    {"DISK", kDisk, 6, 1, false, true},
    {"ELBOW", kElbow, 8, 1, false, true},
    {"SHAPE", kShape, -3, 1, false, true},
    {"HEX", kHex, 7, 1, false, true},
    {"MATERIAL", kMaterial, 1, 0, true, false},
};
// Adding or removing a row fails to compile until this count is changed as well.
static_assert(std::size(kRows) == 42);

} // namespace

const Row* FindRow(const CString& keyword) {
    for (const Row& row : kRows)
        if (keyword == row.name) return &row;
    return nullptr;
}

// An unknown number gives an empty text, not null.
const char* KeywordOf(int number) {
    for (const Row& row : kRows)
        if (row.number == number) return row.name;
    return "";
}


// Number of values a SHAPE line needs for its segments: 6 before the first
// segment, 3 per line, 6 per arc. -1 when they reach past the values.
int ShapeValuesNeeded(const double* values, int available) {
    if (available < 4) return -1;
    double count = values[3];
    // Written as a negated comparison so that NaN is refused too. The upper limit keeps the
    // conversion to int below in range.
    if (!(count >= 0) || count > available) return -1;
    int at = 6;
    for (int s = 0; s < static_cast<int>(count); ++s) {
        if (at >= available) return -1;
        // The first value of a segment tells its kind, 1 being an arc. A line followed by an arc
        // needs 6 + 3 + 6 = 15 values.
        at += values[at] == 1 ? 6 : 3;
        if (at > available) return -1;
    }
    return at;
}

} // namespace package_keywords
