// Inputs the fuzzer found (data/fuzz/), read as the fuzzer reads them: into
// the headless target and into a real board, which is then written and read
// back.

#include "router/board/RouterBoard.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/HeadlessReadTarget.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marrowick::designfile {
namespace {

std::string fuzzInput(const std::string& name) {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/fuzz/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Traces cut by mangled coordinates: normalising them once split a trace
// that runs opposite to another over and over.
TEST(FuzzFindingsTest, TraceNormalisationSettles) {
    const std::string text = fuzzInput("trace-split-requery.dsn");
    ASSERT_FALSE(text.empty());
    geometry::DiagnosticsCapture capture;
    HeadlessReadTarget headless;
    DesignScanner headlessScanner(text, "fuzz.dsn");
    EXPECT_EQ(DesignTextFile::read(headlessScanner, headless), DesignReadResult::READ_OK);

    BoardReadTarget first;
    DesignScanner scanner(text, "fuzz.dsn");
    ASSERT_EQ(DesignTextFile::read(scanner, first), DesignReadResult::READ_OK);
    // A loose end whose copper overlaps another trace of its net joins it.
    EXPECT_EQ(first.board()->allTraces().size(), 10u);
    std::ostringstream written;
    ASSERT_TRUE(DesignTextFile::write(written, *first.board(), first.routingJobSettings(), "fuzz"));

    BoardReadTarget again;
    const std::string writtenText = written.str();
    DesignScanner writtenScanner(writtenText, "written.dsn");
    ASSERT_EQ(DesignTextFile::read(writtenScanner, again), DesignReadResult::READ_OK);
    EXPECT_EQ(again.board()->allTraces().size(), first.board()->allTraces().size());
    EXPECT_EQ(again.board()->allVias().size(), first.board()->allVias().size());
}

} // namespace
} // namespace marrowick::designfile
