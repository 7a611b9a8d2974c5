/*
 * Tells web and mail addresses from file paths by the start of the text, without regard to case.
 */
#include "platform/wistram/HostShell.h"

bool CWebAccess::IsOneOfURLPrefixes(const CString& text) {
    for (const char* prefix : {"http://", "https://", "ftp://", "mailto:", "www."}) {
        const int length = static_cast<int>(std::char_traits<char>::length(prefix));
        if (text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0) return true;
    }
    return false;
}
