/*
 * Splits a path into folder, name and extension, lets each be changed alone, and joins them again
 * for the disk checks. The folder keeps its closing separator and the extension its point, so
 * plain concatenation restores the path; SetDirectory and SetExtension hold to that form.
 */
#include "platform/wistram/CFilePath.h"

#include "platform/mfc/WindowsPath.h"
#include "platform/wistram/WistramStrings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

CFilePath::CFilePath(const CString& path) {
    // ReverseFind gives -1 for an absent separator, so a path without one yields Left(0), an empty
    // folder, and Mid(0), the whole text.
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    m_directory = path.Left(slash + 1);
    CString file = path.Mid(slash + 1);
    int point = file.ReverseFind('.');
    // A point at position 0 belongs to the name: ".profile" has no extension, while "a.tar.gz"
    // splits into "a.tar" and ".gz".
    if (point > 0) {
        m_name = file.Left(point);
        m_extension = file.Mid(point);
    } else {
        m_name = file;
    }
}

void CFilePath::SetDirectory(const CString& directory) {
    m_directory = directory;
    if (!m_directory.IsEmpty()) {
        char last = m_directory[m_directory.GetLength() - 1];
        if (last != '/' && last != '\\') m_directory += '/';
    }
}

void CFilePath::SetExtension(const CString& extension) {
    m_extension = extension;
    if (!m_extension.IsEmpty() && m_extension[0] != '.') m_extension.Insert(0, ".");
}

void CFilePath::SetUntitled() {
    m_name.LoadString(GetUntitledStringId());
}

bool CFilePath::IsRelative() const {
    CString path = GetPath();
    if (path.IsEmpty()) return true;
    if (path[0] == '/' || path[0] == '\\') return false;
    // A drive letter of the Windows world.
    return !(path.GetLength() >= 2 && path[1] == ':');
}

bool CFilePath::Exists() const {
    std::error_code ec;
    return fs::exists(ResolvePathCase(GetPath().str()), ec);
}

bool CFilePath::CreateDirectory() const {
    if (m_directory.IsEmpty()) return true;
    fs::path folder(ResolvePathCase(m_directory.str()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Asks the disk again because create_directories returns false for a folder that already
    // exists.
    return fs::is_directory(folder, ec);
}

void CFilePath::Increment() {
    int underscore = m_name.ReverseFind('_');
    CString digits = underscore >= 0 ? m_name.Mid(underscore + 1) : CString();
    // At most 8 digits keeps stoi and the added 1 within int; a longer run counts as plain text
    // and gets "_1" appended. Leading zeros are lost: "Part_007" becomes "Part_8".
    bool numbered = !digits.IsEmpty() && digits.GetLength() < 9 &&
                    digits.str().find_first_not_of("0123456789") == std::string::npos;
    if (numbered)
        m_name = m_name.Left(underscore + 1) + CString(std::to_string(std::stoi(digits.str()) + 1));
    else
        m_name += "_1";
}

bool CFilePath::IsFileNameCharacter(char ch) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    if (static_cast<unsigned char>(ch) < 0x20) return false;
    switch (ch) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|': return false;
    default: return true;
    }
}

CString CFilePath::Clean(const CString& name) {
    return CleanWith(name, '_');
}

CString CFilePath::CleanWith(const CString& name, char replacement) {
    std::string text = name.str();
    for (char& ch : text)
        if (!IsFileNameCharacter(ch)) ch = replacement;
    return CString(std::move(text));
}

UINT CFilePath::GetUntitledStringId() {
    return IDS_WISTRAM_UNTITLED;
}
