#pragma once

#include "router/board/AngleRule.h"
#include "router/board/DesignSourceInfo.h"
#include "router/board/LengthUnit.h"
#include "router/board/RoutingJobSettings.h"
#include "router/designfile/LexicalState.h"
#include "router/designfile/NetListData.h"
#include "router/designfile/LibraryRecords.h"
#include "router/designfile/PlacementRecords.h"
#include "router/designfile/StructureData.h"
#include "router/designfile/WiringData.h"
#include "router/designfile/SwapGroupRecords.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The format options of the file header.
struct FormatOptions {
    std::string quoteChar{QUOTE_A};
    std::vector<std::array<std::string, 2>> namePairs;
    std::optional<std::string> hostProgram;
    std::optional<std::string> hostVersion;
    std::optional<board::NameNumberPair> nameNumber;
    // Clear: a rule set file next to the design is not read.
    bool formatFlag = true;
};

// Everything a design file says, read before any of it is built: the board
// is made from these records after the whole file was read, so the order of
// the scopes in the file does not matter.
struct DesignRecords {
    // The name of the file for messages while the board is built.
    std::string sourceName;
    std::string designName;
    FormatOptions formatOptions;
    board::LengthUnit unit = board::LengthUnit::MIL;
    int resolution = 100;

    // One per structure scope: the first makes the board, later ones add
    // their keepouts.
    std::vector<StructureData> structures;
    // Planes of every structure scope.
    std::vector<PlaneRecord> planes;
    // The via padstack names; none without a via entry.
    std::optional<std::vector<std::string>> viaNames;
    bool viaAttachAllowed = false;
    board::AngleRule angleRule = board::AngleRule::DIAGONAL_45;
    // None when the file has no (usable) router settings.
    std::optional<board::RoutingJobSettings> routerSettings;

    // The net list scopes: nets with their pins, classes and via rules.
    NetListData netList;
    // The routed wires scopes: traces, copper areas and vias.
    WiringData wiring;

    // The library scopes: padstacks and packages in file order.
    std::vector<PadstackRecord> padstacks;
    std::vector<PackageRecord> packages;
    // The placement scopes: one list per component entry, in file order.
    std::vector<ComponentPlacementList> placementLists;
    // A placement option scope asked for the placement flag.
    bool placementFlag = false;
    // The part swap scopes, in file order.
    std::vector<SwapGroupComponentsRecord> swapGroupComponents;
    std::vector<PinSwapGroupRecord> pinSwapGroups;
};

} // namespace marrowick::designfile
