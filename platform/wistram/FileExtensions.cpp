/*
 * Trims an extension first, so that the test for a leading point sees its first real character.
 */
#include "platform/wistram/FileExtensions.h"

CString NormaliseExtension(const CString& extension) {
    CString text = extension;
    text.Trim();
    if (!text.IsEmpty() && text[0] != '.') text = "." + text;
    return text;
}
