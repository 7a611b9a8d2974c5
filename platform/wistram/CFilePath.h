#pragma once

#include "platform/mfc/CString.h"

class CWnd;

// A file path in its parts: folder, file name and extension. Both slash and
// backslash separate folders.
class CFilePath {
public:
    CFilePath() = default;
    CFilePath(const CString& path);

    CString GetPath() const { return m_directory + m_name + m_extension; }
    // The folder with its closing separator; empty when the path has none.
    const CString& GetDirectory() const { return m_directory; }
    // The file name without its extension.
    const CString& GetFileName() const { return m_name; }
    // The extension with its leading point; empty when there is none.
    const CString& GetExtension() const { return m_extension; }
    CString GetFileNameAndExtension() const { return m_name + m_extension; }

    void SetDirectory(const CString& directory);
    void SetFileName(const CString& name) { m_name = name; }
    // A point is put before an extension given without one.
    void SetExtension(const CString& extension);
    // The host's name for a document that has none yet.
    void SetUntitled();

    bool IsEmpty() const { return GetPath().IsEmpty(); }
    bool IsRelative() const;
    bool Exists() const;
    // Creates the folder of the path with the folders above it; true when
    // it exists afterwards.
    bool CreateDirectory() const;
    // The next name of the incrementing rule: "Name" becomes "Name_1",
    // "Name_1" becomes "Name_2".
    void Increment();

    // The text made fit for a file name: characters that a file name may not
    // hold become '_' (Clean) or the given character (CleanWith).
    static CString Clean(const CString& name);
    static CString CleanWith(const CString& name, char replacement);
    static bool IsFileNameCharacter(char ch);
    static UINT GetUntitledStringId();

    // The path shortened to fit: folders between the first and the file's
    // own are replaced by "..." until the text is at most the width allowed
    // (the drive or root, "...", the last folder and the file stay; what
    // still does not fit keeps the file name whole). A squeeze of 0 or less
    // leaves the text alone; 1 fits the standard width of a control's text
    // (64 characters), a larger value is the number of characters itself.
    // The control is the one the text is shown in (may be null).
    static CString Squeeze(const CString& path, int squeeze, const CWnd* control);

private:
    CString m_directory;
    CString m_name;
    CString m_extension;
};
