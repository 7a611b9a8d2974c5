#pragma once

#include <string_view>

namespace marrowick::designfile {

// The result of reading a design file, in ordinal order.
enum class DesignReadResult {
    READ_OK,               // the design was read and the board exists
    READ_NO_BOARD_OUTLINE, // the board outline is missing or of zero size
    READ_ERROR,            // any other failure
};

constexpr std::string_view name(DesignReadResult result) {
    switch (result) {
    case DesignReadResult::READ_OK:
        return "READ_OK";
    case DesignReadResult::READ_NO_BOARD_OUTLINE:
        return "READ_NO_BOARD_OUTLINE";
    case DesignReadResult::READ_ERROR:
        return "READ_ERROR";
    }
    return "READ_ERROR";
}

} // namespace marrowick::designfile
