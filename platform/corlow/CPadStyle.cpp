#include "platform/corlow/CPadStyle.h"

CPadStyleException* CPadStyle::AddException(const CLayer* layer, const CPadShapeValues& values) {
    m_exceptions.push_back(std::make_unique<CPadStyleException>(this, layer, values));
    return m_exceptions.back().get();
}

// Shape codes: 0 round, 1 square, 2 rectangle, 3 finger, 4 bullet, 5 cross,
// 6 chamfered rectangle, 7 rounded rectangle, 8 diamond, 9 octagon,
// 10 triangle, 11 annulus, 12 target, 13 offset finger, 14 offset bullet,
// 15 offset rectangle, 16 offset rounded rectangle, 17 offset chamfered
// rectangle, 18 C cut, 19 C offset, 20 T, 21 H, 22 wedge, 23 equilateral
// triangle. The size is the width; the second dimension the height; the
// third a corner, an inner diameter or a cut; the fourth an offset.
bool CPadStyle::HasSecondDimension(int shape) {
    switch (shape) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10:
    case 13: case 14: case 15: case 16: case 17: case 20: case 21: case 22:
        return true;
    default:
        return false;
    }
}

bool CPadStyle::HasThirdDimension(int shape) {
    switch (shape) {
    case 6: case 7: case 11: case 12: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
        return true;
    default:
        return false;
    }
}

bool CPadStyle::HasFourthDimension(int shape) {
    return shape == 19 || shape == 20 || shape == 21;
}
