/*
 * Measures, underlines, pads and escapes UTF-8 text for reports, counting characters by skipping
 * continuation bytes.
 */
#include "designbasics/reports/ReportText.h"

namespace report_text {

namespace {

bool IsContinuationByte(char ch) {
    // Such bytes have 10 as their top two bits. Of the bytes C3 A9, which form one accented
    // letter, only A9 matches, so the letter counts once.
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

} // namespace

int DisplayWidth(std::string_view text) {
    int width = 0;
    for (char ch : text)
        if (!IsContinuationByte(ch)) ++width;
    return width;
}

CString Dashes(std::string_view text) {
    std::string dashes;
    for (char ch : text) {
        if (ch == '\n')
            dashes += '\n';
        else if (!IsContinuationByte(ch))
            dashes += '-';
    }
    return CString(std::move(dashes));
}

CString PadRight(const CString& text, int width) {
    // A text already wider than the column is returned whole, not cut.
    int missing = width - DisplayWidth(text);
    return missing > 0 ? text + CString(' ', missing) : text;
}

CString PadLeft(const CString& text, int width) {
    int missing = width - DisplayWidth(text);
    return missing > 0 ? CString(' ', missing) + text : text;
}

CString EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is looked at once, so the inserted ampersands stay as they are.
    // Escaping a text twice would escape them again.
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch;
        }
    }
    return CString(std::move(out));
}

} // namespace report_text
