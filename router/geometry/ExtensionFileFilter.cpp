/*
 * Judges a path by its text alone, without touching the file system. accept cuts out the last path
 * component and compares what follows its last dot with the stored list, which getDescription also
 * turns into readable text.
 */
#include "router/geometry/ExtensionFileFilter.h"

namespace marrowick::geometry {

namespace {
constexpr std::string_view descriptionText = "Files";
constexpr std::string_view connectingText = " and";
constexpr char extensionSeparator = '.';

// Folds only A to Z, whatever the locale; other bytes must match exactly.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}
} // namespace

ExtensionFileFilter::ExtensionFileFilter(std::vector<std::string> extensions) : extensions_(std::move(extensions)) {}

bool ExtensionFileFilter::accept(std::string_view path, bool isDirectory) const {
    if (isDirectory) return true;
    // Dots in directory names must not count: "v1.2/readme" has no extension.
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Split at every dot; empty parts at the end do not count.
    while (!name.empty() && name.back() == extensionSeparator) name.remove_suffix(1);
    // "board.dsn.." has been trimmed to "board.dsn" and yields "dsn"; a name of dots alone is
    // empty by now and is refused.
    const auto dot = name.rfind(extensionSeparator);
    if (dot == std::string_view::npos) return false;
    const std::string_view last = name.substr(dot + 1);
    for (const auto& extension : extensions_)
        if (equalIgnoringCase(last, extension)) return true;
    return false;
}

std::string ExtensionFileFilter::getDescription() const {
    std::string result(descriptionText);
    const std::size_t n = extensions_.size();
    for (std::size_t i = 0; i < n; ++i) {
        result += ' ';
        result += extensionSeparator;
        result += extensions_[i];
        // Written as i + 2 because n - 2 would wrap around for a single extension.
        if (i + 2 < n)
            result += ", ";
        else if (i + 2 == n)
            result += connectingText;
    }
    return result;
}

} // namespace marrowick::geometry
