/*
 * Reads STEP offset and rotation texts leniently: values may be parted by commas, semicolons or
 * blanks, and missing or empty ones count as zero. SplitParts cuts the text, and each reader then
 * converts the parts in order. More than three parts or one unreadable part gives three zeros and
 * false.
 */
#include "platform/ambridge/STEPTransformTexts.h"

#include "platform/stannard/LengthValues.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

// Up to three parts of the text, split at commas and blanks.
std::vector<std::string> SplitParts(const CString& text) {
    std::vector<std::string> parts;
    std::string current;
    // Set while a blank has followed some text and it is still open whether the part goes on. "1
    // mm 2,3" gives "1mm", "2" and "3", as the letter joins the number before it and the digit
    // starts a new part.
    bool afterSeparator = false;
    const std::string s = text.str();
    for (char c : s) {
        const bool comma = c == ',' || c == ';';
        const bool blank = c == ' ' || c == '\t';
        if (comma) {
            parts.push_back(current);
            current.clear();
            afterSeparator = false;
        } else if (blank) {
            afterSeparator = !current.empty();
        } else {
            // A blank between a number and its unit keeps them together.
            const bool unit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '"';
            if (afterSeparator && !unit) {
                parts.push_back(current);
                current.clear();
            }
            afterSeparator = false;
            current += c;
        }
    }
    // A comma at the end adds an empty part, but a blank text gives no parts at all, so the
    // readers return zeros and true.
    if (!current.empty() || !parts.empty()) parts.push_back(current);
    return parts;
}

} // namespace

bool GetSTEPOffsets(const CDesign* design, const CString& text, long& x, long& y, long& z) {
    long* out[3] = {&x, &y, &z};
    x = y = z = 0;
    const std::vector<std::string> parts = SplitParts(text);
    if (parts.size() > 3) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty part keeps its place: "1,,3" reads as 1, 0, 3.
        if (parts[i].empty()) continue;
        int value = 0;
        if (!ReadLengthValue(design, CString(parts[i].c_str()), value)) {
            // Earlier parts are already written to the results, so they are reset here.
            x = y = z = 0;
            return false;
        }
        *out[i] = value;
    }
    return true;
}

bool GetSTEPRotations(const CString& text, double& rx, double& ry, double& rz) {
    double* out[3] = {&rx, &ry, &rz};
    rx = ry = rz = 0;
    const std::vector<std::string> parts = SplitParts(text);
    if (parts.size() > 3) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        // The point is the decimal separator whatever the locale.
        const char* begin = parts[i].c_str();
        // from_chars does not accept a leading plus sign.
        if (*begin == '+') ++begin;
        double value = 0;
        const char* end = parts[i].c_str() + parts[i].size();
        const auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole part must be used up, so "90deg" is refused.
        if (ec != std::errc() || ptr != end) {
            rx = ry = rz = 0;
            return false;
        }
        *out[i] = value;
    }
    return true;
}
