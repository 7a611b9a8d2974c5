// The plug-ins the tool loads look fonts up through the shared platform
// library: the tests give them a fixed list instead of the machine's fonts.
#include "platform/testing/TestTypeFonts.h"

#include <gtest/gtest.h>

namespace {

class HostToolTypeFonts : public ::testing::Environment {
public:
    void SetUp() override { SetTypeFontSource(TestTypeFonts()); }
    void TearDown() override { SetTypeFontSource(nullptr); }
};

const auto* const kHostToolTypeFonts = ::testing::AddGlobalTestEnvironment(new HostToolTypeFonts);

} // namespace
