/*
 * Walks two texts side by side, by single characters or by whole runs of digits, and answers at
 * the first difference. When one text ends first, the shorter one comes first. The exact
 * comparison is used only when the walk finds no difference at all.
 */
#include "platform/wistram/StringCompare.h"

#include <cctype>

namespace {
// The cast matters because the ctype functions are undefined for a negative char.
bool IsDecimalDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }
char Fold(char ch, bool caseSensitive) {
    return caseSensitive ? ch : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}
} // namespace

int StringCompare(const CString& a, const CString& b, bool caseSensitive, bool numbers, bool stable) {
    const std::string& x = a.str();
    const std::string& y = b.str();
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (numbers && IsDecimalDigit(x[i]) && IsDecimalDigit(y[j])) {
            std::size_t ei = i, ej = j;
            while (ei < x.size() && IsDecimalDigit(x[ei])) ++ei;
            while (ej < y.size() && IsDecimalDigit(y[ej])) ++ej;
            // Leading zeros do not count towards the value.
            std::size_t si = i, sj = j;
            while (si + 1 < ei && x[si] == '0') ++si;
            while (sj + 1 < ej && y[sj] == '0') ++sj;
            // Without leading zeros the longer run is the larger number: "2" against "10" is 1
            // digit against 2 and gives -1. No number is built, so long runs cannot overflow. One
            // zero is always left, so "0" and "000" are equal.
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            for (; si < ei; ++si, ++sj)
                if (x[si] != y[sj]) return x[si] < y[sj] ? -1 : 1;
            // Equal values can differ in length, so each index goes to the end of its own run:
            // after "R02" and "R2" they are 3 and 2.
            i = ei;
            j = ej;
            continue;
        }
        const char cx = Fold(x[i], caseSensitive), cy = Fold(y[j], caseSensitive);
        // Compared as unsigned, bytes above 127 come after ASCII whether or not char is signed.
        if (cx != cy) return static_cast<unsigned char>(cx) < static_cast<unsigned char>(cy) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < x.size()) return 1;
    if (j < y.size()) return -1;
    if (stable) {
        // Separates texts such as "R02" and "R2", which the walk finds equal.
        const int exact = a.Compare(b.str());
        return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
    }
    return 0;
}
