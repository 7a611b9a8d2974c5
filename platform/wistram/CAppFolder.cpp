/*
 * Works out which folder a feature's setting means. The stored text has its variables expanded and
 * its path made native, and is then placed according to the folder type. Without a document, the
 * user's folder stands in for the document's folder.
 */
#include "platform/wistram/CAppFolder.h"

#include "platform/mfc/WindowsPath.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/TextUtilities.h"

#include <cstdlib>

namespace {

CString JoinFolder(const CString& base, const CString& relative) {
    if (relative.IsEmpty()) return base;
    if (base.IsEmpty()) return relative;
    CString joined = base;
    // Adds a slash only where the base lacks one: "/a" and "b" give "/a/b", "/" and "b" give "/b".
    char last = joined[joined.GetLength() - 1];
    if (last != '/') joined += '/';
    return joined + relative;
}

CString DocumentFolder(const CString& documentPath) {
    CString folder = CFilePath(CString(ToNativePath(documentPath.str()))).GetDirectory();
    // A single character is left whole, so that the root "/" does not become empty.
    if (folder.GetLength() > 1) folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

CAppFolder::CAppFolder(const CString& section) {
    CAppRegistry registry(section);
    registry.GetValue("FolderName", m_folderName);
    registry.GetValue("FolderType", m_folderType);
}

CString CAppFolder::GetUserFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts the same as an unset one.
    return CString(home && *home ? home : ".");
}

bool CAppFolder::GetFolderPath(int type, const CString& folderText, const CString& documentPath, CString& path) {
    CString text(ToNativePath(ExpandVariables(folderText).str()));
    // Tested after expansion, since a variable may turn the text into an absolute path.
    bool relative = CFilePath(text).IsRelative();
    CString base = documentPath.IsEmpty() ? GetUserFolder() : DocumentFolder(documentPath);
    switch (type) {
    case eUserFolder: path = GetUserFolder(); break;
    case eDesignSubFolder: path = relative ? JoinFolder(base, text) : text; break;
    // A relative text goes below the user's folder here even when there is a document.
    case eGivenFolder: path = relative ? JoinFolder(GetUserFolder(), text) : text; break;
    default: path = base; break;
    }
    return !path.IsEmpty();
}
