#pragma once

#include "stepexchange/preview/COCCViewInput.h"
#include "platform/mfc/CWnd.h"

#include <V3d_View.hxx>

#include <functional>

class OCC_3dBaseDoc;

// A view of a 3D document: one V3d_View on the widget's native window,
// turned, panned and zoomed with the mouse (COCCViewInput), with the zoom,
// fit and colour commands. A view without a viewer or without a native
// window keeps its state and draws nothing.
//
// User-interface thread only.
class OCC_3dView : public CView, protected IOCCViewActions {
    DECLARE_DYNAMIC(OCC_3dView)
public:
    enum Command : UINT {
        kZoomIn = 20029,
        kZoomInTool = 20006,
        kZoomOut = 20030,
        kZoomOutTool = 20007,
        kWindowZoom = 20008,
        kFitAll = 20009,
        kPrint = 57607,
        kPreviewColours = 19750,
    };

    OCC_3dView();
    ~OCC_3dView() override;

    OCC_3dBaseDoc* GetBaseDocument() const;
    const Handle(V3d_View)& GetV3dView() const { return m_view; }
    int GetMode() const { return m_input.GetMode(); }
    double GetScale() const { return m_scale; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int width, int height) override;
    void OnMouseMove(UINT flags, int x, int y) override { m_input.MouseMove(flags, x, y); }
    void OnLButtonDown(UINT flags, int x, int y) override { m_input.LButtonDown(flags, x, y); }
    void OnLButtonUp(UINT flags, int x, int y) override { m_input.LButtonUp(flags, x, y); }
    void OnRButtonDown(UINT flags, int x, int y) override { m_input.RButtonDown(flags, x, y); }
    void OnRButtonUp(UINT flags, int x, int y) override { m_input.RButtonUp(flags, x, y); }
    bool OnMouseWheel(UINT flags, short delta, int x, int y) override;
    bool OnCommandId(UINT id) override;
    // The check mark and the enabled state of a command; false for an id
    // the view does not handle.
    bool GetCommandState(UINT id, bool& checked, bool& enabled) const;

    virtual void DrawRubberBand(int x1, int y1, int x2, int y2, bool draw, int penKind) override;
    // Builds the model anew on the next draw (the preview's).
    virtual void ResetModel() {}

    // Shows or hides the rectangle of a window zoom over the view; the
    // widgets program installs one (the rubber band of its view widget).
    using RubberBandPainter = std::function<void(CView& view, bool shown, int left, int top, int right, int bottom)>;
    static void SetRubberBandPainter(RubberBandPainter painter);
    // Prints an image of the view; the widgets program installs one.
    using ImagePrinter = std::function<bool(CView& view, int width, int height, const unsigned char* rgb)>;
    static void SetImagePrinter(ImagePrinter printer);

    // The background colour from a freshly loaded colour set.
    void ApplyBackground();

protected:
    // IOCCViewActions on the V3d_View.
    void StartRotation(int x, int y) override;
    void Rotation(int x, int y) override;
    void Zoom(int x1, int y1, int x2, int y2) override;
    void Pan(int dx, int dy) override;
    void WindowFitAll(int x1, int y1, int x2, int y2) override;
    void Redraw() override;
    void SetComputedMode(bool computed) override;
    void Hover(int x, int y, bool shift) override;
    void ContextMenu(int x, int y) override;
    void SendCommand(UINT id) override { SendMessage(WM_COMMAND, id); }
    bool HasFocus() const override { return CView::HasFocus(); }
    void TakeFocus() override { SetFocus(); }
    void SetWaitCursor(bool wait) override;

    void FitAll();
    // The colours dialog; true after OK.
    bool EditColours();
    void Print();

    Handle(V3d_View) m_view;
    COCCViewInput m_input;
    double m_scale = 1.0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};
