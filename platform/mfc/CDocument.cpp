#include "platform/mfc/CDocument.h"

#include "platform/mfc/CWnd.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CDocument, CObject)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

void CDocument::SetPathName(const CString& path, bool) {
    m_strPathName = path;
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    m_strTitle = path.Mid(slash + 1);
}

void CDocument::OnCloseDocument() {
    // The frames of the document's views close with it; a view without a
    // frame belongs to the window that holds it and only leaves.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        view->SetDocument(nullptr);
        RemoveView(view); // a view added without SetDocument
        if (frame) frame->CloseFrame();
    }
    if (m_bAutoDelete) delete this;
}

void CDocument::AddView(CView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

// Positions are the index of the next view plus one.
POSITION CDocument::GetFirstViewPosition() const {
    return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CView* CDocument::GetNextView(POSITION& position) const {
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > m_views.size()) {
        position = nullptr;
        return nullptr;
    }
    position = index < m_views.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_views[index - 1];
}
