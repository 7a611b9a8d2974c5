#include "router/designfile/DesignBuildContext.h"

#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

void DesignBuildContext::report(long line, std::string_view text) const {
    std::string message = records.sourceName;
    if (line > 0) {
        message += ':';
        message += std::to_string(line);
    }
    message += ": ";
    message += text;
    geometry::Diagnostics::line(message);
}

} // namespace marrowick::designfile
