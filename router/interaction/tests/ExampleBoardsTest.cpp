#include "router/interaction/BoardController.h"
#include "router/interaction/RatsNest.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace marrowick::interaction {
namespace {

// The open connections of the example boards (the design file's test data)
// as the board window shows them after reading. The expected counts are the
// unconnected counts that KiCad's design rule check gives for the same demo
// boards.
TEST(ExampleBoardsTest, OpenConnectionsAsKiCadCountsThem) {
    const struct {
        const char* file;
        int open;
    } cases[] = {
        {"ecc83-pp.dsn", 14},
        {"sonde_xilinx.dsn", 48},
        {"complex_hierarchy.dsn", 87},
    };
    for (const auto& c : cases) {
        testing::ControllerFixture f;
        std::ifstream in(std::string(DESIGN_DATA_DIR) + "/" + c.file, std::ios::binary);
        ASSERT_TRUE(in) << c.file;
        ASSERT_EQ(f.controller.readDesign(&in, c.file, nullptr, nullptr, board::DiagnosticsLevel::QUIET),
                  designfile::DesignReadResult::READ_OK)
            << c.file;
        const std::shared_ptr<RatsNest> nest = f.controller.recomputeRatsNest();
        ASSERT_NE(nest, nullptr);
        EXPECT_EQ(nest->openConnectionCount(), c.open) << c.file;
    }
}

} // namespace
} // namespace marrowick::interaction
