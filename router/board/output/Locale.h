#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marrowick::board {

// The two languages of the router's texts.
enum class Language { ENGLISH, GERMAN };

// The locale chosen on the command line: the language of the message tables
// and the form of numbers shown to the user. A plain value.
class Locale {
public:
    constexpr Locale() = default;
    constexpr explicit Locale(Language language) : language_(language) {}

    static constexpr Locale english() { return Locale(Language::ENGLISH); }
    static constexpr Locale german() { return Locale(Language::GERMAN); }
    // "en" or "de", with or without a region ("de_DE", "en-GB"), any case;
    // none for another language.
    static std::optional<Locale> fromTag(std::string_view tag);

    constexpr Language language() const { return language_; }
    // "en" or "de".
    std::string_view tag() const;
    char decimalSeparator() const;

    // The value with at most maxFractionDigits digits after the decimal
    // separator (rounded to nearest, trailing zeros dropped), no grouping;
    // minus zero prints as 0. Independent of the process's C locale.
    std::string formatNumber(double value, int maxFractionDigits = 4) const;

    friend constexpr bool operator==(Locale a, Locale b) = default;

private:
    Language language_ = Language::ENGLISH;
};

} // namespace marrowick::board
