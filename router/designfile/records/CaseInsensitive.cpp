/*
 * Folds ASCII letters byte by byte through one helper shared by comparison, equality and index
 * keys, so all three agree on which names match, whatever the locale.
 */
#include "router/designfile/records/CaseInsensitive.h"

#include <algorithm>

namespace marrowick::designfile {

namespace {

unsigned char lower(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

} // namespace

bool CaseInsensitive::equals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compare(a, b) == 0;
}

std::string CaseInsensitive::fold(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(lower(c));
    return folded;
}

int CaseInsensitive::compare(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = lower(a[i]), y = lower(b[i]);
        // Bytes compare unsigned, so 0x80 and above sort after ASCII.
        if (x != y) return x < y ? -1 : 1;
    }
    // After a common prefix the shorter name comes first: "VIA" before "via1".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace marrowick::designfile
