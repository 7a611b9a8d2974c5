#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace marrowick::designfile {

// Writes a file so that a failed write never replaces what was there: the
// text goes to a temporary file next to the target, which is renamed onto
// the target only when the whole text was written and flushed.
class ReplacingFileWriter {
public:
    // writeText fills the stream and answers whether the text is complete.
    // True when the target now holds the new text; otherwise a message line
    // names the file and the reason, and the temporary file is removed.
    static bool write(const std::string& path, const std::function<bool(std::ostream&)>& writeText);
};

} // namespace marrowick::designfile
