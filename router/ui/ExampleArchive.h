#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marrowick::ui {

// A zip archive of examples held in memory: its entries are read from the
// bytes, never unpacked to disk.
class ExampleArchive {
public:
    // The contents of the entry of that name; none when the bytes are no
    // zip archive, there is no such entry, or it cannot be read.
    static std::optional<std::string> readEntry(std::string_view archive, std::string_view entryName);

    // No entry is taken beyond this size (a damaged or hostile archive).
    static constexpr std::size_t LARGEST_ENTRY = 64u * 1024u * 1024u;
};

} // namespace marrowick::ui
