#pragma once

#include "platform/wistram/TypeFontSource.h"

#include <memory>

// The type fonts tests see in place of the machine's: Arial and Times New
// Roman in four styles, Courier New plain only, DejaVu Sans in three. File
// names are made up; nothing opens them.
inline std::shared_ptr<const ITypeFontSource> TestTypeFonts() {
    auto face = [](const char* family, const char* style, bool bold, bool italic, const char* file) {
        CTypeFontFace f;
        f.family = family;
        f.style = style;
        f.fullName = CString(style) == "Regular" ? CString(family) : CString(family) + " " + style;
        f.bold = bold;
        f.italic = italic;
        f.weight = bold ? 700 : 400;
        f.file = file;
        return f;
    };
    return std::make_shared<CFixedTypeFontSource>(std::vector<CTypeFontFace>{
        face("Arial", "Regular", false, false, "/fonts/arial.ttf"),
        face("Arial", "Bold", true, false, "/fonts/arialbd.ttf"),
        face("Arial", "Italic", false, true, "/fonts/ariali.ttf"),
        face("Arial", "Bold Italic", true, true, "/fonts/arialbi.ttf"),
        face("Times New Roman", "Regular", false, false, "/fonts/times.ttf"),
        face("Times New Roman", "Bold", true, false, "/fonts/timesbd.ttf"),
        face("Times New Roman", "Italic", false, true, "/fonts/timesi.ttf"),
        face("Times New Roman", "Bold Italic", true, true, "/fonts/timesbi.ttf"),
        face("Courier New", "Regular", false, false, "/fonts/cour.ttf"),
        face("DejaVu Sans", "Book", false, false, "/fonts/DejaVuSans.ttf"),
        face("DejaVu Sans", "Bold", true, false, "/fonts/DejaVuSans-Bold.ttf"),
        face("DejaVu Sans", "Oblique", false, true, "/fonts/DejaVuSans-Oblique.ttf"),
    });
}
