#pragma once

#include "platform/corlow/CPredefinedShape.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

class CPadStyle;

// The predefined values of a pad outline: kind, first size (height), second
// size (width), corner (radius, chamfer leg, ...), the rotation of the
// outline about the pad's centre and the offset of that centre from the
// connect point before rotation.
struct CPadShapeGeometry {
    EPredefinedShape kind = kFreeOutline;
    long first = 0;
    long second = 0;
    long corner = 0;
    CAngle rotation;
    CPoint offset;
};

// A pad outline: a pad style, one of its exceptions, or a connect point's
// own placed outline. The outline is the predefined shape of its values
// (kind 0: a free outline given with SetOutline), rotated and moved by the
// offset; a placed copy is also moved to its connect point.
class CPadShape : public CPredefinedShape {
public:
    CPadShape() = default;

    const CPadShapeGeometry& GetGeometry() const { return m_geometry; }
    // Builds the outline from the values about the pad's origin.
    void SetGeometry(const CPadShapeGeometry& geometry);
    // Kind 0: the outline about the pad's origin (unrotated, no offset).
    void SetOutline(const CShape& outline);
    const CShape& GetFreeOutline() const { return m_free; }

    EPredefinedShape GetKind() const { return m_geometry.kind; }
    long GetFirstSize() const { return m_geometry.first; }
    long GetSecondSize() const { return m_geometry.second; }
    long GetChamfer() const { return m_geometry.corner; }
    const CAngle& GetRotation() const { return m_geometry.rotation; }
    const CPoint& GetOffset() const { return m_geometry.offset; }

    // The style the outline comes from (itself for a style); null for none.
    virtual const CPadStyle* GetPadStyle() const { return m_style; }
    void SetPadStyle(const CPadStyle* style) { m_style = style; }
    virtual bool IsPadStyleException() const { return false; }
    // The drill diameter; 0 for a surface pad.
    virtual long GetDrillWidth() const { return 0; }
    bool IsDrilled() const { return GetDrillWidth() > 0; }

    // A copy of the outline placed at a point (a connect point's own shape):
    // it refers to this shape's style.
    CPadShape Placed(const CPoint& at) const;

private:
    void Build();

    CPadShapeGeometry m_geometry;
    CShape m_free;
    const CPadStyle* m_style = nullptr;
};

// A drill hole's outline: a circle of the style's drill diameter at a point.
// A drill made for a caller has no owner and is deleted by it.
class CDrill : public CBoundaryShape {
public:
    CDrill() = default;
    explicit CDrill(const CPadShape* style, const CPoint& at = CPoint()) { Set(style, at); }
    // A circle of the style's drill width; empty without a drill.
    void Set(const CPadShape* style, const CPoint& at = CPoint());
};
