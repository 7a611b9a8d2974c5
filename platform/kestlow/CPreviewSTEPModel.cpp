/*
 * Keeps one callback for the whole program and drives a 3D view through it. ShowModel and
 * ShowFootprint close the old view and take a new one from the callback's return value; the other
 * requests go through Call, which passes that view along with a kind number and a text.
 */
#include "platform/kestlow/CPreviewSTEPModel.h"

#include "platform/mfc/CWnd.h"

namespace {

CPreviewSTEPModel::Callback& InstalledCallback() {
    static CPreviewSTEPModel::Callback callback = nullptr;
    return callback;
}

} // namespace

void CPreviewSTEPModel::SetPreviewCallback(Callback callback) {
    InstalledCallback() = callback;
}

CPreviewSTEPModel::Callback CPreviewSTEPModel::GetPreviewCallback() {
    return InstalledCallback();
}

CPreviewSTEPModel::~CPreviewSTEPModel() {
    CloseView();
}

void CPreviewSTEPModel::CloseView() {
    // The pane owns the view it was given; the view closes its document.
    if (CWnd* view = m_view) {
        // Cleared first, so that a call coming back into the pane while the window is being
        // destroyed finds no view to use or delete twice.
        m_view = nullptr;
        view->DestroyWindow();
        delete view;
    }
}

bool CPreviewSTEPModel::ShowModel(const CString& path) {
    Callback callback = InstalledCallback();
    if (!callback) return false;
    CloseView();
    m_view = reinterpret_cast<CWnd*>(callback(kModelView, m_window, kViewId, 0));
    return m_view && SetModelPath(path);
}

bool CPreviewSTEPModel::ShowFootprint(void* footprintDesign) {
    Callback callback = InstalledCallback();
    if (!callback) return false;
    CloseView();
    m_view = reinterpret_cast<CWnd*>(callback(kFootprintView, m_window, kViewId, reinterpret_cast<long>(footprintDesign)));
    return m_view != nullptr;
}

// True means that the callback was called; what it returned is dropped. For Rebuild and
// EditColours the text is a temporary that ends with the call.
bool CPreviewSTEPModel::Call(int kind, const CString& text) {
    Callback callback = InstalledCallback();
    if (!callback || !m_view) return false;
    callback(kind, m_view, reinterpret_cast<long>(text.GetString()), 0);
    return true;
}

bool CPreviewSTEPModel::SetModelPath(const CString& path) {
    return Call(kModelPath, path);
}

bool CPreviewSTEPModel::SetOffsets(const CString& text) {
    return Call(kOffsets, text);
}

bool CPreviewSTEPModel::Rebuild() {
    return Call(kRebuild, CString());
}

bool CPreviewSTEPModel::EditColours() {
    return Call(kColours, CString());
}
