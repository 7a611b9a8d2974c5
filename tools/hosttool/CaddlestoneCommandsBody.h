#pragma once

#include "platform/pellan/CBox.h"

#include <string>
#include <utility>
#include <vector>

class CComponent;
class CDesign;

namespace marrowick::hosttool {

// hosttool caddlestone packages body: a component placed on a footprint
// design, for the package library to give a body.
struct PackageBodyRequest {
    std::vector<std::string> libraries;
    std::string footprintFile;
    std::string component;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool hasBoard = false;
    CBox board;
};

// The options after "packages body": --library FILE..., --footprint FILE,
// --component NAME, --attribute NAME=VALUE (any number), --board
// X1,Y1,X2,Y2. False with the reason for a command line it does not take.
bool ParsePackageBodyOptions(const std::vector<std::string>& args, PackageBodyRequest& request, std::string& error);

// Reads the footprint design into the design, gives it the attribute names
// "Height" (the height attribute) and "Package" (the package name
// attribute), places the component on the footprint at the origin with the
// attributes and adds the board outline. Null with "file:line: message" or
// the reason.
CComponent* PlaceForPackageBody(const PackageBodyRequest& request, CDesign& design, std::string& error);

} // namespace marrowick::hosttool
