#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CTypedDocument;

// What the libraries ask of the host's windows: show a document, and the
// host's own commands, posted to the host or sent to a document's view. A
// host with windows installs its own; without one the headless host below
// records what was asked, which tests and the command-line tool read.
//
// Threads: installed and used on the user-interface thread only.
class CDocumentHost {
public:
    virtual ~CDocumentHost() = default;
    virtual void Display(CTypedDocument& document) = 0;
    // A command for the host's main window, handled after the caller returns.
    virtual void PostCommand(UINT command, LPARAM value) = 0;
    // A command for the window of the document's first view, handled now.
    virtual void SendCommand(CTypedDocument& document, UINT command) = 0;

    // The installed host (the headless one when none was installed).
    static CDocumentHost& Get();
    // Installs a host and returns the previous one; null puts the headless
    // host back.
    static std::shared_ptr<CDocumentHost> Install(std::shared_ptr<CDocumentHost> host);
};

// Records each request as one line: "display <title>", "post <command>",
// "send <command> <title>", where a document's title is its path name, or
// its default file name while it has none.
class CHeadlessDocumentHost : public CDocumentHost {
public:
    void Display(CTypedDocument& document) override;
    void PostCommand(UINT command, LPARAM value) override;
    void SendCommand(CTypedDocument& document, UINT command) override;

    const std::vector<std::string>& Requests() const { return m_requests; }
    void Clear() { m_requests.clear(); }

private:
    std::vector<std::string> m_requests;
};

// The host's message calls as the libraries make them; only WM_COMMAND
// reaches the host (through CDocumentHost), other messages are dropped.
bool PostMessageA(UINT message, WPARAM wParam, LPARAM lParam);
