#pragma once

#include "platform/mfc/CString.h"

#include <Quantity_Color.hxx>

// The named-colour table of the plug-in: Caddlestone's 141 colour names, looked up
// exactly (case-sensitive), each giving the colour of the same name in
// Caddlestone's named-colour table as an sRGB colour. The table is filled
// on first use and never changes afterwards.
class NamedColours {
public:
    // False, leaving colour as it was, for a name the table lacks.
    static bool Lookup(const CString& name, Quantity_Color& colour);
    // The colour of the table's Brown row: what a name the table lacks gives.
    static Quantity_Color Fallback();
    // The names in table order.
    static int GetCount();
    static const char* GetName(int index);
};
