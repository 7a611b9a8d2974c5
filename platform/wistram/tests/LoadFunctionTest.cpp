/*
 * Checks loading an entry from a shared library: first a missing library, then a missing entry,
 * then success with the module kept from the second try. Failures leave the loader's own text in
 * CAppError.
 */
#include "platform/wistram/LoadFunction.h"

#include "platform/mfc/Win32.h"
#include "platform/wistram/CAppError.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LoadFunction, FindsAnEntryAndLeavesFileAndReasonWhenItCannot) {
    HINSTANCE module = nullptr;
    void (*function)(void) = nullptr;
    CAppError::ClearLastError();

    EXPECT_FALSE(LoadFunction("libno-such-plugin.so", module, "Entry", function));
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(CAppError::GetLastErrorText().str(),
              "libno-such-plugin.so: cannot open shared object file: No such file or directory");

    // The library loads but lacks the entry: it stays loaded for the next try.
    EXPECT_FALSE(LoadFunction("libm.so.6", module, "NoSuchEntry", function));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(function, nullptr);
    EXPECT_EQ(CAppError::GetLastErrorText().str(), "libm.so.6: undefined symbol: NoSuchEntry");

    HINSTANCE kept = module;
    // The module handle is passed in again and reused, not replaced.
    ASSERT_TRUE(LoadFunction("libm.so.6", module, "cos", function));
    EXPECT_EQ(module, kept);
    ASSERT_NE(function, nullptr);
    // The entry comes back without its real type and must be cast before the call; cos(0) is 1.
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(function)(0.0), 1.0);
    FreeLibrary(module);
    CAppError::ClearLastError();
}

} // namespace
