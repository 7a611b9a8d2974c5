#pragma once
// What a test host needs to reach a library the way the host suite does: the
// library loaded by its file name and its exports found by the names the
// linker gives them.

#include "platform/mfc/Win32.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

// An export by its linker name and the signature that name stands for.
struct ExportName {
    const char* mangled;
    const char* signature;
};

// The export `name` of `library` as a function pointer; a missing export
// fails the test that asked for it.
template <typename Function>
Function ExportOf(HINSTANCE library, const char* name) {
    void* address = GetProcAddress(library, name);
    EXPECT_NE(address, nullptr) << name << ": " << GetLoadError().str();
    return reinterpret_cast<Function>(address);
}

// The signature a linker name stands for; empty when it names none.
inline std::string Demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 ? std::string(text.get()) : std::string();
}
