/*
 * Registers a TestSandbox as a global environment, which GoogleTest sets up before the first test
 * and tears down after the last.
 */
#include "platform/testing/TestSandbox.h"

namespace {
const auto* const kTovebrandSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);
}
