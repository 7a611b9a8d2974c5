/*
 * Steps a name in place by working on a std::string copy from its end. The last character picks
 * the stepper, and a carry stays within that run of digits or letters, so "1Z" gives "1AA".
 */
#include "platform/wistram/IncrementString.h"

#include <cctype>
#include <string>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsAlpha(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Steps the run of digits that ends the text: "9" becomes "10".
void StepDigits(std::string& s, std::size_t end) {
    std::size_t i = end;
    while (i > 0 && IsDigit(s[i - 1])) {
        // A digit below 9 takes the carry and ends the step: "R19" turns its 9 to 0, then its 1 to
        // 2, giving "R20".
        if (s[i - 1] != '9') {
            ++s[i - 1];
            return;
        }
        s[i - 1] = '0';
        --i;
    }
    // Each digit of the run was 9 and i is at its start, so the number grows by a place: "R99" is
    // "R00" here and becomes "R100".
    s.insert(i, 1, '1');
}

// Steps the run of letters that ends the text, keeping each letter's case.
void StepLetters(std::string& s, std::size_t end) {
    std::size_t i = end;
    while (i > 0 && IsAlpha(s[i - 1])) {
        char& c = s[i - 1];
        if (c != 'z' && c != 'Z') {
            ++c;
            return;
        }
        c = c == 'z' ? 'a' : 'A';
        --i;
    }
    // The added letter takes the case of the run's first letter: "Zz" is "Aa" here and becomes
    // "AAa".
    s.insert(i, 1, std::isupper(static_cast<unsigned char>(s[i])) ? 'A' : 'a');
}

} // namespace

void IncrementString(CString& text) {
    std::string s = text.str();
    if (s.empty() || (!IsDigit(s.back()) && !IsAlpha(s.back()))) {
        s += '1';
    } else if (IsDigit(s.back())) {
        StepDigits(s, s.size());
    } else {
        StepLetters(s, s.size());
    }
    text = CString(s);
}
