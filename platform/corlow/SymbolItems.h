#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <vector>

class CLayer;
class CLineStyle;
class CPadStyle;
class CTextStyle;

// Where an item shows one of its values (its name, a pin number, a pin
// name): the kind of value (1 the name, 32 a pin name, 64 a pin number,
// 8192 a block's name, 16384 a block port's name), the position, the
// rotation, the text style (may be null) and the alignment code.
struct CValuePosition {
    int kind = 0;
    CPoint position;
    CAngle angle;
    const CTextStyle* style = nullptr;
    int alignment = 0;
    // A position of a named attribute ("Comment"); empty for one of a kind.
    CString name;
    const CLayer* layer = nullptr;
    bool mirrored = false;
    bool displayed = true;
    // The vertical alignment code of the text (3 its base line).
    int verticalAlignment = 3;

    const CPoint& GetPosition() const { return position; }
    const CAngle& GetAngle() const { return angle; }
    const CTextStyle* GetStyle() const { return style; }
};

// Value positions of one item, in the order added.
class CValuePositions {
public:
    void Add(const CValuePosition& value) { m_values.push_back(value); }
    // The first of that kind; null when none. The second argument is the
    // host's "create when missing", which readers never ask for.
    const CValuePosition* FindValuePosition(int kind, bool = false) const {
        for (const CValuePosition& v : m_values)
            if (v.kind == kind) return &v;
        return nullptr;
    }

    CValuePosition* FindValuePosition(int kind) {
        for (CValuePosition& v : m_values)
            if (v.kind == kind && v.name.IsEmpty()) return &v;
        return nullptr;
    }
    // The position of the named attribute (without regard to case).
    CValuePosition* FindValuePosition(const CString& name) {
        for (CValuePosition& v : m_values)
            if (!v.name.IsEmpty() && v.name.CompareNoCase(name.str()) == 0) return &v;
        return nullptr;
    }
    CValuePosition* Append(const CValuePosition& value) {
        m_values.push_back(value);
        return &m_values.back();
    }
    std::vector<CValuePosition>& Values() { return m_values; }
    const std::vector<CValuePosition>& Values() const { return m_values; }

private:
    std::vector<CValuePosition> m_values;
};

// A pad of a symbol: a numbered terminal with its pad style.
class CFreePad : public CDesignItem, public CValuePositions {
public:
    CFreePad(int number, const CPoint& position, const CPadStyle* style)
        : m_number(number), m_position(position), m_style(style) {}

    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    const CPoint& GetPosition() const { return m_position; }
    const CPadStyle* GetStyle() const { return m_style; }
    const CAngle& GetAngle() const { return m_angle; }
    void SetAngle(const CAngle& angle) { m_angle = angle; }
    // Null for a pad on every copper layer.
    const CLayer* GetLayer() const { return m_layer; }
    void SetLayer(const CLayer* layer) { m_layer = layer; }
    void SetStyle(const CPadStyle* style) { m_style = style; }

private:
    int m_number;
    CPoint m_position;
    const CPadStyle* m_style;
    CAngle m_angle;
    const CLayer* m_layer = nullptr;
};

// A drawn outline of a symbol: copper on an electrical layer, a drawing on
// any other, filled or not.
class CFreeCopper : public CDesignItem {
public:
    CFreeCopper(const CBoundaryShape& shape, const CLayer* layer, const CLineStyle* lineStyle, bool filled)
        : m_shape(shape), m_layer(layer), m_lineStyle(lineStyle), m_filled(filled) {}

    const CBoundaryShape& GetShape() const { return m_shape; }
    const CLayer* GetLayer() const { return m_layer; }
    const CLineStyle* GetLineStyle() const { return m_lineStyle; }
    bool IsFilled() const { return m_filled; }

private:
    CBoundaryShape m_shape;
    const CLayer* m_layer;
    const CLineStyle* m_lineStyle;
    bool m_filled;
};

// A text of a symbol.
class CFreeText : public CDesignItem {
public:
    CFreeText(const CString& text, const CPoint& position, const CTextStyle* style)
        : m_text(text), m_position(position), m_style(style) {}

    const CString& GetText() const { return m_text; }
    const CPoint& GetPosition() const { return m_position; }
    void SetPosition(const CPoint& position) { m_position = position; }
    const CTextStyle* GetStyle() const { return m_style; }
    const CAngle& GetAngle() const { return m_angle; }
    void SetAngle(const CAngle& angle) { m_angle = angle; }
    const CLayer* GetLayer() const { return m_layer; }
    void SetLayer(const CLayer* layer) { m_layer = layer; }
    bool IsMirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored; }

private:
    CString m_text;
    CPoint m_position;
    const CTextStyle* m_style;
    CAngle m_angle;
    const CLayer* m_layer = nullptr;
    bool m_mirrored = false;

public:
    // How the lines of the text stand to its position (0 left, 1 centre,
    // 2 right) and whether it is underlined.
    int GetJustification() const { return m_justification; }
    void SetJustification(int justification) { m_justification = justification; }
    bool IsUnderlined() const { return m_underlined; }
    void SetUnderlined(bool underlined) { m_underlined = underlined; }

private:
    int m_justification = 0;
    bool m_underlined = false;
};
