#pragma once

#include "padstranslator/export/CFileSearch.h"
#include "platform/merrowby/CImportDocument.h"

class CDocument;

// Opens the source document of an export by path, offering every document
// type the host knows, and closes it afterwards unless the user has it on
// screen.
class CMyOpenMenu {
public:
    CMyOpenMenu();
    virtual ~CMyOpenMenu() = default;

    // Null when no document type takes the path or it cannot be read.
    CDocument* Open(const CString& path, bool, bool);
    // True when it closed the document: one none of whose views has a
    // visible window. A document the host shows stays open.
    bool CloseIfHidden(CDocument* document);
    // The document of the path that the host has open already, or null.
    static CDocument* FindOpenDocument(const CString& path);
    // Reports once that the source does not open, with the system's reason.
    static void ReportOpenError(const CString& path);

    const CMultipleFileSearch& FileTypes() const { return m_fileTypes; }

private:
    CMultipleFileSearch m_fileTypes;
    merrowby::CImportDocument m_opener;
};
