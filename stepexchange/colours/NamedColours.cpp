/*
 * Keeps two views of one set of colour rows: a vector in row order for access by index, and a map
 * for access by name. Both are filled together in Table(), which the lookups and the count go
 * through.
 */
#include "stepexchange/colours/NamedColours.h"

#include "librarybasics/packages/CCompPackageDef.h"

#include <map>
#include <string>
#include <vector>

namespace {

Quantity_Color FromRgb(int red, int green, int blue) {
    // Channels run from 0 to 255 and are scaled to 0 to 1: 0xA5 is 165 and gives about 0.647.
    return Quantity_Color(red / 255.0, green / 255.0, blue / 255.0, Quantity_TOC_sRGB);
}

// The names in Caddlestone's order and their colours, filled on first use
// from its table (exact names); read only afterwards. The static's
// initialisation is thread-safe.
struct ColourTable {
    std::vector<const char*> names;
    std::map<std::string, Quantity_Color> colours;
};

const ColourTable& Table() {
    static const ColourTable table = [] {
        ColourTable rows;
        int index = 0;
        for (const CNamedColour* row = CCompPackageDef::FirstNamedColour(index); row;
             row = CCompPackageDef::NextNamedColour(index)) {
            rows.names.push_back(row->name);
            // For a repeated name emplace keeps the first row's colour, while names lists it
            // twice.
            rows.colours.emplace(row->name, FromRgb(row->red, row->green, row->blue));
        }
        return rows;
    }();
    return table;
}

} // namespace

bool NamedColours::Lookup(const CString& name, Quantity_Color& colour) {
    const auto& table = Table().colours;
    auto it = table.find(std::string(name.GetString()));
    if (it == table.end()) return false;
    colour = it->second;
    return true;
}

Quantity_Color NamedColours::Fallback() {
    // Lookup leaves this value alone when there is no Brown row, so a brown comes back either way.
    Quantity_Color colour = FromRgb(0xA5, 0x2A, 0x2A);
    Lookup("Brown", colour);
    return colour;
}

int NamedColours::GetCount() {
    return static_cast<int>(Table().names.size());
}

const char* NamedColours::GetName(int index) {
    const std::vector<const char*>& names = Table().names;
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : nullptr;
}
