#include "stepexchange/colours/NamedColours.h"

#include "librarybasics/packages/CCompPackageDef.h"

#include <map>
#include <string>

namespace {

// The names the preview colours offer, in table order.
const char* const kColourNames[] = {
    "AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black", "BlanchedAlmond",
    "Blue", "BlueViolet", "Brown", "Burlywood", "CadetBlue", "Charcoal", "Chartreuse", "Chocolate", "Coral",
    "CornflowerBlue", "Cornsilk", "Crimson", "Cyan", "DarkBlue", "DarkCyan", "DarkGoldenrod", "DarkGray",
    "DarkGreen", "DarkKhaki", "DarkMagenta", "DarkOliveGreen", "DarkOrange", "DarkOrchid", "DarkRed",
    "DarkSalmon", "DarkSeaGreen", "DarkSlateBlue", "DarkSlateGray", "DarkTurquoise", "DarkViolet", "DeepPink",
    "DeepSkyBlue", "DimGray", "DodgerBlue", "Firebrick", "FloralWhite", "ForestGreen", "Fuschia", "Gainsboro",
    "GhostWhite", "Gold", "Goldenrod", "Gray", "Green", "GreenYellow", "Honeydew", "HotPink", "IndianRed",
    "Indigo", "Ivory", "Khaki", "Lavender", "LavenderBlush", "LawnGreen", "LemonChiffon", "LightBlue",
    "LightCoral", "LightCyan", "LightGoldenrodyellow", "LightGreen", "LightGray", "LightPink", "LightSalmon",
    "LightSeaGreen", "LightSkyBlue", "LightSlategrey", "LightSteelBlue", "Lightyellow", "Line", "LimeGreen",
    "Linen", "Magenta", "Maroon", "MediumAquamarine", "MediumBlue", "MediumOrchid", "MediumPurple",
    "MediumSeaGreen", "MediumSlateBlue", "MediumSpringGreen", "MediumTurquoise", "MediumVioletRed",
    "MidnightBlue", "MintCream", "MistyRose", "Moccasin", "NavajoWhite", "Navy", "OldLace", "Olive",
    "OliveDrab", "Orange", "OrangeRed", "Orchid", "PaleGoldenrod", "PaleGreen", "PaleTurquoise",
    "PaleVioletRed", "PapayaWhip", "PeachPuff", "Peru", "Pink", "Plum", "PowderBlue", "Purple", "Red",
    "RosyBrown", "RoyalBlue", "SaddleBrown", "Salmon", "SandyBrown", "SeaGreen", "Seashell", "Sienna", "Silver",
    "SkyBlue", "SlateBlue", "SlateGray", "Snow", "SpringGreen", "SteelBlue", "Tan", "Teal", "Thistle", "Tomato",
    "Turquoise", "Violet", "Wheat", "White", "WhiteSmoke", "Yellow", "YellowGreen"};

constexpr int kColourCount = static_cast<int>(sizeof(kColourNames) / sizeof(kColourNames[0]));

Quantity_Color FromRgb(int red, int green, int blue) {
    return Quantity_Color(red / 255.0, green / 255.0, blue / 255.0, Quantity_TOC_sRGB);
}

// Filled on first use from Caddlestone's table (exact names); read only
// afterwards. The static's initialisation is thread-safe.
const std::map<std::string, Quantity_Color>& Table() {
    static const std::map<std::string, Quantity_Color> table = [] {
        std::map<std::string, const CNamedColour*> caddlestone;
        int index = 0;
        for (const CNamedColour* row = CCompPackageDef::FirstNamedColour(index); row;
             row = CCompPackageDef::NextNamedColour(index))
            caddlestone.emplace(row->name, row);
        std::map<std::string, Quantity_Color> rows;
        for (const char* name : kColourNames) {
            auto it = caddlestone.find(name);
            if (it != caddlestone.end()) rows.emplace(name, FromRgb(it->second->red, it->second->green, it->second->blue));
        }
        return rows;
    }();
    return table;
}

} // namespace

bool NamedColours::Lookup(const CString& name, Quantity_Color& colour) {
    const auto& table = Table();
    auto it = table.find(std::string(name.GetString()));
    if (it == table.end()) return false;
    colour = it->second;
    return true;
}

Quantity_Color NamedColours::Fallback() {
    Quantity_Color colour = FromRgb(0xA5, 0x2A, 0x2A);
    Lookup("Brown", colour);
    return colour;
}

int NamedColours::GetCount() {
    return kColourCount;
}

const char* NamedColours::GetName(int index) {
    return index >= 0 && index < kColourCount ? kColourNames[index] : nullptr;
}
