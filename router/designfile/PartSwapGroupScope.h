#pragma once

#include "router/designfile/SwapGroupRecords.h"
#include "router/designfile/records/Package.h"

#include <optional>
#include <string>
#include <vector>

namespace marrowick::designfile {

class DesignBuildContext;
class Keyword;
class ReadContext;
class TokenSource;
struct WriteContext;

// The part swap scope: groups of components of one package, and for each
// group which pins may be exchanged. Each group comes as two entries of the
// same name, the components and the pins; they are joined after the
// components were placed.
class PartSwapGroupScope {
public:
    // The integer after each pin name, which the reader does not keep.
    static constexpr std::string_view UNKEPT_INTEGER = " 0 ";

    // After the keyword, up to the closing bracket; false (the read fails)
    // at a malformed entry or at the end of the input.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    // Each after its keyword; none after a message.
    static std::optional<SwapGroupComponentsRecord> readSwapGroupComponents(TokenSource& tokens);
    static std::optional<PinSwapGroupRecord> readPinSwapGroup(TokenSource& tokens);
    static std::optional<SwapPinRecord> readSwapPin(TokenSource& tokens);

    // The groups into the library and into their components. A group whose
    // package or pins cannot be found is left out with a message, and the
    // others are still installed.
    static void installSwapGroups(DesignBuildContext& context);
    // The package of a group: that of the first of its components by name.
    // Null after a message naming the line of the group's pins entry.
    static PackagePtr swapGroupPackage(const std::string& groupName, long line, DesignBuildContext& context);

    // Nothing without swap groups.
    static void write(WriteContext& context);
};

} // namespace marrowick::designfile
