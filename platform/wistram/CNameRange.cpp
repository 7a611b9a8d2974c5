/*
 * Converts between a list of names and its short range text. Reading cuts the text at commas and
 * expands each part that is a range; writing sorts a copy of the names by stem and number and
 * folds runs together. Split, which parts a name from its trailing number, serves both directions.
 * m_names itself stays in the order of adding.
 */
#include "platform/wistram/CNameRange.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

struct NameParts {
    std::string stem;
    bool hasNumber = false;
    std::uint64_t number = 0;
};

// The trailing decimal number of a name (at most 18 digits).
NameParts Split(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    NameParts split{name.substr(0, digits)};
    // A number of 18 digits fits in 64 bits, so stoull cannot overflow; with more digits the whole
    // name counts as stem.
    if (digits < name.size() && name.size() - digits <= 18) {
        split.hasNumber = true;
        split.number = std::stoull(name.substr(digits));
    } else {
        split.stem = name;
    }
    return split;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool SameStem(const std::string& a, const std::string& b) {
    return EqualNoCase(a, b);
}

// Expands "A-B" into names when it is a range; false otherwise.
bool ExpandRange(const std::string& part, std::vector<CString>& names) {
    // A name may contain dashes itself, so each dash is tried as the range dash. In "A-1-A-3" the
    // first leaves "A" without a number; the second gives "A-1" and "A-3" with the common stem
    // "A-", and so A-1, A-2, A-3.
    for (std::size_t dash = part.find('-'); dash != std::string::npos; dash = part.find('-', dash + 1)) {
        const NameParts a = Split(Trimmed(part.substr(0, dash)));
        const NameParts b = Split(Trimmed(part.substr(dash + 1)));
        // The empty stem check keeps "1-4" a plain name. a.number > b.number must be tested before
        // the subtraction, which would wrap around in unsigned arithmetic.
        if (!a.hasNumber || !b.hasNumber || a.stem.empty() || !SameStem(a.stem, b.stem) || a.number > b.number ||
            b.number - a.number >= static_cast<std::uint64_t>(CNameRange::kMaxRangeCount))
            continue;
        // The names take the spelling of the first stem: "r1-R3" gives r1, r2, r3.
        for (std::uint64_t n = a.number; n <= b.number; ++n) names.emplace_back(a.stem + std::to_string(n));
        return true;
    }
    return false;
}

} // namespace

void CNameRange::Add(const CString& name) {
    for (const CString& held : m_names)
        if (held == name) return;
    m_names.push_back(name);
}

void CNameRange::AddText(const CString& text) {
    for (const CString& name : Parse(text)) Add(name);
}

std::vector<CString> CNameRange::Parse(const CString& text) {
    std::vector<CString> names;
    const std::string& all = text.str();
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t comma = all.find(',', start);
        // The last part ends at the text's end; start then moves one past the size and the loop
        // stops. Empty parts, as in "A,,B", are skipped.
        if (comma == std::string::npos) comma = all.size();
        const std::string part = Trimmed(all.substr(start, comma - start));
        if (!part.empty() && !ExpandRange(part, names)) names.emplace_back(part);
        start = comma + 1;
    }
    return names;
}

bool CNameRange::IsRange(const CString& text) {
    return Parse(text).size() > 1;
}

CString CNameRange::GetString() const {
    std::vector<std::pair<NameParts, CString>> names;
    for (const CString& name : m_names) names.emplace_back(Split(name.str()), name);
    // The sort is stable, so names that compare equal, such as "R1" and "r1", stay in the order
    // they were added.
    std::stable_sort(names.begin(), names.end(), [](const auto& x, const auto& y) {
        const int stem = CString(x.first.stem).CompareNoCase(y.first.stem);
        if (stem != 0) return stem < 0;
        if (x.first.hasNumber != y.first.hasNumber) return !x.first.hasNumber;
        return x.first.number < y.first.number;
    });
    std::string text;
    for (std::size_t i = 0; i < names.size();) {
        std::size_t last = i;
        if (names[i].first.hasNumber)
            while (last + 1 < names.size() && names[last + 1].first.hasNumber &&
                   SameStem(names[last + 1].first.stem, names[i].first.stem) &&
                   names[last + 1].first.number == names[last].first.number + 1)
                ++last;
        if (!text.empty()) text += ',';
        // A difference of 2 means three names. For R1,R2,R3,R7 the run is 0 to 2 and gives
        // "R1-R3", then R7 follows alone. A shorter run writes just its first name and the loop
        // goes on with the next.
        if (last - i >= 2) {
            text += names[i].second.str() + "-" + names[last].second.str();
            i = last + 1;
        } else {
            text += names[i].second.str();
            ++i;
        }
    }
    return CString(std::move(text));
}

// digits is set even when the result is false; stem and number are then untouched. It keeps what
// the number loses: "R007" gives "R", 7 and 3 digits.
bool CNameRange::SplitName(const CString& name, CString& stem, long long& number, int& digits) {
    int first = name.GetLength();
    while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') --first;
    digits = name.GetLength() - first;
    if (digits == 0 || digits > 15) return false;
    stem = name.Left(first);
    number = std::stoll(name.Mid(first).str());
    return true;
}
