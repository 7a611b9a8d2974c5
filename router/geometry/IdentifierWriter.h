#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::geometry {

class ScopedTextWriter;

// Writes a name into a file of the design text syntax so that the design
// scanner reads it back as the same single name: as it is when it is plain,
// else between quote texts. Inside the quotes a backslash is written as two
// backslashes and the quote text as a backslash followed by the quote text;
// the scanner undoes exactly these two escapes.
class IdentifierWriter {
public:
    static constexpr char escapeCharacter = '\\';

    // The quote text must be one character other than the escape character
    // (std::invalid_argument): a longer one could merge with a name's last
    // characters into a closing quote.
    IdentifierWriter(std::vector<std::string> reservedStrings, std::string quote);

    // True when the name can be written without quotes: it is not empty and
    // holds no reserved string, no quote text and no blank or control
    // character. A missing name gives false with a warning.
    bool isPlain(std::optional<std::string_view> identifier) const;

    // The quote text, the escaped name, the quote text.
    std::string quoted(std::string_view identifier) const;

    // Writes the name, quoted when it is not plain. A missing name writes
    // nothing and marks the writer as failed: the file would not read back.
    void write(std::optional<std::string_view> identifier, ScopedTextWriter& writer) const;

    const std::string& quote() const { return quote_; }
    const std::vector<std::string>& reservedStrings() const { return reservedStrings_; }

private:
    std::vector<std::string> reservedStrings_;
    std::string quote_;
};

} // namespace marrowick::geometry
