#pragma once

#include "platform/mfc/WinTypes.h"
#include "platform/pellan/CPoint.h"

class CDesignItem;

// Where a dimension end or a call-out is tied to a design item, so that it
// can follow the item after an edit: the item, how the point is taken from
// it (the type, low 16 bits of the type word; the flag bits above them) and,
// for an item with an outline, the segment and the place on it (a vertex of
// the segment and the distance from it). The segment's position is only a
// record: the outline may have been edited since, so users check it against
// the outline's current positions before they use it.
class CAttachment {
public:
    // Flag bits of the type word.
    static constexpr UINT kOnSegment = 0x10000;
    static constexpr UINT kAngularLines = 0x20000;
    static constexpr UINT kAngularMidpoint = 0x40000;

    // The low 16 bits of the type word.
    UINT GetType() const { return m_type & 0xFFFF; }
    // The bits above the type.
    UINT GetFlags() const { return m_type & ~0xFFFFu; }
    UINT GetTypeWord() const { return m_type; }
    void SetTypeWord(UINT word) { m_type = word; }
    void SetType(UINT type) { m_type = (m_type & ~0xFFFFu) | (type & 0xFFFF); }
    void SetFlags(UINT flags) { m_type = (m_type & 0xFFFF) | (flags & ~0xFFFFu); }

    void SetSegmentInfo(POSITION segment, bool atStart, int distance) {
        m_segment = segment;
        m_atStart = atStart;
        m_distance = distance;
    }
    POSITION GetSegmentPosition() const { return m_segment; }
    bool IsAtStart() const { return m_atStart; }
    int GetDistance() const { return m_distance; }

    // From the item's position to the point.
    const CPoint& GetOffset() const { return m_offset; }
    void SetOffset(const CPoint& offset) { m_offset = offset; }

    CDesignItem* GetDesignItem() const { return m_item; }
    void SetDesignItem(CDesignItem* item) { m_item = item; }

    // For an end tied to an outline but to none of its segments: which of
    // the outline's two extremes along the measuring direction it takes,
    // -1 the lower, 1 the higher, 0 not recorded.
    int GetExtreme() const { return m_extreme; }
    void SetExtreme(int extreme) { m_extreme = extreme; }

private:
    UINT m_type = 0;
    POSITION m_segment = nullptr;
    bool m_atStart = true;
    int m_distance = 0;
    CPoint m_offset;
    CDesignItem* m_item = nullptr;
    int m_extreme = 0;
};
