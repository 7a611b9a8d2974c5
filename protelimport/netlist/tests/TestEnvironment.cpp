/*
 * Registers a TestSandbox as a global GoogleTest environment during static initialization.
 */
#include "platform/testing/TestSandbox.h"

namespace {
const auto* const kSandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);
}
