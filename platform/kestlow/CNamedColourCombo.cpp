/*
 * Offers a fixed list of colour names in a combo box, selects the one matching a given name, and
 * tells the owner window when the user has chosen. Given names may be written without spaces, so
 * they are spaced out before being compared with the list. An entry's place in the table is also
 * used as its place in the box, so the box must keep the order in which entries are added.
 */
#include "platform/kestlow/CNamedColourCombo.h"

#include "platform/mfc/RegisteredMessages.h"

#include <cctype>
#include <iterator>
#include <string>

IMPLEMENT_DYNAMIC(CNamedColourCombo, CComboBox)

namespace {

// The colours the combo offers, in its order.
const char* const kColourNames[] = {
    "Alice Blue", "Antique White", "Aqua", "Aquamarine", "Azure", "Beige", "Bisque", "Black", "Blanched Almond",
    "Blue", "Blue Violet", "Brown", "Burlywood", "Cadet Blue", "Charcoal", "Chartreuse", "Chocolate", "Coral",
    "Cornflower Blue", "Cornsilk", "Crimson", "Cyan", "Dark Blue", "Dark Cyan", "Dark Goldenrod", "Dark Gray",
    "Dark Green", "Dark Khaki", "Dark Magenta", "Dark Olive Green", "Dark Orange", "Dark Orchid", "Dark Red",
    "Dark Salmon", "Dark Sea Green", "Dark Slate Blue", "Dark Slate Gray", "Dark Turquoise", "Dark Violet",
    "Deep Pink", "Deep Sky Blue", "Dim Gray", "Dodger Blue", "Firebrick", "Floral White", "Forest Green", "Fuschia",
    "Gainsboro", "Ghost White", "Gold", "Goldenrod", "Gray", "Green", "Green Yellow", "Honeydew", "Hot Pink",
    "Indian Red", "Indigo", "Ivory", "Khaki", "Lavender", "Lavender Blush", "Lawn Green", "Lemon Chiffon",
    "Light Blue", "Light Coral", "Light Cyan", "Light Goldenrodyellow", "Light Green", "Light Gray", "Light Pink",
    "Light Salmon", "Light Sea Green", "Light Sky Blue", "Light Slategrey", "Light Steel Blue", "Lightyellow", "Line",
    "Lime Green", "Linen", "Magenta", "Maroon", "Medium Aquamarine", "Medium Blue", "Medium Orchid", "Medium Purple",
    "Medium Sea Green", "Medium Slate Blue", "Medium Spring Green", "Medium Turquoise", "Medium Violet Red",
    "Midnight Blue", "Mint Cream", "Misty Rose", "Moccasin", "Navajo White", "Navy", "Old Lace", "Olive",
    "Olive Drab", "Orange", "Orange Red", "Orchid", "Pale Goldenrod", "Pale Green", "Pale Turquoise",
    "Pale Violet Red", "Papaya Whip", "Peach Puff", "Peru", "Pink", "Plum", "Powder Blue", "Purple", "Red",
    "Rosy Brown", "Royal Blue", "Saddle Brown", "Salmon", "Sandy Brown", "Sea Green", "Seashell", "Sienna", "Silver",
    "Sky Blue", "Slate Blue", "Slate Gray", "Snow", "Spring Green", "Steel Blue", "Tan", "Teal", "Thistle", "Tomato",
    "Turquoise", "Violet", "Wheat", "White", "White Smoke", "Yellow", "Yellow Green",
};

} // namespace

// Taken from the array itself, so a new colour needs only its entry in the table.
int CNamedColourCombo::GetNameCount() {
    return static_cast<int>(std::size(kColourNames));
}

// An index outside the table, such as -1 for no selection, gives null.
const char* CNamedColourCombo::GetName(int index) {
    return index >= 0 && index < GetNameCount() ? kColourNames[index] : nullptr;
}

// Puts a space before each capital that follows a small letter: "DarkOliveGreen" becomes "Dark
// Olive Green". "Dark Blue" stays as it is, because a space and not a small letter stands before
// its B.
CString CNamedColourCombo::SpacedName(const CString& name) {
    std::string spaced;
    const std::string text = name.GetString();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char above 0x7F can
        // have.
        const auto c = static_cast<unsigned char>(text[i]);
        // The check on i comes first, so the first character never looks at one before it.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(text[i - 1]))) spaced += ' ';
        spaced += text[i];
    }
    return CString(spaced.c_str());
}

void CNamedColourCombo::Fill(const CString& name) {
    // Emptied first, so filling again does not double the entries.
    ResetContent();
    for (const char* colour : kColourNames) AddString(colour);
    const CString wanted = SpacedName(name);
    // Stays -1 when no name matches exactly, case included, and SetCurSel then clears the
    // selection. "AliceBlue" is spaced to "Alice Blue" and selects entry 0.
    int selected = -1;
    for (int i = 0; i < GetNameCount() && selected < 0; ++i)
        if (wanted == kColourNames[i]) selected = i;
    SetCurSel(selected);
}

bool CNamedColourCombo::OnReflectedNotify(UINT code) {
    // Sent when the user accepts an entry, not when the list is closed without a choice.
    if (code == CBN_SELENDOK)
        if (CWnd* owner = GetParentOwner())
            owner->SendMessage(RegisterWindowMessage("NamedColourCombo_ChangeColour"), static_cast<WPARAM>(GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(this));
    // Returned whether or not the owner was told.
    return false;
}
