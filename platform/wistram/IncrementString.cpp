#include "platform/wistram/IncrementString.h"

CString IncrementString(const CString& text) {
    int first = text.GetLength();
    while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9') --first;
    if (first == text.GetLength()) return text + "1";
    std::string digits = text.Mid(first).str();
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] != '9') {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
        digits[static_cast<std::size_t>(i)] = '0';
    }
    if (i < 0) digits.insert(digits.begin(), '1');
    return text.Left(first) + CString(digits);
}
