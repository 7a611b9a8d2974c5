#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CSegment.h"

class CHatchStyle;
class CLayer;
class CNet;
class CTemplate;
class CTrack;

// A copper outline of the board with its cut-outs (a poured or drawn copper
// area), on a layer and a net; a hatched one carries its hatch style.
class CCommonShape : public CBoundaryShape {
public:
    CCommonShape() = default;
    explicit CCommonShape(const CBoundaryShape& shape) : CBoundaryShape(shape) {}

    CNet* GetNet() const override { return m_net; }
    void SetNet(CNet* net) { m_net = net; }
    CLayer* GetLayer() const { return m_layer; }
    void SetLayer(CLayer* layer) { m_layer = layer; }
    const CHatchStyle* GetHatchStyle() const { return m_hatch; }
    void SetHatchStyle(const CHatchStyle* hatch) { m_hatch = hatch; }

private:
    CNet* m_net = nullptr;
    CLayer* m_layer = nullptr;
    const CHatchStyle* m_hatch = nullptr;
};

// The outline of a copper pour (a template): copper of its own net that
// other items measure as one piece.
class CTemplateShape : public CCommonShape {
public:
    using CCommonShape::CCommonShape;
    // The zone it was poured for; null when made alone.
    CTemplate* GetTemplate() const { return m_template; }
    void SetTemplate(CTemplate* owner) { m_template = owner; }

private:
    CTemplate* m_template = nullptr;
};

// One segment of copper with its width: a piece of a track or of a copper
// outline, standing alone as an item of a check.
class CCommonSegment : public CDesignItem {
public:
    CCommonSegment() = default;
    CCommonSegment(const CSegment& segment, long width) : m_segment(segment), m_width(width) {}

    const CSegment& GetSegment() const { return m_segment; }
    void SetSegment(const CSegment& segment) { m_segment = segment; }
    // The width of the copper; the flag is the host's (both give the same).
    long GetWidth(bool = true) const { return m_width; }
    void SetWidth(long width) { m_width = width; }
    CNet* GetNet() const override { return m_net; }
    void SetNet(CNet* net) { m_net = net; }
    CLayer* GetLayer() const { return m_layer; }
    void SetLayer(CLayer* layer) { m_layer = layer; }
    // The outline the segment is a piece of (a copper shape); null for a
    // segment of a track.
    const CShape* GetShape() const { return m_shape; }
    void SetShape(const CShape* shape) { m_shape = shape; }

private:
    CSegment m_segment;
    long m_width = 0;
    CNet* m_net = nullptr;
    CLayer* m_layer = nullptr;
    const CShape* m_shape = nullptr;
};

// A segment of a track: the track and the segment's place in its shape.
class CTrackSegment : public CCommonSegment {
public:
    CTrackSegment(CTrack* track, POSITION position);
    CTrack* GetTrack() const { return m_track; }
    POSITION GetPosition() const { return m_position; }

private:
    CTrack* m_track;
    POSITION m_position;
};
