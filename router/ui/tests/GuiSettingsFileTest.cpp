/*
 * Checks that the window and display settings survive being written to their text file and read
 * back, and that reading handles odd and malformed text. In the round trips randomizeGuiSettings()
 * fills a board and its recorded windows, write() makes the text, read() applies it to a second
 * board, and the two sides are compared by value or by their text. Two tables then cover single
 * texts: edge cases with their result and message count, and malformed entries, where reading
 * stops but keeps what came before. A golden file pins the text written for the defaults.
 */
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/tests/GuiSettingsTestSupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

namespace marrowick::ui {
namespace {

using board::Colour;
using board::ItemColorColumn;
using board::ObjectKind;
using board::OtherColorKind;
using testing::GuiSettingsHeadlessBoard;
using testing::GuiSettingsRecordedWindows;

// Everything the file keeps, as the board and the windows hold it; factors
// as the single-precision values the file writes.
struct GuiSettingsValues {
    // A window without an entry here does not exist for the reader, which then passes over its
    // text.
    std::map<GuiSettingsKeyword, GuiWindowState> windows;
    std::vector<Colour> otherColours;
    // One inner list for each item colour column, with one colour for each layer.
    std::vector<std::vector<Colour>> columns;
    // Held as float because the file carries single precision: a double such as 0.1234567890123
    // would not come back exactly, while its float value does.
    std::vector<float> factors;
    float otherLayersFactor = 0;
    // The position matters: the test of malformed entries addresses the push switch as index 3.
    std::vector<bool> switches;
    std::vector<int> integers;
    std::vector<bool> selectionFilter;
    std::vector<bool> snapshotAttributes;

    // Compares member by member, so a field added to the struct takes part without further work,
    // provided guiSettingsValuesOf() fills it.
    friend bool operator==(const GuiSettingsValues&, const GuiSettingsValues&) = default;
};

// Collects the values in a fixed order from the places that hold them: the recorded windows, the
// drawing context, the interactive settings, and the board's search trees and rules. Two results
// are comparable since both sides go through the same order.
GuiSettingsValues guiSettingsValuesOf(GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows& windows) {
    GuiSettingsValues v;
    v.windows = windows.states;
    const board::DrawingContext& d = b.drawing();
    for (OtherColorKind kind : board::otherColorKindValues()) v.otherColours.push_back(d.getOtherColours().get(kind));
    // Names the columns that carry colours and leaves out LAYER_NAME. The column's colour list is
    // reached through a pointer that is not checked, so a column added here must have one.
    for (ItemColorColumn column : {ItemColorColumn::TRACES, ItemColorColumn::FIXED_TRACES, ItemColorColumn::VIAS,
                                   ItemColorColumn::FIXED_VIAS, ItemColorColumn::PINS, ItemColorColumn::COPPER_AREAS,
                                   ItemColorColumn::KEEPOUTS, ItemColorColumn::VIA_KEEPOUTS})
        v.columns.push_back(*d.getItemColours().getColumnColours(column));
    // The placement keepout and component outline factors are no part of the file. The random
    // settings change them too, so including them would make source and target differ after a
    // correct read.
    for (ObjectKind kind : board::objectKindValues())
        if (kind != ObjectKind::PLACEMENT_KEEPOUTS && kind != ObjectKind::COMPONENT_OUTLINES)
            v.factors.push_back(static_cast<float>(d.getObjectVisibility().get(kind)));
    v.otherLayersFactor = static_cast<float>(d.getOtherLayersFactor());
    const interaction::InteractiveSettings& s = b.settings();
    const board::RouterBoard& routerBoard = *b.controller().getBoard();
    // Six switches come from the settings; the last two live in the board itself and are read from
    // there, so a reader that changed the settings alone would be noticed.
    v.switches = {s.isPickOnAllLayers(),
                  s.isMoveToPinCentreFirst(),
                  s.isPointRouting(),
                  s.isPushEnabled(),
                  s.isDragComponents(),
                  s.isHighlightObstacle(),
                  routerBoard.searchTrees().isDefaultTreeCompensated(),
                  routerBoard.rules().copperAreasAreObstacles()};
    v.integers = {s.getTightenRadius(), s.getInsertTuning()};
    for (board::ItemKind kind : board::itemKindValues())
        v.selectionFilter.push_back(s.getSelectionFilter().isSet(kind));
    // Index 0 to 13, in the order in which the flags are numbered.
    for (int i = 0; i < 14; ++i) v.snapshotAttributes.push_back(s.getSnapshotAttributes().get(i));
    return v;
}

// The order in which the three arguments are evaluated is not fixed by the language, so the same
// seed may give other colours with another compiler. The tests compare source with target and do
// not rely on particular colours.
Colour randomGuiColour(std::mt19937& random) {
    std::uniform_int_distribution<int> component(0, 255);
    return Colour(static_cast<std::uint8_t>(component(random)), static_cast<std::uint8_t>(component(random)),
                  static_cast<std::uint8_t>(component(random)));
}

// Random values for everything the file keeps.
void randomizeGuiSettings(std::mt19937& random, GuiSettingsHeadlessBoard& b, GuiSettingsRecordedWindows& windows) {
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Gives values to the windows already recorded and adds none. Positions may be negative, as on
    // a screen left of or above the main one; sizes start at 1.
    for (auto& [keyword, state] : windows.states) {
        state.visible = coin(random) == 1;
        state.x = std::uniform_int_distribution<int>(-100, 3000)(random);
        state.y = std::uniform_int_distribution<int>(-100, 3000)(random);
        state.width = std::uniform_int_distribution<int>(1, 2000)(random);
        state.height = std::uniform_int_distribution<int>(1, 2000)(random);
    }
    board::DrawingContext& d = b.drawing();
    for (OtherColorKind kind : board::otherColorKindValues()) d.getOtherColours().set(kind, randomGuiColour(random));
    for (ItemColorColumn column : board::itemColorColumnValues()) {
        // This column holds the layer's name, so there is no colour to set.
        if (column == ItemColorColumn::LAYER_NAME) continue;
        for (int row = 0; row < d.getItemColours().rowCount(); ++row)
            d.getItemColours().setColour(row, column, randomGuiColour(random));
    }
    // Draws from 0 up to but not including 1. Rounding to float can lift a value to 1.0, which the
    // reader still accepts; it refuses factors above 1.
    for (ObjectKind kind : board::objectKindValues()) d.getObjectVisibility().set(kind, unit(random));
    d.setOtherLayersFactor(unit(random));
    interaction::InteractiveSettings& s = b.settings();
    s.setPickOnAllLayers(coin(random) == 1);
    s.setMoveToPinCentreFirst(coin(random) == 1);
    s.setPointRouting(coin(random) == 1);
    s.setPushEnabled(coin(random) == 1);
    s.setDragComponents(coin(random) == 1);
    s.setHighlightObstacle(coin(random) == 1);
    // These two go through the controller, because they change the board's search trees and rules,
    // where guiSettingsValuesOf() looks for them.
    b.controller().setSearchTreeFlag(coin(random) == 1);
    b.controller().setCopperAreasIgnored(coin(random) == 1);
    // Reaches up to the largest 32 bit integer, which the file must still carry; a greater number
    // is one of the malformed cases.
    s.setTightenRadius(std::uniform_int_distribution<int>(0, INT_MAX)(random));
    s.setInsertTuning(std::uniform_int_distribution<int>(0, 100000)(random));
    board::ItemKindFilter filter;
    for (board::ItemKind kind : board::itemKindValues()) filter.set(kind, coin(random) == 1);
    s.setSelectionFilter(filter);
    for (int i = 0; i < interaction::ItemVisibilityFlags::COUNT; ++i)
        s.snapshotAttributes().set(i, coin(random) == 1);
}

TEST(GuiSettingsFileTest, FullRoundTripRestoresEverything) {
    // The fixed number makes the draw repeatable, so a failure can be reproduced with the same
    // build.
    std::mt19937 random(20261214);
    GuiSettingsHeadlessBoard source;
    GuiSettingsRecordedWindows sourceWindows;
    randomizeGuiSettings(random, source, sourceWindows);
    // Values the random draw may miss: every switch off, every kind on.
    source.settings().setPushEnabled(false);
    // With each kind switched on, the written filter must list all of them, so a kind missing from
    // the writer or the reader shows up in the comparison.
    board::ItemKindFilter all;
    all.setAll();
    source.settings().setSelectionFilter(all);
    const std::string text = source.write(sourceWindows);
    // Looks for each keyword with its opening bracket, so the name must begin a scope and not
    // merely occur somewhere in the text.
    for (GuiSettingsKeyword window : GuiSettingsFile::WINDOW_KEYWORDS)
        EXPECT_NE(text.find(std::string(1, '(').append(name(window))), std::string::npos) << name(window);

    // The target starts from defaults, so a value the reader leaves out remains at its default and
    // differs from the random one in nearly every case.
    GuiSettingsHeadlessBoard target;
    GuiSettingsRecordedWindows targetWindows;
    ASSERT_TRUE(target.read(targetWindows, text)) << text;
    // The windows are refreshed once for the whole file and not after each entry.
    EXPECT_EQ(targetWindows.refreshes, 1);
    EXPECT_EQ(targetWindows.background, source.drawing().getBackgroundColour());
    const GuiSettingsValues expected = guiSettingsValuesOf(source, sourceWindows);
    const GuiSettingsValues got = guiSettingsValuesOf(target, targetWindows);
    // The fields are compared one by one, although the struct has an operator, so that a failure
    // names the group of settings that was lost.
    EXPECT_EQ(got.windows, expected.windows);
    EXPECT_EQ(got.otherColours, expected.otherColours);
    EXPECT_EQ(got.columns, expected.columns);
    EXPECT_EQ(got.factors, expected.factors);
    EXPECT_EQ(got.otherLayersFactor, expected.otherLayersFactor);
    EXPECT_EQ(got.switches, expected.switches);
    EXPECT_EQ(got.integers, expected.integers);
    EXPECT_EQ(got.selectionFilter, expected.selectionFilter);
    EXPECT_EQ(got.snapshotAttributes, expected.snapshotAttributes);
}

// Writing what was read must give the first text again. This also covers what
// guiSettingsValuesOf() does not collect, and it shows that a factor rounded to float once is not
// changed by another pass.
TEST(GuiSettingsFileTest, WriteReadWriteGivesTheSameText) {
    const unsigned seed = 20261214u; // fixed, so that every run checks the same settings
    std::cout << "GuiSettingsFileTest seed " << seed << std::endl;
    std::mt19937 random(seed);
    // One generator runs through the 25 rounds, so each gets other settings; reproducing a late
    // round means running those before it.
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        GuiSettingsHeadlessBoard source;
        GuiSettingsRecordedWindows sourceWindows;
        randomizeGuiSettings(random, source, sourceWindows);
        const std::string text = source.write(sourceWindows);
        GuiSettingsHeadlessBoard target;
        GuiSettingsRecordedWindows targetWindows;
        ASSERT_TRUE(target.read(targetWindows, text));
        ASSERT_EQ(target.write(targetWindows), text);
    }
}

TEST(GuiSettingsFileTest, FactorsAreShortestTextsWithADecimalPoint) {
    GuiSettingsHeadlessBoard b;
    GuiSettingsRecordedWindows windows;
    b.drawing().setTraceFactor(0.4);
    b.drawing().setOtherLayersFactor(board::DrawingContext::DEFAULT_OTHER_LAYERS_FACTOR);
    b.drawing().setViaFactor(1e-5);
    const std::string text = b.write(windows);
    // The line end in the searched text pins the last digit. If the float were widened to double
    // before printing, 0.4 would come out as 0.4000000059604645 and the text would not be found.
    EXPECT_NE(text.find("(TRACES 0.4\n"), std::string::npos) << text;
    // Small values are written with an exponent of two digits, so 1e-5 becomes 1e-05.
    EXPECT_NE(text.find("(VIAS 1e-05\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(OTHER_LAYERS_FACTOR\n      0.7\n"), std::string::npos) << text;
}

// The file of the test board with its defaults and every window at the
// origin. It pins the format and seeds the fuzz target (scripts/fuzz
// guisettings); MARROWICK_UPDATE_GOLDEN=1 writes it anew.
TEST(GuiSettingsFileTest, DefaultsMatchTheirGoldenFile) {
    GuiSettingsHeadlessBoard b;
    GuiSettingsRecordedWindows windows;
    const std::string text = b.write(windows);
    const std::string golden = std::string(TEST_DATA_DIR) + "/guisettings/defaults.gui";
    if (std::getenv("MARROWICK_UPDATE_GOLDEN") != nullptr) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the test is skipped.
        std::ofstream(golden, std::ios::binary) << text;
        GTEST_SKIP() << "golden file written";
    }
    // Opened as binary, so that line ends are compared as they stand in the file. A missing golden
    // file gives an empty text and therefore a failed comparison.
    std::ifstream in(golden, std::ios::binary);
    // The extra brackets around the first argument keep the line from being parsed as a function
    // declaration.
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, expected);
}

// ---- the edge cases of reading

struct GuiSettingsReadCase {
    const char* name;
    std::string text;
    // The expected answer of read(): true for a text that was read, even with entries skipped, and
    // false for one that was refused.
    bool result;
    // Runs after the read and is called without a test for emptiness, so each case must supply it;
    // an empty std::function would throw.
    std::function<void(GuiSettingsHeadlessBoard&, const GuiSettingsRecordedWindows&)> check;
    // Set before the read.
    std::function<void(GuiSettingsHeadlessBoard&, GuiSettingsRecordedWindows&)> prepare = {};
    // The number of diagnostic lines the read must produce. A skipped entry is reported although
    // the read succeeds, so this can be more than 0 for a true result.
    std::size_t messages = 0;
};

// Each case reads one short text into a board with defaults. Together they fix three outcomes: a
// text is applied, an unknown part is skipped with a message, or an invalid value ends the read.
// The negative highlight factor shows the last, as the valid background colour behind it must not
// be applied.
TEST(GuiSettingsFileTest, EdgeCasesOfReading) {
    // Compares with a newly made board instead of listed numbers, so the helper stays right when a
    // default changes.
    const auto unchanged = [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows& w) {
        GuiSettingsHeadlessBoard fresh;
        EXPECT_EQ(guiSettingsValuesOf(b, w), guiSettingsValuesOf(fresh, GuiSettingsRecordedWindows()));
    };
    // Switches one flag off before the read, so that the snapshot cases can tell whether an entry
    // leaves the flags it does not list as they were or switches them on.
    const auto switchThreeOff = [](GuiSettingsHeadlessBoard& b, GuiSettingsRecordedWindows&) {
        b.settings().snapshotAttributes().set(3, false);
    };
    const std::vector<GuiSettingsReadCase> cases = {
        {"only the opening scope", "(SETTINGS_FILE", true,
         [&](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows& w) {
             unchanged(b, w);
             // Without the closing bracket the text still counts as read, but the windows are not
             // refreshed; the next case, one bracket longer, gives one refresh.
             EXPECT_EQ(w.refreshes, 0);
         }},
        {"the opening scope and its closing bracket", "(SETTINGS_FILE)", true,
         [&](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows& w) {
             unchanged(b, w);
             EXPECT_EQ(w.refreshes, 1);
         }},
        {"two trace colours on four layers", "(SETTINGS_FILE (COLOURS (TRACES 0.5 1 2 3 4 5 6)))", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // Fewer colours than layers are repeated in turn: layers 0 and 2 get the first
             // colour, layers 1 and 3 the second. The leading 0.5 is the factor and no part of a
             // colour.
             const Colour a(1, 2, 3), c(4, 5, 6);
             EXPECT_EQ(*b.drawing().getTraceColours(false), (std::vector<Colour>{a, c, a, c}));
             EXPECT_EQ(b.drawing().getTraceFactor(), 0.5);
         }},
        {"a negative highlight factor", "(SETTINGS_FILE (COLOURS (HIGHLIGHT -0.5 1 2 3) (BACKGROUND 9 9 9)))", false,
         unchanged, {}, 1},
        {"an empty selection filter", "(SETTINGS_FILE (PARAMETERS (SELECTION_FILTER)))", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // The filter is replaced as a whole: kinds not listed are off, so an empty list
             // switches off each of them.
             for (board::ItemKind kind : board::itemKindValues())
                 EXPECT_FALSE(b.settings().getSelectionFilter().isSet(kind)) << board::name(kind);
         }},
        {"empty snapshot attributes", "(SETTINGS_FILE (PARAMETERS (SNAPSHOT_ATTRIBUTES)))", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // Unlike the selection filter, this entry names what is to be off. An empty list
             // therefore changes nothing, and index 3 stays off from the preparation.
             for (int i = 0; i < interaction::ItemVisibilityFlags::COUNT; ++i)
                 EXPECT_EQ(b.settings().getSnapshotAttributes().get(i), i != 3) << i;
         },
         switchThreeOff},
        {"snapshot attributes switch off what they list",
         "(SETTINGS_FILE (PARAMETERS (SNAPSHOT_ATTRIBUTES COLOUR_TABLES\n TIGHTEN_RADIUS)))", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // The two listed names switch off index 0 and 12, while index 3 was off before. The
             // line break between the names is plain white space to the reader.
             for (int i = 0; i < interaction::ItemVisibilityFlags::COUNT; ++i)
                 EXPECT_EQ(b.settings().getSnapshotAttributes().get(i), i != 0 && i != 3 && i != 12) << i;
         },
         switchThreeOff},
        {"an unknown parameter entry is skipped",
         "(SETTINGS_FILE (PARAMETERS (LATER_PARAMETER 1 (2 3)) (PUSH_ENABLED OFF)))", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // The unknown entry contains a nested bracket, so skipping has to count brackets to
             // find its end. The entry behind it takes effect only if that end was found.
             EXPECT_FALSE(b.settings().isPushEnabled());
         },
         {}, 1},
        {"unknown scopes and colour entries are skipped",
         "(SETTINGS_FILE (LATER (A (B))) (COLOURS (PLACEMENT_KEEPOUTS 0.5 1 2 3) (VIAS 0.25 7 7 7)) 5 x)", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows& w) {
             // The known entry behind a skipped one is still applied, and the loose 5 and x behind
             // the scopes do not make the read fail. The text gives two messages in all.
             EXPECT_EQ(b.drawing().getViaFactor(), 0.25);
             EXPECT_EQ(b.drawing().getPlacementKeepoutFactor(),
                       GuiSettingsHeadlessBoard().drawing().getPlacementKeepoutFactor());
             EXPECT_EQ(w.refreshes, 1);
         },
         {}, 2},
        {"traces 0.4 then fixed traces 0.6", "(SETTINGS_FILE (COLOURS (TRACES 0.4 1 1 1) (FIXED_TRACES 0.6 2 2 2)))",
         true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // Traces and fixed traces share one factor, so the entry read last decides: first
             // 0.4, then 0.6.
             EXPECT_EQ(b.drawing().getTraceFactor(), 0.6);
         }},
        {"factors 0 and 1 as integers", "(SETTINGS_FILE (COLOURS (PINS 0 1 1 1) (VIAS 1 2 2 2)))", true,
         [](GuiSettingsHeadlessBoard& b, const GuiSettingsRecordedWindows&) {
             // A factor may be written without a decimal point, and both ends of the range are
             // accepted.
             EXPECT_EQ(b.drawing().getPinFactor(), 0.0);
             EXPECT_EQ(b.drawing().getViaFactor(), 1.0);
         }},
        {"a window entry of a window that does not exist is passed over",
         "(SETTINGS_FILE (WINDOWS (NETS_WINDOW VISIBLE (BOUNDS 1 2 3 4)) (VIA_WINDOW VISIBLE (BOUNDS 5 6 7 8))))",
         true,
         [](GuiSettingsHeadlessBoard&, const GuiSettingsRecordedWindows& w) {
             // The bounds of the missing window must be read past, without creating an entry for
             // it, so that the next window is found and gets its own 5 6 7 8.
             EXPECT_EQ(w.states.count(GuiSettingsKeyword::NETS_WINDOW), 0u);
             EXPECT_EQ(w.states.at(GuiSettingsKeyword::VIA_WINDOW), (GuiWindowState{true, 5, 6, 7, 8}));
         },
         [](GuiSettingsHeadlessBoard&, GuiSettingsRecordedWindows& w) {
             w.states.erase(GuiSettingsKeyword::NETS_WINDOW);
         }},
    };
    for (const GuiSettingsReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Board and windows are made anew for each case, so no case sees what another has set.
        GuiSettingsHeadlessBoard b;
        GuiSettingsRecordedWindows windows;
        if (c.prepare) c.prepare(b, windows);
        // Begins after the preparation, so that the count covers the messages of the read alone.
        geometry::DiagnosticsCapture capture;
        EXPECT_EQ(b.read(windows, c.text), c.result);
        EXPECT_EQ(capture.count(), c.messages);
        c.check(b, windows);
    }
}

// ---- malformed files: one line naming file and line; the entry before is
// applied, the one after untouched

struct GuiSettingsMalformedCase {
    const char* name;
    // Stands on line 3, between an entry that switches pushing off and one
    // that switches component dragging off.
    std::string entry;
    // A piece of the message that must appear, usually the offending word in quotes. It ties the
    // failure to the intended cause, since a refusal for another reason would otherwise pass.
    std::string reason;
    // The file ends with the entry.
    bool endsFile = false;
};

TEST(GuiSettingsFileTest, MalformedEntriesEndTheRead) {
    // The entries are placed in the same frame by the loop below. The last three set endsFile,
    // because their fault is that the text stops inside an open scope, which any text behind them
    // would hide.
    const std::vector<GuiSettingsMalformedCase> cases = {
        {"wrong visibility", "(WINDOWS (BOARD_WINDOW SHOWN (BOUNDS 1 2 3 4)))", "'SHOWN'"},
        {"no bounds scope", "(WINDOWS (COLOR_WINDOW VISIBLE (SIZE 1 2 3 4)))", "BOUNDS"},
        {"no opening bracket of the bounds", "(WINDOWS (COLOR_WINDOW VISIBLE BOUNDS 1 2 3 4))", "BOUNDS"},
        {"a bound that is no integer", "(WINDOWS (COLOR_WINDOW VISIBLE (BOUNDS 1 2.5 3 4)))", "'2.5'"},
        {"a fifth bound", "(WINDOWS (COLOR_WINDOW VISIBLE (BOUNDS 1 2 3 4 5)))", "'5'"},
        {"an unknown window keyword", "(WINDOWS (TRACES VISIBLE (BOUNDS 1 2 3 4)))", "'TRACES'"},
        {"a name where a window keyword stands", "(WINDOWS (my_window VISIBLE (BOUNDS 1 2 3 4)))", "'my_window'"},
        {"a colour component that is no integer", "(COLOURS (BACKGROUND 1 2 x))", "'x'"},
        {"a colour component above 255", "(COLOURS (VIOLATIONS 1 256 3))", "'256'"},
        {"a negative colour component", "(COLOURS (PINS 0.5 1 2 -1))", "'-1'"},
        {"two colour components", "(COLOURS (BACKGROUND 1 2))", "')'"},
        {"a fourth colour component", "(COLOURS (BACKGROUND 1 2 3 4))", "'4'"},
        {"a factor that is no number", "(COLOURS (HIGHLIGHT ON 1 2 3))", "'ON'"},
        {"a negative factor", "(COLOURS (ROUTE_MARKERS -0.5 1 2 3))", "'-0.5'"},
        {"a factor above 1", "(COLOURS (INCOMPLETE_CONNECTIONS 1.5 1 2 3))", "'1.5'"},
        {"a colour list without colours", "(COLOURS (TRACES 0.5))", "no colour"},
        {"a colour list with half a colour", "(COLOURS (VIAS 0.5 1 2 3 4 5))", "')'"},
        {"a wrong value keyword", "(PARAMETERS (PUSH_ENABLED YES))", "'YES'"},
        {"a value keyword of another entry", "(PARAMETERS (POINT_ROUTING ON))", "POINT_ROUTE or FOLLOW_ROUTE"},
        {"a second value", "(PARAMETERS (HIGHLIGHT_OBSTACLE ON OFF))", "'OFF'"},
        {"an integer entry with a real", "(PARAMETERS (TIGHTEN_RADIUS 2.5))", "'2.5'"},
        {"an integer beyond 32 bits", "(PARAMETERS (INSERT_TUNING 99999999999))", "32 bits"},
        {"an other-layers factor above 1", "(PARAMETERS (OTHER_LAYERS_FACTOR 1.25))", "'1.25'"},
        {"an other-layers factor below 0", "(PARAMETERS (OTHER_LAYERS_FACTOR -1))", "'-1'"},
        {"an unknown item kind", "(PARAMETERS (SELECTION_FILTER TRACES NETS))", "'NETS'"},
        {"an unknown snapshot switch", "(PARAMETERS (SNAPSHOT_ATTRIBUTES BOUNDS))", "'BOUNDS'"},
        {"a stray character", "(PARAMETERS # (PUSH_ENABLED ON))", "<#>"},
        {"the end inside the parameters", "(PARAMETERS (PUSH_ENABLED", "ends inside", true},
        {"the end inside the windows", "(WINDOWS", "ends inside", true},
        {"the end inside an unknown scope", "(LATER (A B)", "ends inside", true},
    };
    for (const GuiSettingsMalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuiSettingsHeadlessBoard b;
        GuiSettingsRecordedWindows windows;
        const GuiSettingsValues before = guiSettingsValuesOf(b, windows);
        const std::string text = "(SETTINGS_FILE\n(PARAMETERS (PUSH_ENABLED OFF))\n" + c.entry +
                                 (c.endsFile ? "" : "\n(PARAMETERS (DRAG_COMPONENTS_OPTION OFF)))\n");
        geometry::DiagnosticsCapture capture;
        std::string failure;
        EXPECT_FALSE(b.read(windows, text, &failure));
        ASSERT_EQ(capture.count(), 1u);
        // The caller's failure text and the diagnostic line must be the same, so the user and the
        // log are told alike.
        EXPECT_EQ(capture.lines().at(0), failure);
        EXPECT_EQ(failure.rfind("gui.test:3: ", 0), 0u) << failure;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        EXPECT_FALSE(b.settings().isPushEnabled());
        EXPECT_TRUE(b.settings().isDragComponents());
        // A read that fails does not refresh the windows, although some settings may have changed
        // by then.
        EXPECT_EQ(windows.refreshes, 0);
        // Nothing else changed but what the entry itself read.
        GuiSettingsValues after = guiSettingsValuesOf(b, windows);
        after.switches[3] = before.switches[3];
        // Entries with one of these words are left out, since they may have stored something
        // before the fault: a trace factor, for example, stands in front of the colours. The words
        // are searched in the entry's text, so a new case is sorted by its wording.
        if (c.entry.find("COLOURS") == std::string::npos && c.entry.find("SELECTION_FILTER") == std::string::npos &&
            c.entry.find("TRACES") == std::string::npos) {
            EXPECT_EQ(after, before);
        }
    }
}

TEST(GuiSettingsFileTest, WrongStartAndWrongStreams) {
    geometry::DiagnosticsCapture quiet;
    // Four wrong beginnings: nothing at all, another scope, the keyword without its bracket, and a
    // bracket too many. Each must be refused with the same explanation.
    for (const char* text : {"", "(PCB x)", "SETTINGS_FILE", "((SETTINGS_FILE))"}) {
        SCOPED_TRACE(text);
        GuiSettingsHeadlessBoard b;
        GuiSettingsRecordedWindows windows;
        std::string failure;
        EXPECT_FALSE(b.read(windows, text, &failure));
        EXPECT_NE(failure.find("does not begin with ( SETTINGS_FILE"), std::string::npos) << failure;
    }
    // A stream that fails on the way.
    GuiSettingsHeadlessBoard b;
    GuiSettingsRecordedWindows windows;
    // The text also lacks its closing brackets, yet the message must speak of the stream: the bad
    // bit is set before the first character is read, and a read error must not be reported as a
    // file that ends too soon.
    std::istringstream broken("(SETTINGS_FILE (PARAMETERS (PUSH_ENABLED OFF)");
    broken.setstate(std::ios::badbit);
    std::string failure;
    EXPECT_FALSE(GuiSettingsFile::read(windows, b.controller(), broken, "gui.test", &failure));
    // No line number stands here, in contrast to the malformed entries, as the fault lies with the
    // stream and not at a place in the text.
    EXPECT_EQ(failure, "gui.test: the file could not be read to its end");
    std::ostringstream full;
    full.setstate(std::ios::badbit);
    // Drops the messages of the reads above, so that the count at the end proves that the failed
    // write has reported something itself.
    quiet.clear();
    EXPECT_FALSE(GuiSettingsFile::write(windows, b.controller(), full));
    EXPECT_GE(quiet.count(), 1u);
}

} // namespace
} // namespace marrowick::ui
