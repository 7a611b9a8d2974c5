#pragma once

#include "platform/mfc/CString.h"

#include <functional>

// The host's viewers for files that the libraries write. The host installs
// them; without one nothing is shown and the answer is false.

// Shows a file in the host's text viewer.
bool EditFile(const CString& path, bool readOnly);

class CWebAccess {
public:
    // Opens a file or address in the web browser.
    static bool StartBrowser(const CString& address, const CString& parameters);
    // True when the text begins with a web address prefix ("http://",
    // "https://", "ftp://", "mailto:", "www."), without regard to case.
    static bool IsOneOfURLPrefixes(const CString& text);
};

using FileViewer = std::function<bool(const CString& path)>;
FileViewer SetTextViewer(FileViewer viewer);
FileViewer SetWebBrowser(FileViewer browser);
