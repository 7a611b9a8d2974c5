/*
 * Turns a plug-in's Windows file name into the name of a Linux shared library, giving a full path
 * when the file lies in the folder of the library holding this code and the bare name otherwise,
 * which leaves the search to the loader.
 */
#include "designbasics/designhelpers/PluginLibrary.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace plugin_library {

namespace {

// The folder this library was loaded from; empty when unknown.
std::filesystem::path OwnFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&FileName), &info) == 0 || !info.dli_fname) return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

} // namespace

CString FileName(const char* windowsName) {
    std::string stem = windowsName;
    if (const auto dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
    // The inner cast is needed because tolower is undefined for negative char values.
    for (char& ch : stem) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string file = "lib" + stem + ".so";
    const std::filesystem::path folder = OwnFolder();
    std::error_code error;
    // With the error code given, a failed file check does not throw but falls through to the bare
    // name.
    if (!folder.empty() && std::filesystem::is_regular_file(folder / file, error)) return CString((folder / file).string());
    return CString(file);
}

} // namespace plugin_library
