#pragma once

#include "platform/mfc/CString.h"

#include <Quantity_Color.hxx>

#include <map>

// The colours of the 3D model and its preview by index (0 background,
// 1 board, 2 component packages, 3 copper layers, 4 other layers and axis
// rods, 5 drill holes) with the shaded flag, kept in the settings section
// "STEP" as "Colour_<index>" (a colour name) and "ViewSolid". Each user
// makes its own set; changes reach other users only through the settings.
class CPreviewColours {
public:
    enum Index { kBackground = 0, kBoard = 1, kComponents = 2, kCopper = 3, kOtherLayers = 4, kHoles = 5 };

    // The defaults, then LoadColours.
    CPreviewColours();

    void LoadColours();
    // False when the settings could not be written.
    bool SaveColours() const;

    // "brown" for an index the set lacks.
    CString GetColourName(int index) const;
    // The colour of the name; the named-colour table's Brown for an index
    // the set lacks or a name the table lacks.
    Quantity_Color GetColourValue(int index) const;
    void SetColourName(int index, const CString& name);

    bool GetSolidFlag() const { return m_solid; }
    void SetSolidFlag(bool solid) { m_solid = solid; }

private:
    std::map<int, CString> m_names;
    std::map<int, Quantity_Color> m_values;
    bool m_solid = false;
};
