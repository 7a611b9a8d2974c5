/*
 * Splits a design path into folder, short name and extensionless path, and joins these with fixed
 * endings to name the companion files. The constructor computes the pieces once, and the name
 * queries then only build strings from them. Paths are handled purely as text, without touching
 * the disk, and both slash kinds separate folders.
 */
#include "router/ui/DesignFileNames.h"

#include <algorithm>
#include <cctype>

namespace marrowick::ui {

namespace {

std::size_t lastSlash(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t backslash = path.rfind('\\');
    // npos is the largest size_t, so std::max alone would let a missing slash win over a real one.
    if (slash == std::string_view::npos) return backslash;
    if (backslash == std::string_view::npos) return slash;
    return std::max(slash, backslash);
}

} // namespace

std::string DesignFileNames::baseName(std::string_view name) {
    const std::size_t dot = name.rfind(EXTENSION_SEPARATOR);
    // Both edges are excluded: ".dsn" and "board." come back whole, while "board.v2.dsn" gives
    // "board.v2".
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) return std::string(name.substr(0, dot));
    return std::string(name);
}

std::string DesignFileNames::directoryOf(std::string_view path) {
    const std::size_t slash = lastSlash(path);
    if (slash != std::string_view::npos && slash > 0 && slash + 1 < path.size())
        return std::string(path.substr(0, slash));
    return std::string(path);
}

std::string DesignFileNames::fileName(std::string_view path) {
    const std::size_t slash = lastSlash(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DesignFileNames::pathBase(std::string_view path) {
    const std::size_t slash = lastSlash(path);
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(path.substr(0, nameStart)) + baseName(path.substr(nameStart));
}

std::string DesignFileNames::shortName(std::string_view name) {
    const std::size_t dot = name.find(EXTENSION_SEPARATOR);
    if (dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string DesignFileNames::extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind(EXTENSION_SEPARATOR);
    std::string extension(dot == std::string_view::npos ? name : name.substr(dot + 1));
    // The unsigned char parameter matters: std::tolower is undefined for negative char values,
    // which non-ASCII bytes can have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// designPath_ is declared first and so initialised first; the other initialisers read it, not the
// moved-from parameter.
DesignFileNames::DesignFileNames(std::string designPath)
    : designPath_(std::move(designPath)), shortName_(shortName(fileName(designPath_))),
      pathBase_(pathBase(designPath_)) {
    const std::size_t slash = lastSlash(designPath_);
    // For "/board.dsn" the slash itself is kept as the folder, since cutting before it would leave
    // nothing; "a/board.dsn" gives "a".
    directory_ = slash == std::string::npos ? "." : slash == 0 ? designPath_.substr(0, 1) : designPath_.substr(0, slash);
}

std::string DesignFileNames::snapshotFile() const {
    if (isSnapshotName(fileName(designPath_))) return designPath_;
    return inDirectory(shortName_ + std::string(SNAPSHOT_INFIX) + EXTENSION_SEPARATOR + std::string(SNAPSHOT_EXTENSION));
}

std::string DesignFileNames::inDirectory(const std::string& name) const {
    // The root already ends in its slash; the general join would give "//board.ses".
    if (directory_ == "/") return "/" + name;
    return directory_ + "/" + name;
}

} // namespace marrowick::ui
