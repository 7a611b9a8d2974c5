/*
 * Turns hatch settings into whole design units: the pitch comes first, and both the pattern's
 * shift and its reference point are worked out from it. The functions share no state.
 */
#include "platform/corlow/CShapeHatch.h"

#include <algorithm>
#include <cmath>

long CShapeHatch::Separation(double separation, unsigned char, long lineWidth) {
    const long gap = std::lround(separation);
    // A separation of 0.3 rounds to 0 and is raised to 1, so with a line width of 10 the pitch is
    // 11.
    return std::max(gap, 1L) + std::max(lineWidth, 0L);
}

CPoint CShapeHatch::Offset(long pitch, CAngle angle, double offset) {
    const double across = angle.Radians() + M_PI / 2;
    const double amount = offset * static_cast<double>(pitch);
    return CPoint(static_cast<int>(std::lround(amount * std::cos(across))),
                  static_cast<int>(std::lround(amount * std::sin(across))));
}

CPoint CShapeHatch::CalculateParams(const CBox& box, const CPoint& origin, CAngle angle, long pitch) {
    // An empty box has no middle to aim at and a pitch of 0 would divide by zero below, so the
    // origin itself is the answer.
    if (box.IsEmpty() || pitch <= 0) return origin;
    const double a = angle.Radians();
    const double ux = std::cos(a), uy = std::sin(a);   // along the lines
    const double nx = -uy, ny = ux;                    // across them
    const double cx = (static_cast<double>(box.left) + box.right) / 2 - origin.x;
    const double cy = (static_cast<double>(box.bottom) + box.top) / 2 - origin.y;
    // The line nearest the box's middle, and on it the point level with it.
    const double k = std::round((cx * nx + cy * ny) / static_cast<double>(pitch));
    const double along = cx * ux + cy * uy;
    const double x = origin.x + k * pitch * nx + along * ux;
    const double y = origin.y + k * pitch * ny + along * uy;
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}
