#pragma once

#include "router/designfile/FileShape.h"

#include <array>
#include <string>
#include <vector>

namespace marrowick::designfile {

// A padstack entry of the library scope as read: its pad shapes in file
// units, made into a padstack once the board exists.
struct PadstackRecord {
    std::string name;
    // In entry order; a later shape on the same layer replaces an earlier one.
    std::vector<FileShapePtr> shapes;
    bool attachAllowed = true;
    bool layersFixed = false;
    long line = 0;
};

// A pin entry of a package as read.
struct PackagePinRecord {
    std::string padstackName;
    double rotation = 0.0; // degrees
    std::string pinName;
    std::array<double, 2> coordinates{}; // file units, relative to the component origin
    long line = 0;
};

// A package entry of the library scope as read.
struct PackageRecord {
    std::string name;
    std::vector<FileShapePtr> outlineShapes;
    std::vector<NamedShape> keepoutShapes;
    std::vector<NamedShape> viaKeepoutShapes;
    std::vector<NamedShape> placementKeepoutShapes;
    std::vector<PackagePinRecord> pinRecords;
    bool isFront = true;
    long line = 0;
};

} // namespace marrowick::designfile
