// The named colours and the tables of style, pin style, mount style and
// material names. The spellings and values are those stored in package
// library files.

#include "librarybasics/packages/CCompPackageDef.h"


namespace {

// 141 colours, then the end row.
const CNamedColour kNamedColours[] = {
    {"AliceBlue", 0xF0, 0xF8, 0xFF},
    {"AntiqueWhite", 0xFA, 0xEB, 0xD7},
    {"Aqua", 0x00, 0xFF, 0xFF},
    {"Aquamarine", 0x7F, 0xFF, 0xD4},
    {"Azure", 0xF0, 0xFF, 0xFF},
    {"Beige", 0xF5, 0xF5, 0xDC},
    {"Bisque", 0xFF, 0xE4, 0xC4},
    {"Black", 0x00, 0x00, 0x00},
    {"BlanchedAlmond", 0xFF, 0xEB, 0xCD},
    {"Blue", 0x00, 0x00, 0xFF},
    {"BlueViolet", 0x8A, 0x2B, 0xE2},
    {"Brown", 0xA5, 0x2A, 0x2A},
    {"Burlywood", 0xDE, 0xB8, 0x87},
    {"CadetBlue", 0x5F, 0x9E, 0xA0},
    {"Charcoal", 0x32, 0x32, 0x32},
    {"Chartreuse", 0x7F, 0xFF, 0x00},
    {"Chocolate", 0xD2, 0x69, 0x1E},
    {"Coral", 0xFF, 0x7F, 0x50},
    {"CornflowerBlue", 0x64, 0x95, 0xED},
    {"Cornsilk", 0xFF, 0xF8, 0xDC},
    {"Crimson", 0xDC, 0x14, 0x3C},
    {"Cyan", 0x00, 0xFF, 0xFF},
    {"DarkBlue", 0x00, 0x00, 0x8B},
    {"DarkCyan", 0x00, 0x8B, 0x8B},
    {"DarkGoldenrod", 0xB8, 0x86, 0x0B},
    {"DarkGray", 0xA9, 0xA9, 0xA9},
    {"DarkGreen", 0x00, 0x64, 0x00},
    {"DarkKhaki", 0xBD, 0xB7, 0x6B},
    {"DarkMagenta", 0x8B, 0x00, 0x8B},
    {"DarkOliveGreen", 0x55, 0x6B, 0x2F},
    {"DarkOrange", 0xFF, 0x8C, 0x00},
    {"DarkOrchid", 0x99, 0x32, 0xCC},
    {"DarkRed", 0x8B, 0x00, 0x00},
    {"DarkSalmon", 0xE9, 0x96, 0x7A},
    {"DarkSeaGreen", 0x8F, 0xBC, 0x8F},
    {"DarkSlateBlue", 0x48, 0x3D, 0x8B},
    {"DarkSlateGray", 0x2F, 0x4F, 0x4F},
    {"DarkTurquoise", 0x00, 0xCE, 0xD1},
    {"DarkViolet", 0x94, 0x00, 0xD3},
    {"DeepPink", 0xFF, 0x14, 0x93},
    {"DeepSkyBlue", 0x00, 0xBF, 0xBF},
    {"DimGray", 0x69, 0x69, 0x69},
    {"DodgerBlue", 0x1E, 0x90, 0xFF},
    {"Firebrick", 0xB2, 0x22, 0x22},
    {"FloralWhite", 0xFF, 0xFA, 0xF0},
    {"ForestGreen", 0x22, 0x8B, 0x22},
    {"Fuschia", 0xFF, 0x00, 0xFF},
    {"Gainsboro", 0xDC, 0xDC, 0xDC},
    {"GhostWhite", 0xF8, 0xF8, 0xFF},
    {"Gold", 0xFF, 0xD7, 0x00},
    {"Goldenrod", 0xDA, 0xA5, 0x20},
    {"Gray", 0x80, 0x80, 0x80},
    {"Green", 0x00, 0x80, 0x00},
    {"GreenYellow", 0xAD, 0xFF, 0x2F},
    {"Honeydew", 0xF0, 0xFF, 0xF0},
    {"HotPink", 0xFF, 0x69, 0xB4},
    {"IndianRed", 0xCD, 0x5C, 0x5C},
    {"Indigo", 0x4B, 0x00, 0x82},
    {"Ivory", 0xFF, 0xFF, 0xF0},
    {"Khaki", 0xF0, 0xE6, 0x8C},
    {"Lavender", 0xE6, 0xE6, 0xFA},
    {"LavenderBlush", 0xFF, 0xF0, 0xF5},
    {"LawnGreen", 0x7C, 0xFC, 0x00},
    {"LemonChiffon", 0xFF, 0xFA, 0xCD},
    {"LightBlue", 0xAD, 0xD8, 0xE6},
    {"LightCoral", 0xF0, 0x80, 0x80},
    {"LightCyan", 0xE0, 0xFF, 0xFF},
    {"LightGoldenrodyellow", 0xFA, 0xFA, 0xD2},
    {"LightGreen", 0x90, 0xEE, 0x90},
    {"LightGray", 0xD3, 0xD3, 0xD3},
    {"LightPink", 0xFF, 0xB6, 0xC1},
    {"LightSalmon", 0xFF, 0xA0, 0x7A},
    {"LightSeaGreen", 0x20, 0xB2, 0xAA},
    {"LightSkyBlue", 0x87, 0xCE, 0xFA},
    {"LightSlategrey", 0x77, 0x88, 0x99},
    {"LightSteelBlue", 0xB0, 0xC4, 0xDE},
    {"Lightyellow", 0xFF, 0xFF, 0xE0},
    {"Line", 0x00, 0xFF, 0x00},
    {"LimeGreen", 0x32, 0xCD, 0x32},
    {"Linen", 0xFA, 0xF0, 0xE6},
    {"Magenta", 0xFF, 0x00, 0xFF},
    {"Maroon", 0x80, 0x00, 0x00},
    {"MediumAquamarine", 0x66, 0xCD, 0xAA},
    {"MediumBlue", 0x00, 0x00, 0xCD},
    {"MediumOrchid", 0xBA, 0x55, 0xD3},
    {"MediumPurple", 0x93, 0x70, 0xDB},
    {"MediumSeaGreen", 0x3C, 0xB3, 0x71},
    {"MediumSlateBlue", 0x7B, 0x68, 0xEE},
    {"MediumSpringGreen", 0x00, 0xFA, 0x9A},
    {"MediumTurquoise", 0x48, 0xD1, 0xCC},
    {"MediumVioletRed", 0xC7, 0x15, 0x85},
    {"MidnightBlue", 0x19, 0x19, 0x70},
    {"MintCream", 0xF5, 0xFF, 0xFA},
    {"MistyRose", 0xFF, 0xE4, 0xE1},
    {"Moccasin", 0xFF, 0xE4, 0xB5},
    {"NavajoWhite", 0xFF, 0xDE, 0xAD},
    {"Navy", 0x00, 0x00, 0x80},
    {"OldLace", 0xFD, 0xF5, 0xE6},
    {"Olive", 0x80, 0x80, 0x00},
    {"OliveDrab", 0x6B, 0x8E, 0x23},
    {"Orange", 0xFF, 0xA5, 0x00},
    {"OrangeRed", 0xFF, 0x45, 0x00},
    {"Orchid", 0xDA, 0x70, 0xD6},
    {"PaleGoldenrod", 0xEE, 0xE8, 0xAA},
    {"PaleGreen", 0x98, 0xFB, 0x98},
    {"PaleTurquoise", 0xAF, 0xEE, 0xEE},
    {"PaleVioletRed", 0xDB, 0x70, 0x93},
    {"PapayaWhip", 0xFF, 0xEF, 0xD5},
    {"PeachPuff", 0xFF, 0xDA, 0xB9},
    {"Peru", 0xCD, 0x85, 0x3F},
    {"Pink", 0xFF, 0xC0, 0xCB},
    {"Plum", 0xDD, 0xA0, 0xDD},
    {"PowderBlue", 0xB0, 0xE0, 0xE6},
    {"Purple", 0x80, 0x00, 0x80},
    {"Red", 0xFF, 0x00, 0x00},
    {"RosyBrown", 0xBC, 0x8F, 0x8F},
    {"RoyalBlue", 0x41, 0x69, 0xE1},
    {"SaddleBrown", 0x8B, 0x45, 0x13},
    {"Salmon", 0xFA, 0x80, 0x72},
    {"SandyBrown", 0xF4, 0xA4, 0x60},
    {"SeaGreen", 0x2E, 0x8B, 0x57},
    {"Seashell", 0xFF, 0xF5, 0xEE},
    {"Sienna", 0xA0, 0x52, 0x2D},
    {"Silver", 0xC0, 0xC0, 0xC0},
    {"SkyBlue", 0x87, 0xCE, 0xEB},
    {"SlateBlue", 0x6A, 0x5A, 0xCD},
    {"SlateGray", 0x70, 0x80, 0x90},
    {"Snow", 0xFF, 0xFA, 0xFA},
    {"SpringGreen", 0x00, 0xFF, 0x7F},
    {"SteelBlue", 0x46, 0x82, 0xB4},
    {"Tan", 0xD2, 0xB4, 0x8C},
    {"Teal", 0x00, 0x80, 0x80},
    {"Thistle", 0xD8, 0xBF, 0xD8},
    {"Tomato", 0xFF, 0x63, 0x47},
    {"Turquoise", 0x40, 0xE0, 0xD0},
    {"Violet", 0xEE, 0x82, 0xEE},
    {"Wheat", 0xF5, 0xDE, 0xB3},
    {"White", 0xFF, 0xFF, 0xFF},
    {"WhiteSmoke", 0xF5, 0xF5, 0xF5},
    {"Yellow", 0xFF, 0xFF, 0x00},
    {"YellowGreen", 0x9A, 0xCD, 0x32},
    {nullptr, 0, 0, 0},
};
// Index of the last colour, with the end row at 141. It has to change when a colour is added or
// removed: left at 140 after an addition, NextNamedColour would stop before the last colour, while
// the loops that run to the null name would still find it.
constexpr int kLastNamedColour = 140;

// A row that ValueOf reads from name to number and NameOf from number to name. The end of a table
// is marked by the name and not by the number, because 0 is a real value in each table.
struct NameValue {
    const char* name;
    int value;
};

// Each table ends with a null name. Where two rows share a value the first
// gives the value's name.
const NameValue kStyles[] = {
    {"DIL", 1}, {"Can", 2}, {"Quad", 3}, {"Axial", 4}, {"Chip", 5}, {"Box", 6}, {"Shape", 7},
    {"Bead", 12}, {"LED", 9}, {"MELF", 8}, {"DILSwitch", 10}, {"LEDdisplay", 11}, {"User", 13}, {"Shape", 0},
    {nullptr, 0},
};
// Wire stands for both 4 and 0. A pin style of 0 is therefore named Wire, and that name reads back
// as 4.
const NameValue kPinStyles[] = {
    {"DIL", 1}, {"Gullwing", 2}, {"JLead", 3}, {"Wire", 4}, {"Pin", 5}, {"Ball", 6}, {"Wire", 0}, {nullptr, 0},
};
// The row for 1 has to stay first, as it decides what the name Post reads as.
const NameValue kMountStyles[] = {
    {"Post", 1}, {"Post", 0}, {nullptr, 0},
};
// No name or number is repeated here, so materials convert both ways without change.
const NameValue kMaterials[] = {
    {"Ceramic", 2}, {"Metal", 0}, {"Plastic", 1}, {nullptr, 0},
};

// Ignores case and stops at the first row that fits, so "shape" gives 7 and not the 0 of the later
// row. The -1 for an unknown name cannot clash with a row, since no table holds a negative value.
int ValueOf(const NameValue* table, const CString& name) {
    for (const NameValue* row = table; row->name; ++row)
        if (name.CompareNoCase(row->name) == 0) return row->value;
    return -1;
}

// A number without a row gives an empty string. The second row of a repeated name matters here: it
// is what lets style 0 come out as "Shape".
CString NameOf(const NameValue* table, int value) {
    for (const NameValue* row = table; row->name; ++row)
        if (row->value == value) return row->name;
    return CString();
}

} // namespace

// Styles 0 and 7 both give "Shape", so the name does not tell them apart, and GetStyleValue turns
// it back into 7.
CString CCompPackageDef::GetStyleName(int style) {
    return NameOf(kStyles, style);
}

CString CCompPackageDef::GetPinStyleName(int style) {
    return NameOf(kPinStyles, style);
}

CString CCompPackageDef::GetMountStyleName(int style) {
    return NameOf(kMountStyles, style);
}

// Only 0, 1 and 2 have names.
CString CCompPackageDef::GetMaterialName(int material) {
    return NameOf(kMaterials, material);
}

int CCompPackageDef::GetStyleValue(const CString& name) {
    return ValueOf(kStyles, name);
}

// Gives 1 to 6, or -1 for an unknown name; 0 cannot come back, because the row for 4 is met before
// it.
int CCompPackageDef::GetPinStyleValue(const CString& name) {
    return ValueOf(kPinStyles, name);
}

// The only results are 1 for Post, in any case of letters, and -1 for all else.
int CCompPackageDef::GetMountStyleValue(const CString& name) {
    return ValueOf(kMountStyles, name);
}

// 0 is a valid answer, Metal, so failure must be tested as a negative value and not as zero.
int CCompPackageDef::GetMaterialValue(const CString& name) {
    return ValueOf(kMaterials, name);
}

// Writes a colour in a notation that ReadColour takes back: 240, 248, 255 comes out as "#F0F8FF"
// for eHex, "AliceBlue" for eNamed and "240,248,255" otherwise. A colour without a name falls
// through to the decimal form, so its value is not lost. The hex form masks each part to 8 bits,
// because %02X sets only a least width and a larger part would shift the digits after it.
CString CCompPackageDef::FormatColour(const int* rgb, int format) {
    if (format == eHex) return CString::Formatted("#%02X%02X%02X", rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF);
    if (format == eNamed) {
        CString name = FindColourName(rgb);
        if (!name.IsEmpty()) return name;
    }
    return CString::Formatted("%d,%d,%d", rgb[0], rgb[1], rgb[2]);
}

// Starts a walk over the table; the caller keeps index and hands it to NextNamedColour until that
// returns null. The rows are static, so the caller must not free them.
const CNamedColour* CCompPackageDef::FirstNamedColour(int& index) {
    index = 0;
    return &kNamedColours[0];
}

const CNamedColour* CCompPackageDef::NextNamedColour(int& index) {
    ++index;
    // The bounds are tested before the row is read, so an index out of range gives null and no
    // stray read. From 139 the walk reaches 140, YellowGreen; the next step to 141 ends it.
    if (index < 0 || index > kLastNamedColour || !kNamedColours[index].name) return nullptr;
    return &kNamedColours[index];
}

// A null colour gives 0, the same value as Black.
COLORREF CCompPackageDef::NamedColourRGB(const CNamedColour* colour) {
    return colour ? RGB(colour->red, colour->green, colour->blue) : 0;
}

// Makes a name for display by putting a space before each capital but the first: "AliceBlue"
// becomes "Alice Blue", while "Lightyellow" stays one word. GetNamedColour does not find the
// spaced form, since it compares with the spelling in the table.
CString CCompPackageDef::NamedColourName(const CNamedColour* colour) {
    CString name;
    if (!colour || !colour->name) return name;
    for (const char* c = colour->name; *c; ++c) {
        if (c != colour->name && *c >= 'A' && *c <= 'Z') name += ' ';
        name += *c;
    }
    return name;
}

// An unknown name gives 0, which is also what Black gives, so the result alone does not show
// whether the name was found.
COLORREF CCompPackageDef::GetNamedColour(const CString& name) {
    for (const CNamedColour* row = kNamedColours; row->name; ++row)
        if (name.CompareNoCase(row->name) == 0) return RGB(row->red, row->green, row->blue);
    return 0;
}

// All three parts must be equal; there is no nearest match. Where colours share a value the first
// row wins: 0, 255, 255 gives "Aqua", so a colour read as Cyan is written back as Aqua.
CString CCompPackageDef::FindColourName(const int* rgb) {
    for (const CNamedColour* row = kNamedColours; row->name; ++row)
        if (row->red == rgb[0] && row->green == rgb[1] && row->blue == rgb[2]) return row->name;
    return CString();
}
