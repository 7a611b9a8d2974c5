#pragma once

#include "platform/mfc/WinTypes.h"

// What the mouse rules of the 3D view do to a view. The 3D view answers
// with its V3d_View; tests record the calls.
class IOCCViewActions {
public:
    virtual ~IOCCViewActions() = default;
    virtual void StartRotation(int x, int y) = 0;
    virtual void Rotation(int x, int y) = 0;
    // Zooms by the drag from (x1, y1) to (x2, y2).
    virtual void Zoom(int x1, int y1, int x2, int y2) = 0;
    virtual void Pan(int dx, int dy) = 0;
    virtual void WindowFitAll(int x1, int y1, int x2, int y2) = 0;
    virtual void Redraw() = 0;
    virtual void SetComputedMode(bool computed) = 0;
    // penKind 3: a dashed pen; 4: the default pen that removes it.
    virtual void DrawRubberBand(int x1, int y1, int x2, int y2, bool draw, int penKind) = 0;
    // Highlights what is under the cursor.
    virtual void Hover(int x, int y, bool shift) = 0;
    virtual void ContextMenu(int x, int y) = 0;
    virtual void SendCommand(UINT id) = 0;
    virtual bool HasFocus() const = 0;
    virtual void TakeFocus() = 0;
    virtual void SetWaitCursor(bool wait) = 0;
};

// The mouse rules of the 3D view: the left button turns the view (or, in
// window-zoom mode, draws the rectangle to zoom to), Ctrl with the left
// button zooms, Ctrl with the right button turns, the middle button pans,
// the wheel zooms one step per message, and the bare mouse highlights.
// Positions are window pixels; flags are the MK_ keys of the message.
class COCCViewInput {
public:
    static constexpr int kRotationMode = 5;
    static constexpr int kWindowZoomMode = 2;
    static constexpr UINT kZoomIn = 20029;
    static constexpr UINT kZoomOut = 20030;

    explicit COCCViewInput(IOCCViewActions& actions) : m_actions(actions) {}

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    void StartWindowZoom() { m_mode = kWindowZoomMode; }

    void LButtonDown(UINT flags, int x, int y);
    void LButtonUp(UINT flags, int x, int y);
    void RButtonDown(UINT flags, int x, int y);
    void RButtonUp(UINT flags, int x, int y);
    void MouseMove(UINT flags, int x, int y);
    // Always handled (true).
    bool MouseWheel(short delta, bool reversed);

private:
    void StartRotation(int x, int y);

    IOCCViewActions& m_actions;
    int m_mode = kRotationMode;
    int m_startX = 0, m_startY = 0;
    int m_currentX = 0, m_currentY = 0;
    bool m_computedMode = false;
};
