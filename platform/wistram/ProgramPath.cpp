/*
 * Finds the program's folder through Linux's /proc/self/exe link, and gives an empty text when the
 * link cannot be read.
 */
#include "platform/wistram/ProgramPath.h"

#include <filesystem>
#include <system_error>

CString GetProgramPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return CString();
    std::string folder = program.parent_path().string();
    // The root folder already ends in a slash, which must not be doubled.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return CString(folder.c_str());
}
