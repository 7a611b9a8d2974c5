/*
 * Formats the messages given while a board is built and finds the nets made so far by name,
 * without changing the context.
 */
#include "router/designfile/DesignBuildContext.h"

#include "router/board/Net.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <climits>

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

std::vector<board::Net*> DesignBuildContext::netsNamed(const std::string& name, std::int32_t subnet) const {
    std::vector<board::Net*> found;
    if (subnet > 0) {
        const auto it = nets.find({name, subnet});
        if (it != nets.end() && it->second) found.push_back(it->second);
        return found;
    }
    // Keys sort by name, then subnet, and INT32_MIN is the lowest subnet possible, so the walk
    // starts at the first net of the name and ends where the name changes.
    for (auto it = nets.lower_bound({name, INT32_MIN}); it != nets.end() && it->first.first == name; ++it) {
        if (it->second) found.push_back(it->second);
    }
    std::sort(found.begin(), found.end(),
              [](const board::Net* a, const board::Net* b) { return a->netNumber() < b->netNumber(); });
    return found;
}

} // namespace marrowick::designfile
