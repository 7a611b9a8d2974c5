#include "router/designfile/DesignBuildContext.h"

#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

void DesignBuildContext::reportAt(std::string_view sourceName, long line, std::string_view text) {
    std::string message(sourceName);
    if (line > 0) {
        message += ':';
        message += std::to_string(line);
    }
    message += ": ";
    message += text;
    geometry::Diagnostics::line(message);
}

} // namespace marrowick::designfile
