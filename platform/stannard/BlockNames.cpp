/*
 * Strips the trailing digits off the stem and appends a rising counter until the design has no
 * such block instance.
 */
#include "platform/stannard/BlockNames.h"

#include "platform/corlow/CDesign.h"

#include <cctype>
#include <cstdlib>

CString FirstFreeBlockInstName(const CDesign* design, const CString& stem) {
    const char* text = stem.GetString();
    int digits = stem.GetLength();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(text[digits - 1]))) --digits;
    const CString base = stem.Left(digits);
    // A stem with its own number tries that first, so a free "U7" is returned unchanged.
    long long number = digits < stem.GetLength() ? std::atoll(text + digits) : 1;
    for (;; ++number) {
        const CString name = base + CString::Formatted("%lld", number);
        if (!design || !design->FindBlockInstance(name)) return name;
    }
}
