#include "platform/testing/TestSandbox.h"

// The reader's dialog reads its options from the settings: a file of this
// test program's own.
const auto* const kPcbAsciiSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);
