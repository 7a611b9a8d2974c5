#pragma once

#include "platform/mfc/CString.h"

// Text helpers shared by the report writers (internal to the library).
namespace report_text {

// The number of characters (not bytes) of a UTF-8 text.
int DisplayWidth(std::string_view text);

// The text with every character but line feeds replaced by '-'.
CString Dashes(std::string_view text);

// The text padded with blanks to the width, on the right or on the left.
CString PadRight(const CString& text, int width);
CString PadLeft(const CString& text, int width);

// The text made safe to stand in HTML as content or as an attribute value.
CString EscapeHtml(std::string_view text);

} // namespace report_text
