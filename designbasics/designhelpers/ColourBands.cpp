#include "designbasics/designhelpers/ColourBands.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CPart.h"

#include <array>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// Digits 0-9, then the multipliers 0.1 (gold, 10) and 0.01 (silver, 11),
// then no ring (12). The inductor code uses rows 0 to 10 only.
constexpr std::array<DWORD, 13> kColours = {
    0x000000, 0x004080, 0x0000FF, 0x008CFF, 0x00FFFF, 0x00FF00, 0xFF0000,
    0xD30094, 0x808080, 0xFFFFFF, 0x00D7FF, 0xC0C0C0, kNoColour,
};
constexpr int kGold = 10;
constexpr int kSilver = 11;
constexpr int kLastInductorRow = 10;

const char* const kResistorValueNames[] = {"Value", "R"};
const char* const kInductorValueNames[] = {"Value", "L"};
const char* const kToleranceNames[] = {"Tolerance", "Tol"};

// Switches this thread to the "C" locale for the lifetime of the object, so
// that "4.7k" reads as 4.7 and 47.5 prints with a point in any locale.
class CLocaleScope {
public:
    CLocaleScope() : m_c(::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
        if (m_c) m_previous = ::uselocale(m_c);
    }
    ~CLocaleScope() {
        if (!m_c) return;
        ::uselocale(m_previous);
        ::freelocale(m_c);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_c;
    locale_t m_previous = static_cast<locale_t>(0);
};

CString FirstValue(const CDesignItem* item, const char* const (&names)[2]) {
    for (const char* name : names) {
        const CAttribute* attribute = item->FindAttribute(name);
        if (attribute && !attribute->GetValue().IsEmpty()) return attribute->GetValue();
    }
    return CString();
}

// The first non-empty value among the names, on the component, then on
// its part.
CString AttributeText(const CComponent& component, const char* const (&names)[2]) {
    CString text = FirstValue(&component, names);
    if (text.IsEmpty() && component.GetPart()) text = FirstValue(component.GetPart(), names);
    return text;
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Letters that stand for the decimal point of a number without one of its
// own ("4k7", "2R2", "R47", "4u7H") move behind the digits that follow
// them, with a point in their place: "4.7k", "2.2R", ".47R", "4.7uH".
// Anything else is left as it is ("18.7k±1%", "470", "4.7k").
std::string NormaliseDecimalLetters(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    const std::size_t numberEnd = static_cast<std::size_t>(end - text.c_str());
    if (text.find_first_of(".eE", 0) < numberEnd) return text;
    std::size_t lettersEnd = numberEnd;
    while (lettersEnd < text.size() && !IsDigit(text[lettersEnd])) ++lettersEnd;
    if (lettersEnd == numberEnd || lettersEnd == text.size()) return text;
    std::size_t digitsEnd = lettersEnd;
    while (digitsEnd < text.size() && IsDigit(text[digitsEnd])) ++digitsEnd;
    return text.substr(0, numberEnd) + "." + text.substr(lettersEnd, digitsEnd - lettersEnd) +
           text.substr(numberEnd, lettersEnd - numberEnd) + text.substr(digitsEnd);
}

// The number at the start of the text and what follows it.
double ReadNumber(const std::string& text, std::string& rest) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    rest = end;
    return value;
}

int WholeNumber(const CString& text) {
    return static_cast<int>(std::strtol(text.GetString(), nullptr, 10));
}

// The first `count` characters of the value printed with "%0<count>g" as
// colour rows; false when one of them is no digit (a decimal point).
bool DigitRows(double value, int count, std::vector<int>& rows) {
    char text[64];
    std::snprintf(text, sizeof text, count == 3 ? "%03g" : "%02g", value);
    for (int i = 0; i < count; ++i) {
        if (!IsDigit(text[i])) return false;
        rows.push_back(text[i] - '0');
    }
    return true;
}

DWORD ResistorTolerance(int percent) {
    switch (percent) {
    case 1: return kColours[1];
    case 2: return kColours[2];
    case 10: return kColours[kSilver];
    case 20: return kNoColour;
    default: return kColours[kGold];
    }
}

DWORD InductorTolerance(int percent) {
    switch (percent) {
    case 10: return kColours[kSilver];
    case 20: return kColours[0];
    default: return kColours[kGold];
    }
}

bool ResistorBands(const CComponent& component, bool fiveBand, std::vector<DWORD>& out) {
    const CString valueText = AttributeText(component, kResistorValueNames);
    if (valueText.IsEmpty()) return false;
    std::string unit;
    double value = ReadNumber(NormaliseDecimalLetters(valueText.str()), unit);
    const char multiplier = unit.empty() ? '\0' : unit[0];
    if (multiplier == 'k' || multiplier == 'K') value *= 1e3;
    else if (multiplier == 'M') value *= 1e6;
    else if (multiplier == 'G') value *= 1e9;
    if (!(value >= 0.1)) value = 0.1; // also a value that is no number
    if (value > 1e8) value = 1e8;

    const double limit = fiveBand ? 1000.0 : 100.0;
    int exponent = 0;
    while (value >= limit) {
        value /= 10.0;
        ++exponent;
        if (value < limit) value = static_cast<double>(static_cast<long long>(value + 0.5));
    }
    if (exponent == 0) {
        if (value < limit / 100.0) {
            value *= 100.0;
            exponent = kSilver;
        } else if (value < limit / 10.0) {
            value *= 10.0;
            exponent = kGold;
        }
    }
    std::vector<int> rows;
    if (!DigitRows(value, fiveBand ? 3 : 2, rows)) return false;
    for (int row : rows) out.push_back(kColours[row]);
    out.push_back(kColours[exponent]);
    out.push_back(kNoColour);
    out.push_back(ResistorTolerance(WholeNumber(AttributeText(component, kToleranceNames))));
    return true;
}

// Microhenries per unit; the micro sign is U+00B5 in UTF-8.
double MicrohenriesPer(const std::string& unit) {
    if (unit == "m" || unit == "mH") return 1e3;
    if (unit == "u" || unit == "uH" || unit == "\xC2\xB5" || unit == "\xC2\xB5H") return 1.0;
    if (unit == "n" || unit == "nH") return 1e-3;
    if (unit == "p" || unit == "pH") return 1e-6;
    return 1e6;
}

bool InductorBands(const CComponent& component, std::vector<DWORD>& out) {
    const CString valueText = AttributeText(component, kInductorValueNames);
    if (valueText.IsEmpty()) return false;
    std::string unit;
    double value = ReadNumber(NormaliseDecimalLetters(valueText.str()), unit);
    value *= MicrohenriesPer(unit);
    if (!(value >= 1.0)) value = 1.0;
    int exponent = 0;
    while (value >= 100.0) {
        value /= 10.0;
        ++exponent;
    }
    // The inductor table ends at gold: larger multipliers cannot be shown.
    if (exponent > kLastInductorRow) return false;
    std::vector<int> rows;
    if (!DigitRows(value, 2, rows)) return false;
    for (int row : rows) out.push_back(kColours[row]);
    out.push_back(kColours[exponent]);
    out.push_back(kNoColour);
    out.push_back(InductorTolerance(WholeNumber(AttributeText(component, kToleranceNames))));
    return true;
}

} // namespace

bool GetColourBands(CComponent* component, CArray<DWORD, DWORD>& bands, DWORD /*bodyColour*/, bool fiveBand) {
    if (!component || component->GetName().IsEmpty()) return false;
    try {
        CLocaleScope cLocale;
        std::vector<DWORD> result;
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(component->GetName()[0])));
        bool coded = false;
        if (kind == 'R') coded = ResistorBands(*component, fiveBand, result);
        else if (kind == 'L') coded = InductorBands(*component, result);
        if (!coded) return false;
        for (DWORD colour : result) bands.Add(colour);
        return true;
    } catch (...) {
        return false;
    }
}
