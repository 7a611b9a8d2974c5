#pragma once

#include "platform/mfc/CString.h"

class CWnd;

// The 3D pane of the host's library windows: it shows one STEP model file,
// or a library footprint with its model, through the callback that the 3D
// exchange plug-in installs. The callback makes the pane's view (kinds 0 and
// 1, with the pane's window as parent) and then works on that view:
//   0 a view of one model file (data: the child window id)
//   1 a view of the footprint design given as the last argument (data: id)
//   2 the model path changed (data: const char* path)
//   6 the STEP offsets text changed (data: const char* text)
//   7 rebuild
//   8 the preview colours dialog
// The pane owns the view it was given and destroys it when it goes away or
// opens another; the view closes what it opened.
// User-interface thread only.
class CPreviewSTEPModel {
public:
    using Callback = long (*)(int kind, CWnd* window, long data, long design);
    enum Kind { kModelView = 0, kFootprintView = 1, kModelPath = 2, kOffsets = 6, kRebuild = 7, kColours = 8 };
    static constexpr int kViewId = 0xE900;

    static void SetPreviewCallback(Callback callback);
    static Callback GetPreviewCallback();

    explicit CPreviewSTEPModel(CWnd* window) : m_window(window) {}
    ~CPreviewSTEPModel();
    CPreviewSTEPModel(const CPreviewSTEPModel&) = delete;
    CPreviewSTEPModel& operator=(const CPreviewSTEPModel&) = delete;

    // Opens the view of one model file and shows the file; false when no
    // callback is installed or no view was made.
    bool ShowModel(const CString& path);
    // Opens the view of a footprint design (passed through as a number).
    bool ShowFootprint(void* footprintDesign);
    // The other kinds, on the pane's view; false without one.
    bool SetModelPath(const CString& path);
    bool SetOffsets(const CString& text);
    bool Rebuild();
    bool EditColours();

    CWnd* GetView() const { return m_view; }
    // Destroys the pane's view (its document goes with it).
    void CloseView();

private:
    bool Call(int kind, const CString& text);

    CWnd* m_window;
    CWnd* m_view = nullptr;
};
