#pragma once

#include "platform/mfc/CString.h"

// A folder setting of a feature: a folder text and how it is meant. Read from
// the values "FolderName" and "FolderType" of the feature's settings section.
class CAppFolder {
public:
    enum EFolderType {
        eUserFolder = 0,      // the user's own folder
        eDesignSubFolder = 1, // the folder text below the document's folder
        eDesignFolder = 2,    // the document's folder (the default)
        eGivenFolder = 3,     // the folder text itself
    };

    explicit CAppFolder(const CString& section);

    const CString& GetFolderName() const { return m_folderName; }
    int GetFolderType() const { return m_folderType; }

    // The folder that a setting names for a document (path empty when the
    // document has none yet); false when no folder results.
    static bool GetFolderPath(int type, const CString& folderText, const CString& documentPath, CString& path);
    // The user's own folder: $HOME, else the working folder.
    static CString GetUserFolder();

private:
    CString m_folderName;
    int m_folderType = eDesignFolder;
};
