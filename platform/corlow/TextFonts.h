#pragma once

#include "platform/mfc/CString.h"
#include "platform/pellan/CPoint.h"

#include <vector>

// The fonts text is drawn with, read once per process and kept (behind a
// lock). Glyph coordinates are in capital heights: a capital letter stands
// from 0 to 1 above the base line; x runs from the glyph's left edge.
namespace textfonts {

struct Glyph {
    // Stroke font: pen paths (each drawn from its first point on); type
    // font: closed contours as the font gives them.
    std::vector<std::vector<CLargePoint>> paths;
    double advance = 0;
};

// The Hershey simplex Roman glyph of the character; false when the font
// has none (or cannot be read).
bool StrokeGlyph(unsigned char c, Glyph& glyph);

// The glyph of the character from the font file (empty: DejaVu Sans);
// curves come as chords. False when neither the file nor the default font
// can be read or the font lacks the character.
bool TypeGlyph(const CString& file, unsigned long c, Glyph& glyph);

// The default type font's file.
const char* DefaultTypeFontFile();

} // namespace textfonts
