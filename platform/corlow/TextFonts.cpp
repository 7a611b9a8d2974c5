/*
 * Turns characters into paths of points scaled to a capital height of 1, from a Hershey stroke
 * font or from outline fonts read through FreeType. StrokeGlyph and TypeGlyph both take the same
 * lock, empty the caller's glyph and then fill it. Fonts load on first use into function statics,
 * and failed loads are remembered as well. For type fonts, FreeType walks the outline and calls
 * MoveTo, LineTo, ConicTo and CubicTo, which append to the glyph through a Decomposer.
 */
#include "platform/corlow/TextFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

extern "C" {
#include <hersheyfont.h>
}

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace textfonts {
namespace {

// Capital height of the Hershey Roman fonts in their own units.
constexpr double kHersheyCapital = 21.0;
// Chords per quadratic or cubic curve piece of a type font.
constexpr int kCurveChords = 4;

// Guards the loaded fonts and also each face's single glyph slot, which the next load overwrites,
// so it must be held until the outline has been read. It is not recursive: the helpers below
// expect the caller to hold it and must not lock again.
std::mutex& FontLock() {
    static std::mutex lock;
    return lock;
}

struct HersheyFont {
    hershey_font* font = nullptr;
    ~HersheyFont() {
        if (font) hershey_font_free(font);
    }
};

hershey_font* Hershey() {
    // The load is tried once; a null result is kept too and makes each later StrokeGlyph return
    // false.
    static HersheyFont loaded{hershey_font_load("futural")};
    return loaded.font;
}

struct TypeFace {
    FT_Face face = nullptr;
    double capital = 0; // font units
};

struct FreeType {
    FT_Library library = nullptr;
    std::map<std::string, TypeFace> faces;
    FreeType() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeType() {
        // Faces go before the library, because FT_Done_FreeType also destroys the faces still open
        // and would leave these pointers dangling.
        for (auto& [path, face] : faces)
            if (face.face) FT_Done_Face(face.face);
        if (library) FT_Done_FreeType(library);
    }
    // Null face when the file cannot be read (remembered).
    TypeFace& Face(const std::string& path) {
        auto found = faces.find(path);
        if (found != faces.end()) return found->second;
        // The entry is made before the file is opened, so a failure is found in the map next time.
        // References into a std::map stay valid when other faces are added.
        TypeFace& made = faces[path];
        if (!library || FT_New_Face(library, path.c_str(), 0, &made.face) != 0) {
            made.face = nullptr;
            return made;
        }
        // Fallback for when the H below gives no height: an em of 1000 units gives 700.
        made.capital = made.face->units_per_EM * 0.7;
        // FT_LOAD_NO_SCALE keeps coordinates in font units, so no character size has to be set on
        // the face.
        if (FT_Load_Char(made.face, 'H', FT_LOAD_NO_SCALE) == 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&made.face->glyph->outline, &box);
            if (box.yMax > 0) made.capital = static_cast<double>(box.yMax);
        }
        return made;
    }
};

FreeType& Types() {
    static FreeType types;
    return types;
}

// State passed through FreeType's user pointer. The curve callbacks receive no start point, so the
// last point added is kept here.
struct Decomposer {
    Glyph& glyph;
    double scale;
    CLargePoint last;
    CLargePoint At(const FT_Vector* v) const { return CLargePoint(v->x * scale, v->y * scale); }
    void To(const CLargePoint& p) {
        // Needs a path to append to; FreeType opens each contour with move_to, which adds one.
        glyph.paths.back().push_back(p);
        last = p;
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto& d = *static_cast<Decomposer*>(user);
    d.glyph.paths.emplace_back();
    d.To(d.At(to));
    // Zero lets the decomposition go on; any other value would stop it.
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto& d = *static_cast<Decomposer*>(user);
    d.To(d.At(to));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& d = *static_cast<Decomposer*>(user);
    // The start is copied because To changes last on each chord. The loop begins at 1 since the
    // start point is already in the path. Halfway, the weights are 0.25, 0.5 and 0.25, so (0, 0),
    // (1, 2), (2, 0) gives (1, 1).
    const CLargePoint p0 = d.last, p1 = d.At(control), p2 = d.At(to);
    for (int i = 1; i <= kCurveChords; ++i) {
        const double t = static_cast<double>(i) / kCurveChords, u = 1 - t;
        d.To(CLargePoint(u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y));
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& d = *static_cast<Decomposer*>(user);
    const CLargePoint p0 = d.last, p1 = d.At(c1), p2 = d.At(c2), p3 = d.At(to);
    for (int i = 1; i <= kCurveChords; ++i) {
        const double t = static_cast<double>(i) / kCurveChords, u = 1 - t;
        // The four weights add up to 1; at t = 1 only e is left, so the last chord ends exactly on
        // p3.
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
        d.To(CLargePoint(a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y));
    }
    return 0;
}

} // namespace

const char* DefaultTypeFontFile() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool StrokeGlyph(unsigned char c, Glyph& glyph) {
    std::lock_guard<std::mutex> hold(FontLock());
    glyph = Glyph();
    hershey_font* font = Hershey();
    if (!font) return false;
    const hershey_glyph* g = hershey_font_glyph(font, c);
    // No width counts as no glyph. One with a width but no paths still succeeds and moves the pen
    // on.
    if (!g || g->width == 0) return false;
    glyph.advance = g->width / kHersheyCapital;
    for (const hershey_path* path = g->paths; path; path = path->next) {
        std::vector<CLargePoint>& points = glyph.paths.emplace_back();
        for (unsigned short i = 0; i < path->nverts; ++i)
            points.emplace_back(path->verts[i].x / kHersheyCapital, path->verts[i].y / kHersheyCapital);
    }
    return true;
}

bool TypeGlyph(const CString& file, unsigned long c, Glyph& glyph) {
    std::lock_guard<std::mutex> hold(FontLock());
    glyph = Glyph();
    FreeType& types = Types();
    TypeFace* face = file.IsEmpty() ? nullptr : &types.Face(file.str());
    // The default replaces a file that cannot be read, not a missing character: a readable font
    // without the character still ends in false.
    if (!face || !face->face) face = &types.Face(DefaultTypeFontFile());
    if (!face->face || face->capital <= 0) return false;
    const FT_UInt index = FT_Get_Char_Index(face->face, c);
    // FreeType gives index 0 for a character the font does not map, so its placeholder glyph is
    // never drawn.
    if (index == 0 || FT_Load_Glyph(face->face, index, FT_LOAD_NO_SCALE) != 0) return false;
    const FT_GlyphSlot slot = face->face->glyph;
    glyph.advance = slot->advance.x / face->capital;
    // A glyph that is not an outline has no contours to read but still yields its advance.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    // Zeroed so that shift and delta are 0 and the coordinates reach the callbacks unchanged.
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    Decomposer decomposer{glyph, 1.0 / face->capital, CLargePoint()};
    return FT_Outline_Decompose(&slot->outline, &funcs, &decomposer) == 0;
}

} // namespace textfonts
