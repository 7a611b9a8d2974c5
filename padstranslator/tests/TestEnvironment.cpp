#include "padstranslator/OrliskStrings.h"
#include "platform/testing/TestSandbox.h"

namespace {

// Every test process: its own settings, a fixed clock and the translator's
// string table.
class OrliskEnvironment : public TestSandbox {
public:
    void SetUp() override {
        TestSandbox::SetUp();
        RegisterOrliskStrings();
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OrliskEnvironment);

} // namespace
