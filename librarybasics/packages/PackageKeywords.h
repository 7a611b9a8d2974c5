#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// The keywords of package library files and the values of one line.
namespace package_keywords {

enum Keyword {
    kVer = 1, kName = 2, kStyle = 3, kAlias = 4, kOrient = 5, kStandoff = 6, kInside = 7, kHeight = 8, kColour = 9,
    kStem = 10, kMounts = 11, kMountColour = 12, kMountLength = 13, kMountOffset = 14, kMountStyle = 15,
    kShapeInside = 16, kPins = 17, kPinColour = 18, kPinOffset = 19, kTopClosed = 20, kTopColour = 21,
    kTopColoured = 22, kBox = 23, kStack = 24, kPipe = 25, kSphere = 26, kQuad = 27, kHex = 28, kOri = 29,
    kDisk = 30, kElbow = 31, kShape = 32, kCone = 33, kPrism = 34, kStriped = 35, kStripePin1 = 36,
    kStripeColour = 37, kRoundedEnds = 38, kMaterial = 39, kStripe5Band = 40,
};

struct Row {
    const char* name;
    int number;
    int values;     // tokens a line must have; -3 for SHAPE: at least three numbers, open
    int extra;      // tokens it may have beyond them
    bool texts;     // the tokens are texts (else numbers first, then texts)
    bool primitive; // the line makes a primitive
};

// The row of an upper-case keyword, null for none.
const Row* FindRow(const CString& keyword);
// The first row of a number: the keyword the writer uses.
const char* KeywordOf(int number);

// At most this many numbers and texts are held for one line.
inline constexpr int kMaxValues = 1000;

// The values of one line: numbers first where the row says so, texts after.
struct LineValues {
    std::vector<double> numbers = std::vector<double>(kMaxValues, 0.0);
    std::vector<CString> texts;
    int numberCount = 0;

    double Number(int i) const { return i >= 0 && i < kMaxValues ? numbers[static_cast<std::size_t>(i)] : 0.0; }
    int TextCount() const { return static_cast<int>(texts.size()); }
    CString Text(int i) const { return i >= 0 && i < TextCount() ? texts[static_cast<std::size_t>(i)] : CString(); }
};

// The character that stands for a comma in names and aliases.
inline constexpr char kCommaStandIn = '\x06';

// The values a SHAPE line needs for the segment count in values[3]: 6
// before the first segment, 3 per line segment, 6 per arc; -1 when they
// would reach past the available values.
int ShapeValuesNeeded(const double* values, int available);

} // namespace package_keywords
