// The placement, library and part swap scopes written from a board and read
// back.

#include "router/board/Component.h"
#include "router/board/ComponentTable.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/ComponentLocationScope.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/tests/LibraryBuildTestSupport.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace marrowick::designfile {
namespace {

// Shared by the first board and the one read back, since the written scopes hold no structure of
// their own. The clearance type has wide on both sides, the class that SCOPES asks for at a pin
// and a keepout.
constexpr std::string_view STRUCTURE = "(structure\n"
                                       "(layer Top (type signal)) (layer Inner (type power)) (layer Bottom (type signal))\n"
                                       "(boundary (rect pcb 0 0 1000 1000))\n"
                                       "(rule (clearance 2 (type wide_wide))))\n";

// The resolution makes 10 board units of one file unit, so 300.5 in the file is 3005 on the board,
// and one decimal place survives the way there and back. The last bracket closes the pcb scope, so
// the scopes passed in must be balanced.
std::string designOf(std::string_view scopes) {
    return std::string("(pcb test\n(resolution um 10)\n").append(STRUCTURE).append(scopes).append(")\n");
}

// The three scopes of the board as the design writer writes them.
std::string writeScopes(const board::RouterBoard& board) {
    std::ostringstream out;
    geometry::ScopedTextWriter writer(out);
    // Names that hold one of the reserved strings have to be quoted, or a name such as U (2) would
    // be read back as a name followed by a scope.
    geometry::IdentifierWriter identifiers(WriteContext::reservedStrings(), "\"");
    // The context holds plain pointers to the writer, the identifiers and the board, so these must
    // live until the last scope is written.
    WriteContext context;
    context.board = &board;
    context.writer = &writer;
    context.identifiers = &identifiers;
    // The map of the board itself turns its coordinates back into file units. Another map would
    // shift or scale what is read back.
    context.coordinateMap = board.designContext().coordinateMap();
    context.rules = &board.rules();
    context.layers = &board.layers();
    // The order is fixed because the tests compare whole texts. Reading does not depend on it:
    // buildSteps takes in all records before it builds.
    ComponentLocationScope::write(context);
    FootprintLibraryScope::write(context);
    PartSwapGroupScope::write(context);
    // The writer is closed before the text is taken, and a failed write shows here. EXPECT is used
    // because an ASSERT would return without a value, which this function cannot do.
    EXPECT_TRUE(writer.close()) << writer.errorMessage();
    return out.str();
}

// The target holds the board, and board() dereferences it unchecked, so the tests assert ok before
// they call it.
struct ReadBoard {
    BoardReadTarget target;
    DesignRecords records;
    std::vector<std::string> messages;
    bool ok = false;
    const board::RouterBoard& board() const { return *target.board(); }
};

// Fills a real board where buildLibrary fills a headless target. ok covers the records, the board
// setup and the library only: placing components and installing swap groups return no result to
// buildSteps, so their trouble shows in the messages or in the summary.
void read(ReadBoard& board, std::string_view text) {
    board.ok = testing::buildSteps(text, board.target, board.records, board.messages);
}

// Everything the scopes carry, in one comparable text per record.
std::vector<std::string> summary(const board::RouterBoard& board) {
    std::vector<std::string> lines;
    const board::ComponentTable& components = board.components();
    // Component numbers start at 1, so the loop includes count itself. The number stays out of the
    // line, which makes the lines independent of the order of placement.
    for (int no = 1; no <= components.count(); ++no) {
        const board::ComponentPtr component = components.get(no);
        std::string line = "component " + component->name() + " " + component->getPackage()->name();
        // A component may have no location, like U3 in SCOPES. Its line then has no coordinates,
        // which keeps it distinct from one placed at 0,0.
        if (component->getLocation()) {
            line += " at " + std::to_string(component->getLocation()->x) + "," +
                    std::to_string(component->getLocation()->y);
        }
        line += " turn " + std::to_string(component->getRotation()) + (component->isOnFront() ? " front" : " back") +
                (component->isPositionFixed() ? " fixed" : "") +
                (component->getLibraryPart() ? " group " + component->getLibraryPart()->name() : "") + " items " +
                std::to_string(board.itemsOfComponent(no).size());
        lines.push_back(line);
    }
    // The writer groups the components by package: their numbers may change.
    std::sort(lines.begin(), lines.end());
    // These lines are added after the sort, so packages, padstacks and groups are compared in the
    // order of their tables, unlike the components.
    for (const PackagePtr& package : board.library().packages()->all()) {
        std::string line = "package " + package->name() + (package->isFront() ? " front" : " back");
        // The padstack number of a pin is resolved to the name, which ties each pin to the
        // padstack it really refers to.
        for (const PackagePin& pin : package->pins()) {
            line += " pin " + pin.name + "@" + std::to_string(pin.relativePosition.x) + "," +
                    std::to_string(pin.relativePosition.y) + "/" + std::to_string(pin.rotation) + "/" +
                    board.library().padstacks()->get(pin.padstackNumber)->name();
        }
        // Keepouts enter by name only. Their shapes are covered by the tests that write the second
        // board again and compare the texts.
        for (const PackageOutline& keepout : package->keepouts()) line += " keepout " + keepout.name;
        for (const PackageOutline& keepout : package->viaKeepouts()) line += " via_keepout " + keepout.name;
        for (const PackageOutline& keepout : package->placementKeepouts()) line += " place_keepout " + keepout.name;
        // A package may have no outline list at all. That counts as zero, the same as an empty
        // list.
        line += " outlines " + std::to_string(package->outline() ? package->outline()->size() : 0);
        lines.push_back(line);
    }
    for (const PadstackPtr& padstack : board.library().padstacks()->all()) {
        std::string line = "padstack " + padstack->name();
        // A null entry in the shape list is marked by a dash rather than skipped, so a pad that
        // moves to another place in the list changes the line.
        for (const geometry::ConvexOutlinePtr& shape : padstack->shapes()) line += shape ? " pad" : " -";
        line += padstack->attachAllowed() ? "" : " no-attach";
        line += padstack->layersFixed() ? " fixed" : "";
        lines.push_back(line);
    }
    for (const PartSwapGroupPtr& group : board.library().partSwapGroups()->all()) {
        std::string line = "group " + group->name();
        // The pins keep the order of the group. For the first pin of the group in SCOPES the text
        // ends in /g 1/1/a/2: gate, gate swap code, gate pin and its swap code.
        for (const OrderedIntEntry& pin : group->pins()) {
            line.append(" ").append(std::to_string(pin.pinIndex)).append(":").append(pin.pinName);
            line.append("/").append(pin.gateName).append("/").append(std::to_string(pin.gateSwapCode));
            line.append("/").append(pin.gatePinName).append("/").append(std::to_string(pin.gatePinSwapCode));
        }
        lines.push_back(line);
    }
    return lines;
}

// Made of the awkward cases: names with blanks and brackets, fractions in coordinates and
// rotations, a component without a location, a keepout without a name, and a padstack that no pin
// uses. The placement may stand before the library because buildSteps builds the library first,
// whatever the order in the text.
constexpr std::string_view SCOPES =
    "(placement (place_control (flip_style rotate_first))\n"
    "  (component \"DIP 8\" (place U1 100 200 front 22.5 (pin 1 (clearance_class wide)))\n"
    "    (place \"U (2)\" 300.5 400 back 270 (lock_type position) (keepout k (clearance_class wide))))\n"
    "  (component \"DIP 8\" (place U3)))\n"
    "(library\n"
    "  (image \"DIP 8\" (pin round 1 0 0) (pin \"sq pad\" 2 2.5 0 (rotate 22.5))\n"
    "    (outline (rect signal -1 -1 3.5 1))\n"
    "    (keepout k (rect Top 0 0 1 1) (window (rect Top 0.2 0.2 0.4 0.4))) (via_keepout (rect signal 0 0 1 1))\n"
    "    (place_keepout p (rect Bottom 0 0 2 2)))\n"
    "  (padstack round (shape (circle signal 1.2)) (attach off))\n"
    "  (padstack \"sq pad\" (shape (rect Top -0.5 -0.5 0.5 0.5)) (shape (polygon Bottom 0 0 0 1 1 1 0)) (absolute on))\n"
    "  (padstack unused))\n"
    "(part_library (logical_part_mapping \"gate (a)\" (component U1 \"U (2)\"))\n"
    "  (logical_part \"gate (a)\" (pin 2 0 \"g 1\" 1 a 2) (pin 1 0 g2 3 b 4)))\n";

TEST(LibraryWriteTest, WrittenScopesReadBackTheSame) {
    ReadBoard first;
    read(first, designOf(SCOPES));
    ASSERT_TRUE(first.ok) << first.messages.front();
    // The first text is not compared with this one, since the writer has its own format: 100
    // becomes 100.0 and the unnamed keepout gets a name. The boards are compared instead.
    const std::string written = writeScopes(first.board());

    ReadBoard second;
    read(second, designOf(written));
    ASSERT_TRUE(second.ok) << second.messages.front() << "\n" << written;
    EXPECT_EQ(summary(second.board()), summary(first.board())) << written;
    // The flip style belongs to the component table and is not part of the summary, so it needs
    // its own check.
    EXPECT_TRUE(second.target.board()->components().isMirrorAfterRotation());
    // Writing what was read back gives the same text.
    EXPECT_EQ(writeScopes(second.board()), written);
}

TEST(LibraryWriteTest, TextOfTheEntries) {
    ReadBoard board;
    read(board, designOf(SCOPES));
    ASSERT_TRUE(board.ok);
    const std::string written = writeScopes(board.board());
    // Each entry is searched as a piece of the text, wherever it stands. The line break after U3
    // and after unused shows that nothing follows the name on that line. The pin of round ends
    // after its coordinates because a rotation of zero is not written, while the side is written
    // though SCOPES gives none. The via keepout had no name and becomes number 1 of its prefix.
    for (const char* expected : {
             // Rotations keep their fractions; names with blanks and brackets are quoted.
             "(place U1 100.0 200.0 front 22.5",
             "(place \"U (2)\" 300.5 400.0 back 270.0",
             "(lock_type position)",
             "(pin 1 (clearance_class wide))",
             "(keepout k (clearance_class wide))",
             "(place U3\n",
             "(flip_style rotate_first)",
             "(side front)",
             "(pin \"sq pad\" 2 2.5 0.0 (rotate 22.5))",
             "(pin round 1 0.0 0.0)",
             "(place_keepout p",
             "(via_keepout via_keepout_1",
             "(attach off)",
             "(absolute on)",
             "(padstack unused\n",
             "(logical_part_mapping \"gate (a)\"",
             "(component U1 \"U (2)\")",
             "(pin 2 0 \"g 1\" 1 a 2)",
         }) {
        EXPECT_NE(written.find(expected), std::string::npos) << expected << "\n" << written;
    }
}

TEST(LibraryWriteTest, NoPartSwapScopeWithoutGroups) {
    ReadBoard board;
    // The scope writer is called here as well, but with no group on the board it must leave out
    // the whole scope, not write an empty one.
    read(board, designOf("(library (image A (pin p 1 0 0)) (padstack p (shape (circle signal 1))))\n"
                         "(placement (component A (place U1 1 1 front 0)))"));
    ASSERT_TRUE(board.ok);
    const std::string written = writeScopes(board.board());
    EXPECT_EQ(written.find("part_library"), std::string::npos) << written;
}

TEST(LibraryWriteTest, ComponentsOfOneFootprintOnBothSides) {
    ReadBoard board;
    // Two images share the name A and differ only in the side, so the side of each component has
    // to select the variant.
    read(board, designOf("(library (image A (pin p 1 0 0)) (image A (side back) (pin p 1 0 0))"
                         " (padstack p (shape (circle signal 1))))\n"
                         "(placement (component A (place U1 1 1 front 0) (place U2 5 5 back 0)))"));
    ASSERT_TRUE(board.ok);
    const std::string written = writeScopes(board.board());
    // One component list per side variant, both under the footprint's name.
    const std::size_t first = written.find("(component A");
    // Must hold before the next search: npos plus one wraps round to zero, and that search would
    // then start from the beginning.
    ASSERT_NE(first, std::string::npos) << written;
    EXPECT_NE(written.find("(component A", first + 1), std::string::npos) << written;
    EXPECT_NE(written.find("(side back)"), std::string::npos) << written;
}

// The file up to the end of its structure scope: the header and the board
// that the written scopes need to be read again.
std::string headerAndStructure(const std::string& text) {
    // Counting starts at the structure and not at the top of the file, so a lone quote character
    // in the header, as a string_quote entry has, cannot upset the quote state.
    const std::size_t start = text.find("(structure");
    if (start == std::string::npos) return {};
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside quoted names must not count. The closing quote clears the flag and falls
        // through, which is harmless as it is no bracket.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '(') ++depth;
        // The depth goes 1, 2, 1, 0 for a structure with one plain entry, and the zero marks its
        // own closing bracket. The pcb scope stays open in the result, so the caller has to append
        // the last bracket.
        if (c == ')' && --depth == 0) return std::string(text, 0, i + 1).append("\n");
    }
    // A structure that never closes gives an empty text, like a missing one, and the caller
    // asserts against that.
    return {};
}

TEST(LibraryWriteTest, ExampleBoardsReadBackTheSame) {
    for (const char* name : {"complex_hierarchy.dsn", "ecc83-pp.dsn", "ecc83-pp-routed.dsn",
                             "ecc83-pp-other-writer.dsn", "sonde_xilinx.dsn", "sonde_xilinx-routed.dsn",
                             "test_pads_inside_pads.dsn"}) {
        std::ifstream file(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ReadBoard first;
        read(first, text);
        ASSERT_TRUE(first.ok) << name;
        // Guards against an empty success: two boards without components would agree in much of
        // the summary.
        ASSERT_GT(first.board().components().count(), 0) << name;
        const std::string written = writeScopes(first.board());
        const std::string header = headerAndStructure(text);
        ASSERT_FALSE(header.empty()) << name;
        ReadBoard second;
        // The original placement, library and nets that follow the structure are dropped, so what
        // the second board has of components, packages and padstacks comes from the written text.
        // The nets are not missed, because buildSteps makes none for the first board either.
        read(second, std::string(header).append(written).append(")\n"));
        ASSERT_TRUE(second.ok) << name << ": " << (second.messages.empty() ? "" : second.messages.front());
        EXPECT_EQ(summary(second.board()), summary(first.board())) << name;
        EXPECT_EQ(writeScopes(second.board()), written) << name;
    }
}

} // namespace
} // namespace marrowick::designfile
