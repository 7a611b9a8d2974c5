/*
 * Builds message texts from the source's own sourceName() and line(), and hands each finished
 * message to Diagnostics in a single call.
 */
#include "router/designfile/TokenSource.h"

#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

std::string TokenSource::where() const {
    std::string text(sourceName());
    text += ':';
    text += std::to_string(line());
    return text;
}

void TokenSource::report(std::string_view text) const {
    std::string message = where();
    message += ": ";
    message += text;
    geometry::Diagnostics::line(message);
}

} // namespace marrowick::designfile
