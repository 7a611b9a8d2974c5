/*
 * Decides whether a name can stand bare in the output and otherwise wraps it in quotes with
 * escapes. write is the entry that joins the two steps: isPlain chooses the form and quoted builds
 * the escaped one. The reserved strings and the quote are fixed at construction.
 */
#include "router/geometry/IdentifierWriter.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/ScopedTextWriter.h"

#include <stdexcept>

namespace marrowick::geometry {

namespace {
constexpr std::string_view missingNameMessage = "a name to be written is missing";

bool isBlankOrControl(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and pass as control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}
} // namespace

IdentifierWriter::IdentifierWriter(std::vector<std::string> reservedStrings, std::string quote)
    : reservedStrings_(std::move(reservedStrings)), quote_(std::move(quote)) {
    if (quote_.size() != 1 || quote_[0] == escapeCharacter)
        throw std::invalid_argument("Identifier writer: the quote text must be one character other than '\\'");
}

bool IdentifierWriter::isPlain(std::optional<std::string_view> identifier) const {
    if (!identifier) {
        Diagnostics::line("Identifier writer: " + std::string(missingNameMessage));
        return false;
    }
    const std::string_view name = *identifier;
    // An empty name needs quotes, or nothing would appear in the file.
    if (name.empty() || name.find(quote_) != std::string_view::npos) return false;
    // Matches anywhere in the name, so a reserved "(" also forces quotes on "a(b". An empty
    // reserved string would force them on every name.
    for (const auto& reserved : reservedStrings_)
        if (name.find(reserved) != std::string_view::npos) return false;
    for (char c : name)
        if (isBlankOrControl(c)) return false;
    return true;
}

std::string IdentifierWriter::quoted(std::string_view identifier) const {
    std::string result;
    result.reserve(identifier.size() + 2 * quote_.size() + 2);
    result += quote_;
    for (std::size_t i = 0; i < identifier.size();) {
        if (identifier.substr(i, quote_.size()) == quote_) {
            result += escapeCharacter;
            result += quote_;
            i += quote_.size();
        } else {
            // Doubling keeps a backslash at the end of a name from escaping the closing quote.
            if (identifier[i] == escapeCharacter) result += escapeCharacter;
            result += identifier[i];
            ++i;
        }
    }
    result += quote_;
    return result;
}

void IdentifierWriter::write(std::optional<std::string_view> identifier, ScopedTextWriter& writer) const {
    // Checked before isPlain, so that a missing name marks the writer as failed instead of being
    // written as an empty quoted name.
    if (!identifier) {
        writer.reportError(missingNameMessage);
        return;
    }
    if (isPlain(identifier))
        writer.write(*identifier);
    else
        writer.write(quoted(*identifier));
}

} // namespace marrowick::geometry
