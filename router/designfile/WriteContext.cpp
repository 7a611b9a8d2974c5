/*
 * Builds the list of texts that force quoting.
 */
#include "router/designfile/WriteContext.h"

#include "router/designfile/LexicalState.h"

namespace marrowick::designfile {

std::vector<std::string> WriteContext::reservedStrings() {
    // The last three are U+0085, U+2028 and U+2029 as UTF-8 bytes.
    return {"(", ")", std::string(1, QUOTE_A), std::string(1, QUOTE_B), std::string(1, PIN_SEPARATOR), "\xC2\x85", "\xE2\x80\xA8",
            "\xE2\x80\xA9"};
}

} // namespace marrowick::designfile
