#include "platform/testing/TestSandbox.h"

// Readers and their dialogs read the settings: a file of this test
// program's own.
const auto* const kQuillsbySandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);
