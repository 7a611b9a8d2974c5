#pragma once

#include "router/designfile/FileShape.h"
#include "router/designfile/KeepoutKind.h"
#include "router/designfile/LibraryRecords.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Padstack.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

class DesignBuildContext;
class FileLayerStructure;
class Padstacks;
class Keyword;
class ReadContext;
class TokenSource;
struct WriteContext;

// The library scope: the padstacks and packages (footprints) of the board.
// Reading collects their entries; the library is made from them once the
// board exists, and written back from the board's library.
class FootprintLibraryScope {
public:
    // The names given to the keepouts of a package when some are unnamed.
    static constexpr std::string_view KEEPOUT_PREFIX = "keepout_";
    static constexpr std::string_view VIA_KEEPOUT_PREFIX = "via_keepout_";
    static constexpr std::string_view PLACEMENT_KEEPOUT_PREFIX = "place_keepout_";

    // After the keyword, up to the closing bracket; false (the read fails)
    // at a malformed padstack or package entry or at the end of the input.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    // A padstack entry after its keyword; none after a message.
    static std::optional<PadstackRecord> readPadstack(const FileLayerStructure* layers, TokenSource& tokens);
    // A package entry after its keyword; none after a message.
    static std::optional<PackageRecord> readPackage(const FileLayerStructure* layers, TokenSource& tokens);

    // The padstacks, via padstacks and packages from the records, handed to
    // the read target and kept in the context for the later steps. False
    // (after a message) when a pad lies on a layer the board lacks, a pin
    // names no padstack, or a keepout has no area.
    static bool build(DesignBuildContext& context);
    // Where the builders of single records print their messages: the line
    // of the entry (0: none) and the text.
    using Reporter = std::function<void(long line, std::string_view text)>;
    // One padstack entry into the collection; an entry whose name the
    // collection holds already (ignoring case) is passed over. False (after
    // a message) when a pad lies on a layer the layer table lacks.
    static bool buildPadstack(const PadstackRecord& record, Padstacks& padstacks, const FileLayerStructure& layers,
                              const FileCoordinateMap& map, const Reporter& report);
    // The pad shape of one layer as the board keeps it: convex, with area.
    // Null (after a message) when nothing usable is left.
    static geometry::ConvexOutlinePtr padShape(const geometry::ShapePtr& shape, std::string_view padstackName,
                                               long line, const Reporter& report);
    // When one named shape of the list has no name, every one is named
    // prefix1, prefix2, ... by its place in the list.
    static void nameUnnamedShapes(std::vector<NamedShape>& shapes, std::string_view prefix);

    // The whole scope from the board's library.
    static void write(WriteContext& context);
    static void writePadstack(const Padstack& padstack, WriteContext& context);
    static void writePackage(const Package& package, WriteContext& context);
    static void writeKeepout(KeepoutKind kind, const PackageOutline& outline, WriteContext& context);
};

} // namespace marrowick::designfile
