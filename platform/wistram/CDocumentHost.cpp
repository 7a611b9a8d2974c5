/*
 * Keeps one installed host and routes document display requests and WM_COMMAND messages to it.
 * Until another host is installed, the headless one stores each request as a line of text, in call
 * order, with the title the document has at that moment.
 */
#include "platform/wistram/CDocumentHost.h"

#include "platform/mfc/WindowMessages.h"
#include "platform/wistram/CTypedDocument.h"

namespace {

// Installed and read on the user-interface thread only.
std::shared_ptr<CDocumentHost>& Installed() {
    static std::shared_ptr<CDocumentHost> host = std::make_shared<CHeadlessDocumentHost>();
    return host;
}

std::string TitleOf(const CTypedDocument& document) {
    return (document.GetPathName().IsEmpty() ? document.GetDefaultFileName() : document.GetPathName()).str();
}

} // namespace

CDocumentHost& CDocumentHost::Get() {
    return *Installed();
}

std::shared_ptr<CDocumentHost> CDocumentHost::Install(std::shared_ptr<CDocumentHost> host) {
    std::shared_ptr<CDocumentHost> previous = Installed();
    // A null host becomes a fresh headless one with an empty request list, so Get can dereference
    // the pointer unchecked.
    Installed() = host ? std::move(host) : std::make_shared<CHeadlessDocumentHost>();
    return previous;
}

void CHeadlessDocumentHost::Display(CTypedDocument& document) {
    m_requests.push_back("display " + TitleOf(document));
}

void CHeadlessDocumentHost::PostCommand(UINT command, LPARAM) {
    m_requests.push_back("post " + std::to_string(command));
}

void CHeadlessDocumentHost::SendCommand(CTypedDocument& document, UINT command) {
    m_requests.push_back("send " + std::to_string(command) + " " + TitleOf(document));
}

bool PostMessageA(UINT message, WPARAM wParam, LPARAM lParam) {
    // True means only that the message was passed to the host, not that the command was carried
    // out.
    if (message != WM_COMMAND) return false;
    CDocumentHost::Get().PostCommand(static_cast<UINT>(wParam), lParam);
    return true;
}

void CTypedDocument::Display() {
    CDocumentHost::Get().Display(*this);
}
