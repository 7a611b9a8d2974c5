// The placement and router bridges as the host calls them: the design
// basics library loaded by file name from a folder of its own, its bridges
// found by their plain names, and stand-in plug-ins (built beside this test)
// that record every call in a log file.

#include "platform/corlow/CDesign.h"
#include "platform/mfc/Win32.h"
#include "platform/testing/HostLibrary.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CAppError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A pointer-sized value that a 32-bit pass would cut.
constexpr INT_PTR kWide = static_cast<INT_PTR>(0x123456789ABCDEF0LL);

// The library, copied into a scratch folder with nothing beside it until
// the stand-ins are put there.
struct BridgeHost {
    ScratchFolder folder;
    HINSTANCE library = nullptr;
    // Read by the fixture and by the first test: once this is true, the shared host can no longer
    // show what happens when a plug-in is missing.
    bool standInsInstalled = false;

    // A failed load just leaves the handle null, so the tests assert on it before they ask for a
    // bridge. Making a host also turns the log to its own folder, through an environment variable
    // of the whole process, so the newest host receives the lines until Use is called on another.
    BridgeHost() {
        fs::copy_file(FENMARCH_LIBRARY, folder / "libfenmarch.so");
        // The loader treats a copy under another path as a separate library with its own statics,
        // which is what lets a second host start with no plug-in loaded.
        library = LoadLibrary(CString(folder / "libfenmarch.so"));
        Use();
    }
    // The stand-ins log into this host's folder from now on.
    void Use() { ::setenv("STANDIN_PLUGIN_LOG", (folder / "calls.log").c_str(), 1); }
    void InstallStandIns() {
        for (const char* name : {"libdunsmere.so", "libvelbrook.so", "liboskerby.so"})
            fs::copy_file(fs::path(STANDIN_FOLDER) / name, folder.Path() / name, fs::copy_options::overwrite_existing);
        standInsInstalled = true;
    }
    // The lines written since the last look.
    std::vector<std::string> Calls() {
        const std::string path = folder / "calls.log";
        std::istringstream text(ScratchFolder::ReadFile(path));
        fs::remove(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
};

// One host is made on the first call and serves the whole run. Plug-ins that its library keeps
// loaded stay loaded from one test to the next, so a test that needs a clean start makes a
// BridgeHost of its own.
BridgeHost& Host() {
    static BridgeHost host;
    return host;
}

// Looks in the shared host's library; a test with its own host passes that host's handle to
// ExportOf instead.
template <typename Function>
Function Bridge(const char* name) {
    return ExportOf<Function>(Host().library, name);
}

using Lines = std::vector<std::string>;

std::string Value(INT_PTR value) {
    return std::to_string(static_cast<long long>(value));
}

class Bridges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Host().library, nullptr) << GetLoadError().str();
        // Needed when the test that installs them was filtered out or has not run yet.
        if (!Host().standInsInstalled) Host().InstallStandIns();
        // An earlier test may have made its own host and left the log variable pointing into that
        // folder.
        Host().Use();
        // Throws away lines left by an earlier test, so that the expected lists hold this test's
        // calls alone.
        Host().Calls();
        ::unsetenv("STANDIN_PLUGIN_RESULT");
    }
    // Listens for the length of the test, so an empty list at the end shows that no bridge
    // reported a failure.
    MessageCapture messages;
};

// Runs first: nothing has loaded a plug-in yet.
TEST(BridgesWithoutPlugins, AMissingPluginIsReportedWithItsReasonAndTriedAgain) {
    ASSERT_NE(Host().library, nullptr) << GetLoadError().str();
    if (Host().standInsInstalled) GTEST_SKIP() << "the stand-ins are already in place";
    auto dunsmere = Bridge<bool (*)(INT_PTR)>("DunsmereEntryAll");
    auto velbrookKept = Bridge<bool (*)(INT_PTR)>("VelbrookEntrySelectedNets");
    auto velbrookOnce = Bridge<bool (*)(INT_PTR)>("VelbrookEntryBrowseNets");
    auto oskerby = Bridge<int (*)(INT_PTR, CObject*)>("OskerbyEntryAllNets");
    ASSERT_TRUE(dunsmere && velbrookKept && velbrookOnce && oskerby);
    CPcbDesign board;

    {
        // Scoped so that these four reports are checked by themselves; the capture made after the
        // install starts empty.
        MessageCapture messages;
        EXPECT_FALSE(dunsmere(1));
        EXPECT_FALSE(velbrookKept(2));
        EXPECT_FALSE(velbrookOnce(3));
        EXPECT_EQ(oskerby(4, &board), 0);
        // "file: reason", the file being the project's name for the plug-in.
        const std::string reason = ": cannot open shared object file: No such file or directory";
        // Velbrook appears twice because two bridges lead to it and the second tries the load
        // again instead of remembering the first failure.
        EXPECT_EQ(messages.Texts(), (Lines{"libdunsmere.so" + reason, "libvelbrook.so" + reason,
                                           "libvelbrook.so" + reason, "liboskerby.so" + reason}));
    }
    EXPECT_EQ(CAppError::m_LastError, 0u) << "reported errors are cleared";

    // The files appear beside a library that is already loaded and has already failed to find
    // them, so the calls below succeed only if no failure was stored.
    Host().InstallStandIns();
    MessageCapture messages;
    // AutoPlaceAll returns nothing, so the true comes from the bridge and says that the entry was
    // reached.
    EXPECT_TRUE(dunsmere(1));
    // Has to precede the browse call: it keeps Velbrook loaded, so the log below shows one load
    // and no unload for the two calls.
    EXPECT_TRUE(velbrookKept(2));
    EXPECT_TRUE(velbrookOnce(3));
    EXPECT_EQ(oskerby(4, &board), 1);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(Host().Calls(), (Lines{"dunsmere load", "dunsmere AutoPlaceAll 1", "velbrook load",
                                     "velbrook VelbrookRouteSelected 2", "velbrook VelbrookRouteBrowsed 3",
                                     "oskerby load", "oskerby RouteAllNets 4"}));
}

TEST_F(Bridges, DunsmereKeepsThePlacerLoadedAndPassesValuesWhole) {
    // Pairs a bridge with the plug-in entry it must reach; the names do not follow from each
    // other, as DunsmereEntrySetParams and AutoPlaceSetParameters show.
    struct Row {
        const char* bridge;
        const char* entry;
    };
    const Row kRows[] = {{"DunsmereEntryAll", "AutoPlaceAll"},
                         {"DunsmereEntryUnplaced", "AutoPlaceUnplaced"},
                         {"DunsmereEntrySelected", "AutoPlaceSelected"},
                         {"DunsmereEntrySetParams", "AutoPlaceSetParameters"}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.bridge);
        auto bridge = Bridge<bool (*)(INT_PTR)>(row.bridge);
        ASSERT_NE(bridge, nullptr);
        // The two values catch different cuts: kWide would lose its upper half in a 32-bit pass,
        // and -5 widened without its sign would be logged as 4294967291.
        EXPECT_TRUE(bridge(kWide));
        EXPECT_TRUE(bridge(-5));
        // No load or unload line stands between the entries, since the placer stays loaded from
        // call to call.
        EXPECT_EQ(Host().Calls(), (Lines{std::string("dunsmere ") + row.entry + " " + Value(kWide),
                                         std::string("dunsmere ") + row.entry + " -5"}));
    }
    auto both = Bridge<bool (*)(INT_PTR, INT_PTR)>("DunsmereSelectedOrUnplaced");
    ASSERT_NE(both, nullptr);
    EXPECT_TRUE(both(kWide, 9));
    EXPECT_EQ(Host().Calls(), (Lines{"dunsmere AutoPlaceSelectedOrUnplaced " + Value(kWide) + " 9"}));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(Bridges, VelbrookIsFreedAfterEachCallButTheSelectedRoute) {
    CPcbDesign board;
    const std::string design = Value(reinterpret_cast<INT_PTR>(&board));

    // The selected route may have kept Velbrook loaded in an earlier test;
    // a second copy of the library, loaded from its own folder, starts clean.
    BridgeHost fresh;
    fresh.InstallStandIns();
    ASSERT_NE(fresh.library, nullptr) << GetLoadError().str();
    auto freshBrowse = ExportOf<bool (*)(INT_PTR)>(fresh.library, "VelbrookEntryBrowseNets");
    auto freshParameters = ExportOf<bool (*)(INT_PTR)>(fresh.library, "VelbrookEntrySetParams");
    auto freshAllNets = ExportOf<bool (*)(INT_PTR, CDesign*, bool)>(fresh.library, "VelbrookEntryAllNets");
    auto freshSelected = ExportOf<bool (*)(INT_PTR)>(fresh.library, "VelbrookEntrySelectedNets");
    ASSERT_TRUE(freshBrowse && freshParameters && freshAllNets && freshSelected);

    EXPECT_TRUE(freshBrowse(kWide));
    EXPECT_TRUE(freshParameters(7));
    ::setenv("STANDIN_PLUGIN_RESULT", "0", 1);
    EXPECT_FALSE(freshAllNets(kWide, &board, false));
    ::setenv("STANDIN_PLUGIN_RESULT", "1", 1);
    EXPECT_TRUE(freshAllNets(8, &board, true));
    // Four calls give twelve lines, a load, an entry and an unload for each.
    EXPECT_EQ(fresh.Calls(), (Lines{"velbrook load", "velbrook VelbrookRouteBrowsed " + Value(kWide), "velbrook unload",
                                    "velbrook load", "velbrook SetParameters 7", "velbrook unload", "velbrook load",
                                    "velbrook RouteAllNets " + design + " " + Value(kWide) + " 1", "velbrook unload",
                                    "velbrook load", "velbrook RouteAllNets " + design + " 8 0", "velbrook unload"}));

    // The selected route keeps it: later calls neither load nor free it.
    EXPECT_TRUE(freshSelected(1));
    EXPECT_TRUE(freshSelected(2));
    // The same bridge loaded and freed the plug-in above; after a selected route it uses the copy
    // that is kept and leaves it loaded.
    EXPECT_TRUE(freshBrowse(3));
    EXPECT_EQ(fresh.Calls(), (Lines{"velbrook load", "velbrook VelbrookRouteSelected 1",
                                    "velbrook VelbrookRouteSelected 2", "velbrook VelbrookRouteBrowsed 3"}));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(Bridges, APluginWithoutTheEntryIsReportedAndStaysLoaded) {
    // A library under the placer's name that lacks its entries.
    BridgeHost fresh;
    ASSERT_NE(fresh.library, nullptr) << GetLoadError().str();
    // The file loads well and logs under its built-in name, velbrook, but it has no AutoPlaceAll.
    // The load therefore succeeds and the lookup of the entry fails.
    fs::copy_file(fs::path(STANDIN_FOLDER) / "libvelbrook.so", fresh.folder.Path() / "libdunsmere.so");
    auto placeAll = ExportOf<bool (*)(INT_PTR)>(fresh.library, "DunsmereEntryAll");
    ASSERT_NE(placeAll, nullptr);
    EXPECT_FALSE(placeAll(1));
    EXPECT_FALSE(placeAll(2));
    // Here the loader's text begins with the full path, while a file that could not be opened is
    // reported by its bare name.
    const std::string missing = fresh.folder / "libdunsmere.so" + ": undefined symbol: AutoPlaceAll";
    EXPECT_EQ(messages.Texts(), (Lines{missing, missing}));
    EXPECT_EQ(fresh.Calls(), (Lines{"velbrook load"})) << "loaded once and kept";
}

TEST_F(Bridges, VelbrookRoutesAllNetsOfBoardDesignsOnly) {
    auto allNets = Bridge<bool (*)(INT_PTR, CDesign*, bool)>("VelbrookEntryAllNets");
    ASSERT_NE(allNets, nullptr);
    CScmDesign schematic;
    // An error left by an earlier call is not the one reported.
    CAppError::SetLastError(17203);
    // A schematic and a null design are refused with the same message, and the empty log below
    // shows that the entry was not reached.
    EXPECT_FALSE(allNets(1, &schematic, false));
    EXPECT_FALSE(allNets(1, nullptr, false));
    EXPECT_EQ(messages.Texts(), (Lines{"The design is not a board design.", "The design is not a board design."}));
    EXPECT_TRUE(Host().Calls().empty());
}

// The design is there for the bridge to check and is not among the logged values. A result of -3
// shows that the entry's int comes back unchanged, sign included.
TEST_F(Bridges, OskerbyPassesItsValuesInTheEntrysOrderAndTheEntrysResult) {
    CScmDesign schematic;
    CObject* design = &schematic;
    ::setenv("STANDIN_PLUGIN_RESULT", "-3", 1);
    using Bridge2 = int (*)(INT_PTR, CObject*);
    using Bridge3 = int (*)(INT_PTR, CObject*, INT_PTR);
    using Bridge4 = int (*)(INT_PTR, CObject*, INT_PTR, INT_PTR);
    using Bridge7 = int (*)(INT_PTR, CObject*, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR);
    using Bridge13 = int (*)(INT_PTR, CObject*, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR,
                             INT_PTR, INT_PTR, INT_PTR);
    EXPECT_EQ(Bridge<Bridge2>("OskerbyEntryAllNets")(kWide, design), -3);
    EXPECT_EQ(Bridge<Bridge2>("OskerbyEntryBrowseNets")(2, design), -3);
    EXPECT_EQ(Bridge<Bridge3>("OskerbyEntrySelectedNets")(3, design, kWide), -3);
    EXPECT_EQ(Bridge<Bridge4>("OskerbyEntrySelectedConns")(4, design, 5, kWide), -3);
    EXPECT_EQ(Bridge<Bridge7>("OskerbyEntryConnection")(1, design, 2, 3, 4, 5, kWide), -3);
    EXPECT_EQ(Bridge<Bridge3>("OskerbyEntryRerouteSelectedConns")(6, design, 7), -3);
    EXPECT_EQ(Bridge<Bridge13>("OskerbyEntrySketchRoute")(1, design, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kWide), -3);
    const std::string wide = Value(kWide);
    // The bridges add a last 0 to RouteSelectedNets and a last 1 to RerouteSelectedConns. For
    // SketchRoute the bridge's last two values, 12 and kWide, move ahead of 9, 10 and 11.
    Lines expected = {"oskerby RouteAllNets " + wide,
                      "oskerby RouteBrowseNets 2",
                      "oskerby RouteSelectedNets 3 " + wide + " 0",
                      "oskerby RouteSelectedConns 4 5 " + wide,
                      "oskerby RouteConnection 1 2 3 4 5 " + wide,
                      "oskerby RerouteSelectedConns 6 7 1",
                      "oskerby SketchRoute 1 3 4 5 6 7 8 12 " + wide + " 9 10 11"};
    Lines calls = Host().Calls();
    // Whether a load line comes first depends on an earlier test having loaded Oskerby, so it is
    // dropped before comparing.
    if (!calls.empty() && calls.front() == "oskerby load") calls.erase(calls.begin());
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(Bridges, OskerbyRefusesDesignsThatAreNeitherBoardNorSchematic) {
    CSymbolDesign symbol;
    CPcbDesign board;
    auto isValid = Bridge<bool (*)(CObject*)>("OskerbyIsValidDesign");
    auto allNets = Bridge<int (*)(INT_PTR, CObject*)>("OskerbyEntryAllNets");
    auto sketch = Bridge<int (*)(INT_PTR, CObject*, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR,
                                 INT_PTR, INT_PTR, INT_PTR, INT_PTR)>("OskerbyEntrySketchRoute");
    auto parameters = Bridge<bool (*)(CObject*)>("OskerbyEntrySetParams");
    ASSERT_TRUE(isValid && allNets && sketch && parameters);

    EXPECT_TRUE(isValid(&board));
    EXPECT_FALSE(isValid(nullptr));
    // The check itself shows no message; it leaves its error for the caller to read.
    EXPECT_EQ(CAppError::GetLastErrorText().str(), "The design is neither a board nor a schematic design.");
    CAppError::ClearLastError();

    EXPECT_EQ(allNets(1, &symbol), 0);
    EXPECT_EQ(sketch(1, &symbol, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13), 0);
    Lines calls = Host().Calls();
    // The streamed front() is evaluated only if the expectation fails, that is, when there is a
    // first line to show.
    EXPECT_TRUE(calls.empty()) << calls.front();
    // The parameters are set all the same, after the report.
    EXPECT_TRUE(parameters(&symbol));
    calls = Host().Calls();
    if (!calls.empty() && calls.front() == "oskerby load") calls.erase(calls.begin());
    EXPECT_EQ(calls, (Lines{"oskerby SetParameters " + Value(reinterpret_cast<INT_PTR>(&symbol))}));
    const std::string refused = "The design is neither a board nor a schematic design.";
    // Three reports for four refusals: those of the two routes and the parameters, but not the
    // null design given to isValid.
    EXPECT_EQ(messages.Texts(), (Lines{refused, refused, refused}));
}

} // namespace
