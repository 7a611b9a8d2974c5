// The whole design written from a board and read back: example boards
// write back unchanged, names that need quotes, lock levels, areas and
// planes, and the save that must not replace a good file when it fails.

#include "router/board/ClearanceTable.h"
#include "router/board/CopperArea.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/BoardBoundary.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace marrowick::designfile {
namespace {

// One read of a design with what it left behind: the board in the target, the result and the
// messages reported on the way. The result starts as READ_ERROR, so an object that was not loaded
// cannot pass for a good read.
struct Loaded {
    BoardReadTarget target;
    DesignReadResult result = DesignReadResult::READ_ERROR;
    std::vector<std::string> messages;
    // Dereferences the target's pointer without a check, so call it after a read that made a
    // board.
    board::RouterBoard& board() const { return *target.board(); }
};

// Reads the text into loaded.target. The capture is made before the scanner so that messages from
// the scan and from the read both land in it, and the name is what those messages start with, as
// in "test.dsn:3: ...".
void load(Loaded& loaded, std::string_view text, const std::string& name = "test.dsn") {
    geometry::DiagnosticsCapture capture;
    DesignScanner scanner(text, name);
    loaded.result = DesignTextFile::read(scanner, loaded.target);
    // Copied out here because the capture ends with this function.
    loaded.messages = capture.lines();
}

// The board as design text, with the job settings its read left in the target. A failed write is
// an EXPECT, since ASSERT needs a function returning void, so the caller still gets whatever text
// came out. Messages of the write are captured and dropped, and the return value alone is checked.
std::string written(Loaded& loaded, std::string_view designName = "test") {
    std::ostringstream out;
    geometry::DiagnosticsCapture capture;
    EXPECT_TRUE(DesignTextFile::write(out, loaded.board(), loaded.target.routingJobSettings(), designName));
    return out.str();
}

std::string fileText(const std::string& path) {
    // Binary mode keeps the line ends as they are on disk, so two texts can be compared byte for
    // byte. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a board is made of, for comparing a board with the one read back.
std::vector<std::size_t> counts(const board::RouterBoard& board) {
    const PartLibrary& library = board.library();
    // The place in the list tells which part differs when a comparison fails: layers, components,
    // pins, nets, padstacks, packages, traces, vias, net classes, clearance classes. A library
    // without padstacks or packages counts as 0 there, so it equals one with an empty list.
    return {static_cast<std::size_t>(board.layerCount()),
            static_cast<std::size_t>(board.components().count()),
            board.allPins().size(),
            static_cast<std::size_t>(board.rules().netTable().count()),
            static_cast<std::size_t>(library.padstacks() ? library.padstacks()->count() : 0),
            static_cast<std::size_t>(library.packages() ? library.packages()->count() : 0),
            board.allTraces().size(),
            board.allVias().size(),
            static_cast<std::size_t>(board.rules().netClasses().count()),
            static_cast<std::size_t>(board.rules().clearanceTable().classCount())};
}

// Copies of the example boards (see data/README.md).
TEST(DesignWriteTest, ExampleBoardsWriteBackUnchanged) {
    for (const char* name : {"complex_hierarchy.dsn", "ecc83-pp-other-writer.dsn", "ecc83-pp-routed.dsn",
                             "ecc83-pp.dsn", "sonde_xilinx.dsn", "sonde_xilinx-routed.dsn",
                             "test_pads_inside_pads.dsn"}) {
        SCOPED_TRACE(name);
        Loaded first;
        load(first, fileText(std::string(TEST_DATA_DIR) + "/" + name), name);
        ASSERT_EQ(first.result, DesignReadResult::READ_OK);
        // The reference is this first written text, not the example file, whose layout may differ.
        // Reading it back must give the same counts and box, and writing that board must give the
        // same bytes again.
        const std::string second = written(first);
        Loaded again;
        load(again, second, "second.dsn");
        ASSERT_EQ(again.result, DesignReadResult::READ_OK) << again.messages.front();
        // The streamed text is evaluated when the check fails and not otherwise, so front() is not
        // called on the empty list of a good read.
        EXPECT_TRUE(again.messages.empty()) << again.messages.front();
        EXPECT_EQ(counts(again.board()), counts(first.board()));
        EXPECT_EQ(again.board().getBoardBox(), first.board().getBoardBox());
        EXPECT_EQ(written(again), second);
    }
}

// The design name, a net and a class contain blanks or brackets and have to be quoted when
// written. The wires carry the lock words fix, protect and shove_fixed, and copper with a hole
// appears twice: as a plane on the power layer and as a wiring rectangle on Top.
constexpr std::string_view SMALL_BOARD =
    "(pcb \"my board (1)\"\n"
    "(resolution um 10)\n"
    "(structure (layer Top (type signal)) (layer Inner (type power) (use_net GND)) (layer Bottom (type signal))\n"
    "  (boundary (rect pcb 0 0 1000 1000)) (via V1)\n"
    "  (plane GND (rect Inner 10 10 900 900) (window (rect Inner 100 100 200 200))))\n"
    "(library (padstack V1 (shape (circle signal 60))))\n"
    "(network (net \"a b (c)\") (net GND) (class \"K 1\" \"a b (c)\" (rule (width 40) (clearance 20))))\n"
    "(wiring\n"
    "  (wire (path Top 2 10 10 100 10) (net \"a b (c)\") (type fix))\n"
    "  (wire (path Bottom 2 10 10 10 100) (net \"a b (c)\") (type protect))\n"
    "  (wire (path Bottom 2 300 10 300 100) (net \"a b (c)\") (type shove_fixed))\n"
    "  (wire (rect Top 500 500 800 800) (window (rect Top 600 600 700 700)) (net GND))\n"
    "  (via V1 100 10 (net \"a b (c)\") (type fix)))\n"
    ")\n";

TEST(DesignWriteTest, NamesLocksAreasAndPlanesReadBack) {
    Loaded first;
    load(first, SMALL_BOARD);
    ASSERT_EQ(first.result, DesignReadResult::READ_OK) << first.messages.front();
    // Written under the name the text was read with, so the quoting of the design name is covered
    // too.
    const std::string text = written(first, "my board (1)");
    Loaded again;
    load(again, text);
    ASSERT_EQ(again.result, DesignReadResult::READ_OK) << again.messages.front();
    EXPECT_EQ(counts(again.board()), counts(first.board()));
    const board::RuleBook& rules = again.board().rules();
    const board::Net* net = rules.netTable().netNamed("a b (c)", 1);
    ASSERT_TRUE(net);
    ASSERT_TRUE(rules.netClasses().findByName("K 1"));
    EXPECT_EQ(net->getNetClass()->name(), "K 1");

    std::vector<board::LockLevel> locks;
    // Sorted because the order in which the board lists its traces is not what is tested. The
    // expected list follows the order of the enum: fix gives SYSTEM_LOCKED, as the via below shows
    // as well, and the other two words give the other two levels.
    for (const auto& trace : again.board().allTraces()) locks.push_back(trace->getLockLevel());
    std::sort(locks.begin(), locks.end());
    EXPECT_EQ(locks, (std::vector<board::LockLevel>{board::LockLevel::PUSH_LOCKED, board::LockLevel::USER_LOCKED,
                                                    board::LockLevel::SYSTEM_LOCKED}));
    ASSERT_EQ(again.board().allVias().size(), 1u);
    EXPECT_EQ(again.board().allVias()[0]->getLockLevel(), board::LockLevel::SYSTEM_LOCKED);

    // The signal-layer area is a wire with its hole; the plane stays a plane.
    int signalAreas = 0;
    int planes = 0;
    // Layers count from 0, so layer 1 is Inner, where the plane lies, and the wiring rectangle is
    // on layer 0. The conditional picks the counter to raise. Each area was read with one window
    // and must come back with one hole.
    for (const auto& area : again.board().copperAreas()) {
        EXPECT_EQ(area->getArea()->holes().size(), 1u);
        (area->getLayer() == 1 ? planes : signalAreas) += 1;
    }
    EXPECT_EQ(signalAreas, 1);
    EXPECT_EQ(planes, 1);
    EXPECT_NE(text.find("(plane GND"), std::string::npos);
    // The second write must equal the first, which also covers what the checks above leave out,
    // such as widths and coordinates.
    EXPECT_EQ(written(again, "my board (1)"), text);
}

// The library and the wiring may come before the structure that declares
// the layers their shapes name: the board is the same as with the scopes in
// the usual order. A name that is no layer of the board fails the read with
// the file and line of the shape.
TEST(DesignWriteTest, ScopesBeforeTheStructureBuildTheSameBoard) {
    const std::string text(SMALL_BOARD);
    // A top-level scope with its line end, up to its closing bracket.
    const auto cut = [&](std::string_view start) {
        const std::size_t from = text.find(start);
        std::size_t at = from;
        // Counts brackets from the scope's own opening one and stops where the depth is back at 0.
        // Brackets inside quoted names count as well, which works because those in SMALL_BOARD
        // come in pairs.
        for (int depth = 0; at < text.size(); ++at) {
            if (text[at] == '(') ++depth;
            if (text[at] == ')' && --depth == 0) break;
        }
        // The 2 takes in the closing bracket and the line end after it. For "(a (b))" and a line
        // end, from is 0 and at stops at 6, so 8 characters are cut.
        return text.substr(from, at + 2 - from);
    };
    const std::string structure = cut("(structure");
    const std::string library = cut("(library");
    const std::string wiring = cut("(wiring");
    std::string reordered = text;
    // Both scopes are taken out first and then put back in front of the structure, library before
    // wiring. The wiring thereby also comes before the network, so its net names too are read
    // before the nets are declared.
    for (const std::string* scope : {&library, &wiring}) reordered.erase(reordered.find(*scope), scope->size());
    reordered.insert(reordered.find(structure), library + wiring);
    // Makes sure the scopes really moved, as the comparisons below would prove nothing on an
    // unchanged text.
    ASSERT_NE(reordered, text);

    Loaded usual;
    load(usual, text);
    Loaded early;
    load(early, reordered);
    ASSERT_EQ(early.result, DesignReadResult::READ_OK) << ::testing::PrintToString(early.messages) << reordered;
    EXPECT_TRUE(early.messages.empty()) << early.messages.front();
    const PartLibrary& library0 = early.board().library();
    ASSERT_TRUE(library0.padstacks());
    const PadstackPtr via = library0.padstacks()->find("V1");
    ASSERT_TRUE(via);
    // The padstack names its layers by the word signal, yet a shape is expected on all three
    // layers, the power layer Inner included. The word can be resolved only once the structure is
    // known, which is after the library here.
    for (int layer = 0; layer < early.board().layerCount(); ++layer) EXPECT_TRUE(via->shape(layer)) << layer;
    EXPECT_EQ(counts(early.board()), counts(usual.board()));
    // Equal texts say more than equal counts: nets, shapes and items must also come out in the
    // same order and with the same values.
    EXPECT_EQ(written(early, "my board (1)"), written(usual, "my board (1)"));

    std::string unknown = reordered;
    // "(circle signal" is 14 characters long, and so is its replacement. Middle is not among the
    // layers Top, Inner and Bottom.
    unknown.replace(unknown.find("(circle signal"), 14, "(circle Middle");
    // The line ends before the library plus one. The library follows the two lines for the design
    // name and the resolution, so this is 3, and the shape stands on that same line.
    const auto line = std::count(unknown.begin(), unknown.begin() + unknown.find("(library"), '\n') + 1;
    Loaded wrong;
    load(wrong, unknown);
    EXPECT_EQ(wrong.result, DesignReadResult::READ_ERROR);
    const std::string expected = "test.dsn:" + std::to_string(line) + ": layer 'Middle' is not a layer of the board";
    // Searched for in the whole list, so other messages may come before or after it.
    EXPECT_NE(std::find(wrong.messages.begin(), wrong.messages.end(), expected), wrong.messages.end())
        << ::testing::PrintToString(wrong.messages);
}

// Several planes, on signal and on power layers, with nets of their own and
// shared: every write after the first is the same text, and the planes stay
// planes of the structure in the order they were read (the nets they create
// keep their order in the net list with them).
constexpr std::string_view PLANES_BOARD =
    "(pcb planes\n"
    "(resolution um 10)\n"
    "(structure (layer F.Cu (type signal)) (layer In1.Cu (type power) (use_net GND))\n"
    "  (layer In2.Cu (type power) (use_net VCC)) (layer B.Cu (type signal))\n"
    "  (boundary (rect pcb 0 0 1000 1000)) (via V1)\n"
    "  (plane VCC (polygon F.Cu 0 10 10 400 10 400 400 10 400))\n"
    "  (plane GND (polygon B.Cu 0 10 10 900 10 900 900 10 900) (window (rect B.Cu 100 100 200 200)))\n"
    "  (plane GND (rect In1.Cu 10 10 900 900))\n"
    "  (plane \"+3V3\" (rect F.Cu 500 500 900 900))\n"
    "  (plane VCC (rect In2.Cu 10 10 900 900)))\n"
    "(library (padstack V1 (shape (circle signal 60))))\n"
    "(network (net SIG) (net \"+3V3\") (net GND) (net VCC))\n"
    "(wiring\n"
    "  (wire (path F.Cu 2 450 20 450 300) (net SIG))\n"
    "  (wire (rect B.Cu 920 920 980 980) (net SIG)))\n"
    ")\n";

// Each round reads what the round before wrote and compares it with the first text, so a change
// that comes back every second round, such as a reversed order, is caught in the first.
TEST(DesignWriteTest, BoardWithSeveralPlanesWritesTheSameTextEveryRound) {
    Loaded first;
    load(first, PLANES_BOARD);
    ASSERT_EQ(first.result, DesignReadResult::READ_OK) << first.messages.front();
    const std::string text = written(first, "planes");
    std::string previous = text;
    for (int round = 0; round < 2; ++round) {
        Loaded again;
        load(again, previous);
        ASSERT_EQ(again.result, DesignReadResult::READ_OK) << again.messages.front();
        EXPECT_TRUE(again.messages.empty()) << again.messages.front();
        previous = written(again, "planes");
        EXPECT_EQ(previous, text) << "round " << round;
    }

    // The planes come back in the structure, in the order read; the copper
    // of the wiring stays there.
    std::vector<std::string> planes;
    // "(plane " is 7 characters, so the name starts at at + 7 and runs to the next blank or line
    // end. For "(plane GND" and a line end at 0, the end is found at 10 and 10 - 0 - 7 leaves the
    // 3 letters.
    for (std::size_t at = text.find("(plane "); at != std::string::npos; at = text.find("(plane ", at + 1))
        planes.push_back(text.substr(at + 7, text.find_first_of(" \n", at + 7) - at - 7));
    // The order is not the same read backwards, so a reversed list would fail. The name +3V3 is
    // quoted in the input and expected without quotes here.
    EXPECT_EQ(planes, (std::vector<std::string>{"VCC", "GND", "GND", "+3V3", "VCC"}));
    EXPECT_LT(text.find("(plane "), text.find("(library"));
    const std::string wiring = text.substr(text.find("(wiring"));
    EXPECT_NE(wiring.find("(rect B.Cu"), std::string::npos);
    // "F.Cu 0" is how the VCC polygon on F.Cu begins, with its aperture width 0. The wire of SIG
    // on the same layer has width 2 and does not match, so a hit would mean that a plane had moved
    // into the wiring.
    EXPECT_EQ(wiring.find("F.Cu 0"), std::string::npos);
    int planeAreas = 0;
    // Three of the five planes lie on signal layers, so being a plane comes from the entry read
    // and not from the layer. The rectangle of SIG in the wiring is copper too but must not count.
    for (const auto& area : first.board().copperAreas()) planeAreas += area->isPlane() ? 1 : 0;
    EXPECT_EQ(planeAreas, 5);
}

TEST(DesignWriteTest, TraceWithoutNetTakesTheNetOfWhatItTouches) {
    Loaded read;
    // The wire names no net and ends at 100 10, the place of the via of net n. The via comes after
    // the wire, so the net cannot be known while the wire itself is read. Net a is declared first
    // so that simply taking the first net would fail.
    load(read, "(pcb t (resolution um 10)\n"
               "(structure (layer Top (type signal)) (layer Bottom (type signal)) (boundary (rect pcb 0 0 1000 1000))\n"
               "  (via V1))\n"
               "(library (padstack V1 (shape (circle signal 60))))\n"
               "(network (net a) (net n))\n"
               "(wiring (wire (path Top 2 10 10 100 10)) (via V1 100 10 (net n))))\n");
    ASSERT_EQ(read.result, DesignReadResult::READ_OK) << read.messages.front();
    const auto traces = read.board().allTraces();
    ASSERT_EQ(traces.size(), 1u);
    ASSERT_EQ(traces[0]->netCount(), 1);
    EXPECT_EQ(traces[0]->getNet(0), read.board().rules().netTable().netNamed("n", 1)->netNumber());
}

// A trace whose corners lie within a board unit of each other (corners
// where slanted lines meet are not whole units) would read back as a point.
TEST(DesignWriteTest, TraceShorterThanAUnitIsNotWritten) {
    Loaded read;
    load(read, "(pcb t (resolution um 10)\n"
               "(structure (layer Top (type signal)) (boundary (rect pcb 0 0 1000 1000)))\n"
               "(network (net n))\n"
               "(wiring (wire (path Top 2 10 10 100 10) (net n))))\n");
    ASSERT_EQ(read.result, DesignReadResult::READ_OK) << read.messages.front();
    // Along 3x+y=0 and 3x+y=1 across the line x=3y: corners (0,0) and (0.3,0.1).
    using geometry::IntegerPoint;
    // Each corner is where two neighbouring lines of the chain cross, so three lines make a single
    // segment. It is about 0.32 units long, and both of its ends round to (0,0).
    const std::vector<geometry::Line> lines{{IntegerPoint(0, 0), IntegerPoint(1, -3)},
                                            {IntegerPoint(0, 0), IntegerPoint(3, 1)},
                                            {IntegerPoint(0, 1), IntegerPoint(1, -2)}};
    const std::vector<int> nets{read.board().rules().netTable().netNamed("n", 1)->netNumber()};
    ASSERT_TRUE(read.board().createPathTrace(geometry::LineChain::create(lines), 0, 10, nets, 1,
                                             board::LockLevel::NOT_LOCKED));
    // Both traces must be on the board before the write. Otherwise the single trace read back
    // could mean that the board had refused the short one.
    ASSERT_EQ(read.board().allTraces().size(), 2u);

    Loaded back;
    load(back, written(read));
    ASSERT_EQ(back.result, DesignReadResult::READ_OK);
    EXPECT_TRUE(back.messages.empty()) << back.messages.front();
    EXPECT_EQ(back.board().allTraces().size(), 1u);
}

// The boundary entries of a written design, blanks folded.
std::vector<std::string> boundaryEntries(const std::string& text) {
    std::vector<std::string> entries;
    // Goes on one character after the last start, so every entry is found in the order of the
    // text.
    for (std::size_t start = text.find("(boundary"); start != std::string::npos;
         start = text.find("(boundary", start + 1)) {
        std::string entry;
        int depth = 0;
        for (std::size_t i = start; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '(') ++depth;
            if (c == ')') --depth;
            const bool blank = c == ' ' || c == '\n';
            // A blank is dropped at the start, after another blank and after an opening bracket,
            // and one already taken is removed again before a closing bracket. So "(boundary", a
            // line end, "  (rect pcb 0.0)", a line end and ")" become "(boundary (rect pcb 0.0))".
            if (blank && (entry.empty() || entry.back() == ' ' || entry.back() == '(')) continue;
            if (c == ')' && !entry.empty() && entry.back() == ' ') entry.pop_back();
            entry.push_back(blank ? ' ' : c);
            if (depth == 0) break;
        }
        entries.push_back(entry);
    }
    return entries;
}

// Outlines are written closed, as other programs write them: an outline that
// spans the board box alone, else after the box. Other programs take every
// boundary entry as outline.
TEST(DesignWriteTest, OutlinesAreWrittenClosed) {
    // Each case gives the boundary entries read and those expected in the written text, in order.
    // The open polygon is closed by repeating its first corner, 0.0 0.0, at the end. The two
    // outlines reach to 400 400 and to 900 300, so the box put before them is 0 0 900 400.
    const struct {
        const char* name;
        const char* boundaries;
        std::vector<std::string> written;
    } cases[] = {
        {"a box", "(boundary (rect pcb 0 0 1000 500))", {"(boundary (rect pcb 0.0 0.0 1000.0 500.0))"}},
        {"a polygon spanning the box", "(boundary (path pcb 0 0 0 1000 0 1000 500 500 500 0 1000 0 0))",
         {"(boundary (path pcb 0.0 0.0 0.0 1000.0 0.0 1000.0 500.0 500.0 500.0 0.0 1000.0 0.0 0.0))"}},
        {"an open polygon", "(boundary (polygon pcb 0 0 0 1000 0 1000 500 0 500))",
         {"(boundary (path pcb 0.0 0.0 0.0 1000.0 0.0 1000.0 500.0 0.0 500.0 0.0 0.0))"}},
        {"a box around the outline",
         "(boundary (rect pcb 0 0 2000 2000)) (boundary (path signal 0 100 100 900 100 900 400 100 100))",
         {"(boundary (rect pcb 0.0 0.0 2000.0 2000.0))",
          "(boundary (path signal 0.0 100.0 100.0 900.0 100.0 900.0 400.0 100.0 100.0))"}},
        {"two outlines",
         "(boundary (path signal 0 0 0 400 0 400 400 0 0)) (boundary (rect signal 500 0 900 300))",
         {"(boundary (rect pcb 0.0 0.0 900.0 400.0))",
          "(boundary (path signal 0.0 0.0 0.0 400.0 0.0 400.0 400.0 0.0 0.0))",
          "(boundary (rect signal 500.0 0.0 900.0 300.0))"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded first;
        load(first, std::string("(pcb t (resolution um 10) (structure (layer Top) (layer Bottom) ")
                        .append(c.boundaries)
                        .append(" (via V1)) (library (padstack V1 (shape (circle signal 60)))))"));
        ASSERT_EQ(first.result, DesignReadResult::READ_OK) << first.messages.front();
        const std::string text = written(first);
        EXPECT_EQ(boundaryEntries(text), c.written) << text;
        Loaded again;
        load(again, text);
        ASSERT_EQ(again.result, DesignReadResult::READ_OK) << again.messages.front();
        EXPECT_EQ(again.board().getBoardBox(), first.board().getBoardBox());
        // The box written in front must not be taken for an outline on the way back. For the two
        // outlines three entries are read, and the count still has to match the first board.
        EXPECT_EQ(again.board().getBoundary()->outlineShapes().size(),
                  first.board().getBoundary()->outlineShapes().size());
        const std::string second = written(again);
        // The box must not be added a second time either.
        EXPECT_EQ(boundaryEntries(second), c.written);
        Loaded third;
        load(third, second);
        ASSERT_EQ(third.result, DesignReadResult::READ_OK) << third.messages.front();
        // From the second write on the whole text has to stay the same, not just its boundary
        // entries.
        EXPECT_EQ(written(third), second);
    }
}

// Keepouts are written in the order they were made (kind by kind, each in
// file order; the board lists its items newest first), so that a board read
// back writes the same text.
TEST(DesignWriteTest, KeepoutsKeepTheirOrder) {
    Loaded first;
    load(first, "(pcb t (resolution um 10) (structure (layer A) (layer B) (boundary (rect pcb 0 0 100 50))\n"
                " (keepout k1 (rect signal 1 1 2 2)) (via_keepout (rect B 3 3 4 4)) (keepout k2 (rect A 5 5 6 6))\n"
                " (via V1)) (library (padstack V1 (shape (circle signal 6)))) (network (net N)))");
    ASSERT_EQ(first.result, DesignReadResult::READ_OK) << first.messages.front();
    const std::string text = written(first);
    std::vector<std::size_t> places;
    // Keepout k1 is on the word signal and is written as one entry per layer, A before B. The via
    // keepout stood between k1 and k2 in the input and moves behind k2, because the kinds are
    // written one after the other. The line end and indent are part of the search text, to tie the
    // shape to its keepout.
    for (const char* entry : {"(keepout k1\n      (rect A", "(keepout k1\n      (rect B", "(keepout k2\n      (rect A",
                              "(via_keepout\n      (rect B"}) {
        places.push_back(text.find(entry));
        // A missing entry has to stop the test here: npos is the largest position, so as the last
        // place it would still look sorted.
        ASSERT_NE(places.back(), std::string::npos) << entry << " in\n" << text;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << text;
    Loaded again;
    load(again, text);
    ASSERT_EQ(again.result, DesignReadResult::READ_OK) << again.messages.front();
    EXPECT_EQ(written(again), text);
}

TEST(DesignWriteTest, FailedSaveKeepsTheLastGoodFile) {
    Loaded good;
    load(good, SMALL_BOARD);
    ASSERT_EQ(good.result, DesignReadResult::READ_OK);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "design_write_test";
    // Accepts a directory left by an earlier run, which happens when an ASSERT ends the test
    // before the removal at its end.
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "board.dsn").string();
    {
        // This capture ends with its block, so the one made later holds nothing from the good
        // save.
        geometry::DiagnosticsCapture capture;
        ASSERT_TRUE(DesignTextFile::writeFile(path, good.board(), nullptr, "board"));
    }
    const std::string saved = fileText(path);

    // A board without an outline cannot be written readably: the save fails
    // and the file keeps its text.
    BoardCreation creation;
    // Box, layers, rules and design context come from the good board and the outline shapes stay
    // empty, so the board can be created but has no outline to write.
    creation.boardBox = good.board().getBoardBox();
    creation.layers = good.board().layerStructure();
    creation.rules = good.board().sharedRules();
    creation.designContext = std::make_shared<board::DesignContext>(good.board().designContext());
    BoardReadTarget bare;
    ASSERT_TRUE(bare.createBoard(std::move(creation)));
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(DesignTextFile::writeFile(path, *bare.board(), nullptr, "board"));
    EXPECT_FALSE(capture.lines().empty());
    // Compares the whole text, so a file that was emptied or partly written by the failed save
    // would be noticed.
    EXPECT_EQ(fileText(path), saved);
    // The directory "missing" is not created by this test, and a save into it must return false
    // instead of making it.
    EXPECT_FALSE(DesignTextFile::writeFile((dir / "missing" / "board.dsn").string(), good.board(), nullptr, "board"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace marrowick::designfile
