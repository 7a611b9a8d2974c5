#pragma once

#include "platform/mfc/CString.h"

#include <functional>
#include <vector>

class CDocument;
class CRuntimeClass;
class CTypedDocTemplate;

namespace merrowby {

// Opens a file by path as a document of the host, through the document
// template whose filter extension the path carries. The host installs how
// each document class is read, and tells which documents it shows: a file
// the user already has on screen is handed over as it is, never read twice.
class CImportDocument {
public:
    // Reads the file into a new document of the template; null when it
    // cannot (the reason is then the system's last error).
    using OpenFunction = std::function<CDocument*(const CTypedDocTemplate& docTemplate, const CString& path)>;
    // The document the host shows for that path, or null.
    using ShownDocumentFunction = std::function<CDocument*(const CString& path)>;

    static void SetOpenFunction(const CRuntimeClass* documentClass, OpenFunction function, bool isProject = false);
    static void SetShownDocumentFunction(ShownDocumentFunction function);
    // Forgets every installed function.
    static void Reset();
    // True when the host shows the document in a window.
    static bool IsShown(const CDocument* document);

    // Projects are not opened through this opener.
    void DisableOpeningProject() { m_noProjects = true; }

    // The document of the first template (in the given order) whose filter
    // extension matches the path's, without regard to case; null when none
    // takes it or it cannot be read. The bools are passed through to the
    // host as the framework does; this form does not use them.
    CDocument* Import(const CString& path, const std::vector<const CTypedDocTemplate*>& templates,
                      CDocument* document, bool, bool);

private:
    bool m_noProjects = false;
};

} // namespace merrowby
