#pragma once

#include <string>
#include <string_view>

// Text leaving for the Windows world in its code page: each character of
// the UTF-8 text becomes its Windows-1252 byte, and a character the code
// page lacks (or a byte that is not UTF-8) becomes '?', as the system's own
// conversion does. Appends to out and answers the number of characters.
std::size_t AppendWindows1252(std::string_view utf8, std::string& out);
