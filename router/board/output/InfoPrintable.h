#pragma once

#include "router/board/output/Locale.h"

namespace marrowick::board {

class InfoOutput;

// An object that describes itself in the object information window: board
// items, clearance breaches, rule records, components and library records.
class InfoPrintable {
public:
    virtual ~InfoPrintable() = default;

    // Writes the description into output, with the texts of the locale.
    virtual void printInfo(InfoOutput& output, const Locale& locale) const = 0;

protected:
    InfoPrintable() = default;
    InfoPrintable(const InfoPrintable&) = default;
    InfoPrintable& operator=(const InfoPrintable&) = default;
};

} // namespace marrowick::board
