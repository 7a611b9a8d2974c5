#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/pellan/CPoint.h"

// An origin mark of a design: kind 1 the relative origin, 2 the coordinate
// origin, 3 the symbol origin (0 for a mark made without a kind). A locked
// origin cannot be moved by the user. Dimensions may not be tied to one.
class COrigin : public CDesignItem {
public:
    COrigin() = default;
    COrigin(int kind, const CPoint& at) : position(at), m_kind(kind) {}
    int GetKind() const { return m_kind; }
    const CPoint& GetPosition() const { return position; }
    void SetPosition(const CPoint& at) { position = at; }
    // The host's lock kinds; kind 1 is the only one kept.
    void Lock(int) { m_locked = true; }
    bool IsLocked(int) const { return m_locked; }

    CPoint position;

private:
    int m_kind = 0;
    bool m_locked = false;
};
