/*
 * Runs BoardAutoroute on a small real board and checks its JSON line and the files it leaves. One
 * test uses BoardRoute as the reference and expects equal figures and an equal board. Another
 * starts with the stop marker in place and checks that an interrupted run still counts as a
 * success. The last feeds argument lists to the option parser without routing anything.
 */
#include "tools/boardtool/BoardAutoroute.h"
#include "tools/boardtool/BoardRoute.h"
#include "tools/boardtool/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace marrowick::tools {
namespace {

const std::string BOARDS = std::string(TEST_DATA_DIR) + "/";

// The value of a field of a one-line JSON object, as text.
std::string field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) return "<none>";
    const std::size_t start = at + key.size();
    return json.substr(start, json.find_first_of(",}", start) - start);
}

// The routing worker of the board controller routes as boardtool route does.
TEST(BoardAutorouteTest, AgreesWithRoute) {
    ScratchFolder folder("autoroute");
    for (const char* board : {"ecc83-pp.dsn"}) {
        SCOPED_TRACE(board);
        const std::string routed = folder.file("route.dsn");
        const std::string autorouted = folder.file("autoroute.dsn");
        std::string routeJson;
        std::string autorouteJson;
        std::ostringstream messages;
        ASSERT_TRUE(BoardRoute::run(BOARDS + board, routed, {}, routeJson, messages)) << routeJson;
        ASSERT_TRUE(BoardAutoroute::run(BOARDS + board, autorouted, {}, autorouteJson, messages)) << autorouteJson;
        for (const char* name : {"connections", "unrouted", "vias", "trace_length", "clearance_violations", "passes"})
            EXPECT_EQ(field(autorouteJson, name), field(routeJson, name)) << name;
        EXPECT_EQ(field(autorouteJson, "stopped"), "false");
        EXPECT_EQ(field(autorouteJson, "closed"), "false");
        // The figures could agree for two different routings; comparing the written files rules
        // that out.
        EXPECT_EQ(ScratchFolder::read(autorouted), ScratchFolder::read(routed));
    }
}

// A stop file makes it a calling program's run: stopped by the marker, the
// result written, the view closed.
TEST(BoardAutorouteTest, AStopFileMakesACallingProgramsRun) {
    ScratchFolder folder("autoroute_host");
    BoardAutoroute::Options options;
    // The marker is made before the run starts, so the stop is found without any timing between
    // threads or processes.
    options.stopFile = folder.file("stop", "stop");
    options.resultPath = folder.file("result.ses");
    const std::string out = folder.file("out.dsn");
    std::string json;
    std::ostringstream messages;
    EXPECT_TRUE(BoardAutoroute::run(BOARDS + "ecc83-pp.dsn", out, options, json, messages)) << json;
    EXPECT_EQ(field(json, "stopped"), "true");
    EXPECT_EQ(field(json, "closed"), "true");
    EXPECT_EQ(field(json, "result_written"), "true");
    // As many connections are open at the end as at the start, so the stop came before any was
    // routed.
    EXPECT_EQ(field(json, "unrouted"), field(json, "connections"));
    EXPECT_FALSE(ScratchFolder::read(*options.resultPath).empty());
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST(BoardAutorouteTest, Options) {
    const struct {
        std::vector<std::string> args;
        const char* error; // empty: accepted
    } cases[] = {
        {{}, ""},
        {{"--settings", "s.txt", "--stop-file", "stop", "--result", "r.ses"}, ""},
        {{"--passes", "3"}, "unknown option --passes"},
        {{"--result"}, "--result needs a value"},
    };
    for (const auto& c : cases) {
        BoardAutoroute::Options options;
        std::string error;
        // Ties the return value to the message: parsing must succeed exactly when the expected
        // error is empty.
        EXPECT_EQ(BoardAutoroute::parseOptions(c.args, options, error), std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
} // namespace marrowick::tools
