#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

class CFrameWnd;
class CView;
class CWnd;

// A kind of document with its frame and view classes, by resource id.
class CDocTemplate : public CObject {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    CDocTemplate() = default;
    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass)
        : m_resourceId(resourceId), m_documentClass(documentClass), m_frameClass(frameClass), m_viewClass(viewClass) {}
    UINT GetResourceId() const { return m_resourceId; }
    const CRuntimeClass* GetFrameClass() const { return m_frameClass; }
    const CRuntimeClass* GetViewClass() const { return m_viewClass; }

protected:
    UINT m_resourceId = 0;
    const CRuntimeClass* m_documentClass = nullptr;
    const CRuntimeClass* m_frameClass = nullptr;
    const CRuntimeClass* m_viewClass = nullptr;
};

// What shows the frames: the widgets program installs one over its MDI
// area; without one frames are headless objects.
class CFrameHost {
public:
    virtual ~CFrameHost() = default;
    // A new frame with its view, shown when visible.
    virtual void AddFrame(CFrameWnd& frame, bool visible) = 0;
    virtual void ActivateFrame(CFrameWnd& frame) = 0;
    // The frame is going away.
    virtual void RemoveFrame(CFrameWnd& frame) = 0;
    // A child view made inside another window (a library pane).
    virtual void AddChildView(CView& view, CWnd& parent) = 0;
};

// The application: its document templates, its main window and the frame
// that is active. One for the process, made on first use and kept to the
// end. User-interface thread only.
class CWinApp {
public:
    // The application takes the template over.
    void AddDocTemplate(CDocTemplate* docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& DocTemplates() const { return m_templates; }
    CDocTemplate* FindDocTemplate(UINT resourceId) const;

    CWnd* GetMainWnd() const { return m_pMainWnd; }
    CWnd* m_pMainWnd = nullptr;

    CFrameWnd* GetActiveFrame() const { return m_activeFrame; }
    void ActivateFrame(CFrameWnd* frame);
    // A frame made by a template, shown through the frame host.
    void AddFrame(CFrameWnd& frame, bool visible);
    void ForgetFrame(CFrameWnd* frame);
    void AddChildView(CView& view, CWnd& parent);

    // Returns the previous host; null: headless.
    CFrameHost* SetFrameHost(CFrameHost* host);
    CFrameHost* GetFrameHost() const { return m_host; }

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::vector<CFrameWnd*> m_frames;
    CFrameWnd* m_activeFrame = nullptr;
    CFrameHost* m_host = nullptr;
};

CWinApp* AfxGetApp();
