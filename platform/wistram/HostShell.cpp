/*
 * Passes requests to show a file or an address on to handlers kept in two function-local statics,
 * which are empty until a setter fills them. Each setter hands back the handler it replaces, so a
 * caller can put it back later.
 */
#include "platform/wistram/HostShell.h"

namespace {

FileViewer& TextViewer() {
    static FileViewer viewer;
    return viewer;
}

FileViewer& WebBrowser() {
    static FileViewer browser;
    return browser;
}

} // namespace

bool EditFile(const CString& path, bool) {
    // Calling an empty std::function throws, so it is tested first.
    return TextViewer() && TextViewer()(path);
}

bool CWebAccess::StartBrowser(const CString& address, const CString&) {
    return WebBrowser() && WebBrowser()(address);
}

FileViewer SetTextViewer(FileViewer viewer) {
    FileViewer previous = std::move(TextViewer());
    TextViewer() = std::move(viewer);
    return previous;
}

FileViewer SetWebBrowser(FileViewer browser) {
    FileViewer previous = std::move(WebBrowser());
    WebBrowser() = std::move(browser);
    return previous;
}
