#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <memory>
#include <vector>

class CDesignItem;
class CPadStyle;
class CTextStyle;

// One item of a layer that post-processing gathered, with its final
// outlines: kind 0 shapes drawn with a line width, open or closed and
// filled; kind 2 a pad (CPPRPadShape); kind 3 a text (CPPRTextItem). The
// design item it comes from may be null. The item owns its shapes.
class CPPRItem {
public:
    enum Kind { kShapes = 0, kPad = 2, kText = 3 };

    CPPRItem(int kind, const CDesignItem* item) : m_kind(kind), m_item(item) {}
    virtual ~CPPRItem() = default;
    CPPRItem(const CPPRItem&) = delete;
    CPPRItem& operator=(const CPPRItem&) = delete;

    int GetKind() const { return m_kind; }
    const CDesignItem* GetDesignItem() const { return m_item; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    bool IsFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }

    // The shapes in order (a closed one may be a CBoundaryShape with
    // cut-outs); null after the last.
    const CShape* FirstShape(std::size_t& pos) const;
    const CShape* NextShape(std::size_t& pos) const;
    int CountShapes() const { return static_cast<int>(m_shapes.size()); }
    void AddShape(std::unique_ptr<CShape> shape) { m_shapes.push_back(std::move(shape)); }

private:
    int m_kind;
    const CDesignItem* m_item;
    int m_lineWidth = 0;
    bool m_filled = false;
    std::vector<std::unique_ptr<CShape>> m_shapes;
};

// A pad, via or mounting hole: its outline on the layer and its drill.
class CPPRPadShape : public CPPRItem {
public:
    CPPRPadShape(const CDesignItem* item, const CBoundaryShape& outline, const CPadStyle* style, const CPoint& drillAt,
                 int holeDiameter)
        : CPPRItem(kPad, item), m_outline(outline), m_style(style), m_drillAt(drillAt), m_hole(holeDiameter) {}

    bool IsDrilled() const { return m_hole > 0; }
    int GetHoleDiameter() const { return m_hole; }
    const CPadStyle* GetPadStyle() const { return m_style; }
    // Where the hole is drilled.
    const CPoint& GetDrillPosition() const { return m_drillAt; }
    // The pad's outline on the layer.
    const CBoundaryShape& GetOutline() const { return m_outline; }

private:
    CBoundaryShape m_outline;
    const CPadStyle* m_style;
    CPoint m_drillAt;
    int m_hole;
};

// What the text manager needs of a text: the string, style, position and
// angle, whether it is mirrored, its justification and underline setting.
struct CPPRTextSettings {
    CString text;
    const CTextStyle* style = nullptr;
    CPoint origin;
    CAngle angle;
    bool mirrored = false;
    int justification = 0;
    int underline = 0;
};

class CPPRTextItem : public CPPRItem {
public:
    CPPRTextItem(const CDesignItem* item, const CPPRTextSettings& settings) : CPPRItem(kText, item), m_settings(settings) {}

    const CString& GetString() const { return m_settings.text; }
    const CTextStyle* GetTextStyle() const { return m_settings.style; }
    const CPoint& GetOrigin() const { return m_settings.origin; }
    const CAngle& GetAngle() const { return m_settings.angle; }
    bool IsMirrored() const { return m_settings.mirrored; }
    int GetJustification() const { return m_settings.justification; }
    int GetUnderline() const { return m_settings.underline; }

private:
    CPPRTextSettings m_settings;
};
