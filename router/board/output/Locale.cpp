/*
 * Picks a language from a tag and writes numbers in that language's form. formatNumber() first
 * produces text with a point, then trims it, and only then puts in the locale's separator. The
 * result does not depend on the C locale, because to_chars ignores it.
 */
#include "router/board/output/Locale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>

namespace marrowick::board {

std::optional<Locale> Locale::fromTag(std::string_view tag) {
    // Cuts at the first separator: "de_DE.UTF-8" leaves "de", while "C.UTF-8" leaves "C" and fails
    // the length test.
    std::string_view language = tag.substr(0, std::min(tag.find_first_of("_-."), tag.size()));
    if (language.size() != 2) return std::nullopt;
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(language[0])));
    char b = static_cast<char>(std::tolower(static_cast<unsigned char>(language[1])));
    if (a == 'e' && b == 'n') return english();
    if (a == 'd' && b == 'e') return german();
    return std::nullopt;
}

std::string_view Locale::tag() const { return language_ == Language::GERMAN ? "de" : "en"; }

char Locale::decimalSeparator() const { return language_ == Language::GERMAN ? ',' : '.'; }

std::string Locale::formatNumber(double value, int maxFractionDigits) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "\u221E" : "-\u221E";
    // The limit keeps the text within the buffer: a double has at most 309 digits before the
    // point, plus sign, point and 15 decimals.
    maxFractionDigits = std::clamp(maxFractionDigits, 0, 15);
    // to_chars rounds the exact binary value, so ties are decided by the
    // digits beyond, as the number formats of the window toolkit do.
    std::array<char, 400> buffer{};
    auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, maxFractionDigits);
    if (error != std::errc()) return "?";
    std::string text(buffer.data(), end);
    auto point = text.find('.');
    // Zeros are dropped only if there is a point, so 100 without decimals keeps its own. 2.5000
    // becomes 2.5 or 2,5, and 3.0000 becomes 3.
    if (point != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        else text[point] = decimalSeparator();
    }
    // Must follow the trimming: -0.00001 with four digits is first "-0.0000", then "-0".
    if (text == "-0") text = "0";
    return text;
}

} // namespace marrowick::board
