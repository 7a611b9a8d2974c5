// The installed type fonts through fontconfig's own library.
#include "platform/wistram/TypeFontSource.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <tuple>

namespace {

// A pattern can hold several values for one property, so the index counts up until fontconfig
// reports no match. The pointers handed out belong to the pattern, which must stay alive while the
// texts are built.
std::vector<CString> FontconfigStrings(FcPattern* pattern, const char* object) {
    std::vector<CString> values;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
        values.emplace_back(reinterpret_cast<const char*>(value));
    return values;
}

// Reads just the first value; a property that is missing or not a number gives the fallback.
int FontconfigInt(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The faces of one pattern: one per family name it answers to (a
// condensed face is also a face of its plain family).
void AddFontconfigFaces(FcPattern* pattern, std::vector<CTypeFontFace>& faces) {
    FcBool scalable = FcFalse;
    // Only a pattern that says it is not scalable is dropped; one without the property is kept.
    if (FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) return;
    const std::vector<CString> families = FontconfigStrings(pattern, FC_FAMILY);
    const std::vector<CString> styles = FontconfigStrings(pattern, FC_STYLE);
    const std::vector<CString> fullNames = FontconfigStrings(pattern, FC_FULLNAME);
    const std::vector<CString> files = FontconfigStrings(pattern, FC_FILE);
    if (families.empty()) return;
    CTypeFontFace face;
    face.style = styles.empty() ? CString("Regular") : styles.front();
    // Fontconfig has its own weight scale, so the fallback is given on that scale and the result
    // converted to the OpenType one, where regular is 400.
    face.weight = FcWeightToOpenType(FontconfigInt(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
    // 600 is semi-bold on the OpenType scale, so semi-bold and heavier faces count as bold.
    face.bold = face.weight >= 600;
    // Any slant but roman counts, so oblique faces are italic too.
    face.italic = FontconfigInt(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    face.width = FontconfigInt(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    face.file = files.empty() ? CString() : files.front();
    // One face object serves all the families, so both the family and the full name must be set
    // again in each round.
    for (const CString& family : families) {
        face.family = family;
        // A full name from the font wins; otherwise family "DejaVu Sans" with style "Bold" gives
        // "DejaVu Sans Bold", while "Regular" adds nothing.
        if (!fullNames.empty()) face.fullName = fullNames.front();
        else if (face.style.CompareNoCase("Regular") == 0) face.fullName = family;
        else face.fullName = family + " " + face.style;
        faces.push_back(face);
    }
}

} // namespace

std::vector<CTypeFontFace> CInstalledTypeFontSource::ListFaces() const {
    std::vector<CTypeFontFace> faces;
    // Loads a configuration that belongs to this call, which therefore destroys it below.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return faces;
    FcPattern* any = FcPatternCreate();
    // Fontconfig returns only the properties named here, so one that AddFontconfigFaces reads must
    // be in this list or its fallback would apply. The typed null pointer ends the variable
    // argument list.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_SCALABLE, static_cast<char*>(nullptr));
    // A pattern with no properties matches every font.
    FcFontSet* found = (any && objects) ? FcFontList(config, any, objects) : nullptr;
    if (found)
        for (int i = 0; i < found->nfont; ++i) AddFontconfigFaces(found->fonts[i], faces);
    if (found) FcFontSetDestroy(found);
    if (objects) FcObjectSetDestroy(objects);
    if (any) FcPatternDestroy(any);
    FcConfigDestroy(config);
    // Fontconfig promises no order of its own. The file comes last as a tie-break between faces
    // with equal names.
    std::sort(faces.begin(), faces.end(), [](const CTypeFontFace& a, const CTypeFontFace& b) {
        return std::tie(a.family.str(), a.fullName.str(), a.style.str(), a.file.str()) <
               std::tie(b.family.str(), b.fullName.str(), b.style.str(), b.file.str());
    });
    return faces;
}
