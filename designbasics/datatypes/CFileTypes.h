#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

// The suite's table of file types that are not designs: a description for
// file dialogs, a name key, a default extension and the extension the user
// stored instead (settings section "File Types", value named by the key).
// Types are addressed by index; an index outside the table gives empty texts.
class FENMARCH_API CFileTypes {
public:
    static int GetCount();
    static char GetExtensionSeperator();
    static bool IsActive(int type);
    static CString GetName(int type);
    static CString GetOriginalExtension(int type);
    // The extension text: the stored extension, else the default one, whole.
    static CString GetStoredExtension(int type);
    // The first stored extension, else the default extension whole.
    static CString GetExtension(int type);
    // GetExtension without its leading point.
    static CString GetExtensionText(int type);
    static CString GetDescription(int type);
    // The description of the first type whose extension text equals the
    // argument without regard to case.
    static CString GetDescription(const CString& extension);
    static bool FirstExtension(int type, CString& extension, int& pos);
    static bool NextExtension(int type, CString& extension, int& pos);
    static void GetExtensions(const CString& text, CStringList& list);
    // Stores the user's extension; an empty one brings the default back.
    static void SetExtension(int type, const CString& extension);
    static CString GetFilterString(int type);
    static void GetFilterAndExtension(int type, const CString& description, CString& filter, CString& extension);

    CFileTypes() {}
    CFileTypes(const CFileTypes&) {}
    CFileTypes& operator=(const CFileTypes&) { return *this; }
};
