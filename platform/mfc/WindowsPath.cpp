/*
 * Finds files whose paths come in Windows style on a disk that tells case apart. ResolvePathCase
 * returns early for an empty or existing path; otherwise it walks the parts from the left and asks
 * FindNoCase only where the exact name is absent. Corrected parts build the prefix in which the
 * next one is sought.
 */
#include "platform/mfc/WindowsPath.h"

#include "platform/mfc/CString.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string ToNativePath(std::string_view path) {
    std::string native(path);
    for (char& ch : native)
        if (ch == '\\') ch = '/';
    return native;
}

namespace {

// The entry of folder whose name equals name without regard to case.
bool FindNoCase(const fs::path& folder, const std::string& name, std::string& found) {
    std::error_code ec;
    // An empty folder stands for the current one, as for the first part of a relative path.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return false;
    bool any = false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string entry = it->path().filename().string();
        // Listing order is unspecified, so the smallest name wins: README before Readme.
        if (EqualNoCase(entry, name) && (!any || entry < found)) {
            found = entry;
            any = true;
        }
    }
    return any;
}

} // namespace

std::string ResolvePathCase(std::string_view path) {
    std::string native = ToNativePath(path);
    std::error_code ec;
    if (native.empty() || fs::exists(native, ec)) return native;

    std::string resolved;
    std::size_t pos = 0;
    if (native[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= native.size()) {
        std::size_t end = native.find('/', pos);
        if (end == std::string::npos) end = native.size();
        std::string part = native.substr(pos, end - pos);
        std::string rest = end < native.size() ? native.substr(end) : std::string();
        if (!part.empty() && part != "." && part != "..") {
            fs::path candidate = fs::path(resolved) / part;
            if (!fs::exists(candidate, ec)) {
                std::string found;
                if (!FindNoCase(fs::path(resolved), part, found)) return resolved + part + rest;
                part = found;
            }
        }
        resolved += part;
        if (end < native.size()) resolved += '/';
        // Steps past the end after the last part, which stops the loop.
        pos = end + 1;
    }
    return resolved;
}
