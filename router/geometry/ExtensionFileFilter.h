#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marrowick::geometry {

// Decides which files a file chooser shows: directories, and files whose last
// extension is one of the given ones regardless of letter case. A pure
// function of its arguments, so that any window toolkit can wrap it.
class ExtensionFileFilter {
public:
    // Extensions without the dot, e.g. "dsn".
    explicit ExtensionFileFilter(std::vector<std::string> extensions);

    // path: the file's name, with or without its directory (separator '/').
    bool accept(std::string_view path, bool isDirectory) const;

    // The text that names the extensions, e.g. "Files .dsn and .rules".
    std::string getDescription() const;

    const std::vector<std::string>& extensions() const { return extensions_; }

private:
    std::vector<std::string> extensions_;
};

} // namespace marrowick::geometry
