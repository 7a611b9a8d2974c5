#pragma once

#include <string>
#include <string_view>

// Text of the Windows world: files written there are often Windows-1252
// rather than UTF-8. Everything inside the libraries is UTF-8.

bool IsValidUtf8(std::string_view bytes);

// Every byte as its Windows-1252 character; the five bytes that code page
// leaves unassigned keep their own code point, as Windows itself maps them.
std::string Windows1252ToUtf8(std::string_view bytes);

// Valid UTF-8 stays as it is; anything else is read as Windows-1252.
std::string DecodeWindowsText(std::string_view bytes);
