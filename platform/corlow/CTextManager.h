#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <vector>

class CDesign;
class CTextStyle;

// One run of a text's characters laid out on one line with one overbar
// state: where it starts (text coordinates: the text's position at (0, 0),
// before turning and mirroring), which characters of the text it holds,
// whether it is overbarred and on which line it stands (0 first).
struct CTextString {
    CPoint origin;
    int index = 0;
    int length = 0;
    bool overbar = false;
    int line = 0;
};

// A point of a stroke font's pen: down draws a line from the point before,
// up moves there.
struct CStrokePoint {
    CPoint point;
    bool penDown = false;
};

// Lays a text out and gives its geometry in the form its style's font
// asks for: closed character outlines for a type font (read with FreeType
// from the font's file, DejaVu Sans by default), bar boxes for a barcode
// font (Code 39, each string between start and stop characters), pen
// strokes for the stroke font (the Hershey simplex Roman font). Lines break
// at '\n'; the barring character (CBoardItems::s_barringCharacter) turns the
// overbar on and off and is not drawn. The style's height is the height of
// a capital letter; lines stand 1.6 heights apart.
//
// Outlines, stroke points and transformed boxes are in design coordinates;
// string origins and barcode boxes are in text coordinates, which
// TransformPoint and TransformBox carry into the design (mirrored in x
// when asked, turned by the angle, moved to the position).
//
// Threads: a manager is used by one thread; the fonts it reads are shared
// by every manager of the process behind a lock.
class CTextManager {
public:
    // justification: 0 left, 1 centre, 2 right; underline: not 0 to
    // underline every string. With measureOnly the manager only lays the
    // strings out (no outlines or strokes are made).
    CTextManager(CDesign* design, const CString& text, const CTextStyle* style, const CPoint& position,
                 const CAngle& angle, bool mirrored, int justification, int underline, bool measureOnly);

    bool IsTypeFont() const;
    bool IsBarcodeFont() const;

    // The strings in line order; false after the last.
    bool FirstString(CTextString& string);
    bool NextString(CTextString& string);

    // Type font: the closed outlines (anticlockwise, holes as cut-outs) of
    // the characters of the string last given; false after the last.
    bool FirstShape(CBoundaryShape& outline);
    bool NextShape(CBoundaryShape& outline);
    // Barcode font: the bars of the characters (text coordinates), the
    // start and stop characters included. Characters Code 39 lacks are
    // left out (lower case stands for upper case).
    void BarcodeBoxArray(int index, int length, const CPoint& origin, std::vector<CBox>& boxes) const;
    // Stroke font: the pen points of the string last given; false after
    // the last.
    bool FirstStringStrokePoint(CStrokePoint& point);
    bool NextStringStrokePoint(CStrokePoint& point);

    // Width (text units) of the characters index .. index + length - 1.
    int StringWidth(int index, int length) const;
    // The narrow bar of the barcode font (wide bars are three times it).
    int GetBarcodeNarrow() const;

    bool GetUnderline() const { return m_underline != 0; }
    // The bars: their width (the style's line width, else a tenth of the
    // height) and the offsets of their centre lines from a string's base
    // line.
    int GetBarWidth() const;
    int GetUnderlineOffset() const;
    int GetBarOffset() const;
    int GetLineWidth() const;

    CPoint TransformPoint(const CPoint& textPoint) const;
    // The box's outline in the design, anticlockwise.
    CShape TransformBox(const CBox& box) const;

private:
    void Layout();
    void MakeShapes();
    void MakeStrokes();
    int CharacterWidth(unsigned char c) const;
    int Height() const;

    CString m_text;
    const CTextStyle* m_style;
    CPoint m_position;
    CAngle m_angle;
    bool m_mirrored;
    int m_justification;
    int m_underline;
    bool m_measureOnly;
    std::vector<CTextString> m_strings;
    std::size_t m_nextString = 0;
    const CTextString* m_current = nullptr;
    std::vector<CBoundaryShape> m_shapes;
    std::size_t m_nextShape = 0;
    std::vector<CStrokePoint> m_strokes;
    std::size_t m_nextStroke = 0;
};
