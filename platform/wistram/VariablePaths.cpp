/*
 * Replaces separators in one pass over the characters, after variables are expanded.
 */
#include "platform/wistram/VariablePaths.h"

#include "platform/wistram/TextUtilities.h"

char GetExpandVariableChar() {
    return '%';
}

CString NormaliseFilePath(const CString& path) {
    CString expanded = path.Find(GetExpandVariableChar()) >= 0 ? ExpandVariables(path) : path;
    std::string out;
    out.reserve(static_cast<std::size_t>(expanded.GetLength()));
    for (char ch : expanded.str()) {
        if (ch == '\\') ch = '/';
        // The size test lets the second slash of "//server" through, while "a//b" becomes "a/b".
        if (ch == '/' && out.size() > 1 && out.back() == '/') continue;
        out += ch;
    }
    return CString(std::move(out));
}
