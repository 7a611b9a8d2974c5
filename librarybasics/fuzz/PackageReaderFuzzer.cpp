// libFuzzer target of the package library file reader (scripts/fuzz builds
// and runs it). Finds crashes, sanitizer reports and hangs, and checks that
// a file read whole is written so that it reads back whole and writes again
// to the same bytes.

#include "librarybasics/packages/CCompPackageDefList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/package-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        // The outline trace stays in the scratch folder.
        ::setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
        return pattern;
    }();
    return folder;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Folder() + "/in.pkg";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CCompPackageDefList list;
    if (!list.Read(CString(input))) return 0;
    const std::string first = Folder() + "/first.pkg";
    const std::string second = Folder() + "/second.pkg";
    if (!list.Write(CString(first))) std::abort();
    CCompPackageDefList again;
    if (!again.Read(CString(first))) {
        std::fprintf(stderr, "a written library does not read back: %s\n",
                     again.GetErrors().IsEmpty() ? "" : again.GetErrors().GetHead().GetString());
        std::abort();
    }
    if (!again.Write(CString(second)) || ReadAll(first) != ReadAll(second)) {
        std::fprintf(stderr, "a library written twice differs\n");
        std::abort();
    }
    return 0;
}
