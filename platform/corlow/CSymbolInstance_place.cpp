// Placement of a symbol instance: turning and mirroring, and the way its
// symbol's points land on the board.
#include "platform/corlow/CSymbolInstance.h"

#include "platform/pellan/PointFunctions.h"

namespace {

constexpr int kSentinel = -2147483647;

bool IsSentinel(const CPoint& p) {
    return p.x == kSentinel && p.y == kSentinel;
}

int Sum(long long a, long long b) {
    return static_cast<int>(CAngle::Normalized(a + b));
}

} // namespace

void CSymbolInstance::Rotate(const CAngle& angle) {
    m_rotation = static_cast<int>(CAngle::Normalized(static_cast<long long>(angle)));
}

void CSymbolInstance::RotateBy(const CAngle& angle, const CPoint& centre) {
    m_rotation = Sum(m_rotation, static_cast<long long>(angle));
    if (!IsSentinel(centre)) m_position = PointRotate(m_position, centre, angle);
}

// Mirroring turns the placed instance over about the vertical line through
// the centre: the turn it had runs the other way from now on.
void CSymbolInstance::Mirror(bool mirror, const CPoint& centre) {
    if (!mirror) return;
    m_mirrored = !m_mirrored;
    m_rotation = Sum(0, -static_cast<long long>(m_rotation));
    if (!IsSentinel(centre)) m_position.x = 2 * centre.x - m_position.x;
}

CPoint CSymbolInstance::ToBoard(const CPoint& symbolPoint) const {
    const CPoint q(m_mirrored ? -symbolPoint.x : symbolPoint.x, symbolPoint.y);
    const CPoint turned = PointRotate(q, CPoint(), CAngle(m_rotation));
    return CPoint(turned.x + m_position.x, turned.y + m_position.y);
}

CPoint CSymbolInstance::FromBoard(const CPoint& boardPoint) const {
    const CPoint q(boardPoint.x - m_position.x, boardPoint.y - m_position.y);
    const CPoint back = PointRotate(q, CPoint(), CAngle(Sum(0, -static_cast<long long>(m_rotation))));
    return CPoint(m_mirrored ? -back.x : back.x, back.y);
}

CAngle CSymbolInstance::AngleToBoard(const CAngle& symbolAngle) const {
    const long long a = m_mirrored ? -static_cast<long long>(symbolAngle) : static_cast<long long>(symbolAngle);
    return CAngle(Sum(a, m_rotation));
}
