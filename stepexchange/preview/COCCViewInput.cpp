/*
 * Translates mouse messages into view actions, with the mode, the drag's start and the last
 * position as state between them. Button down records the start, moves act on the distance from
 * the last position, and button up ends the drag. Computed mode is switched off while the view
 * turns and set again on release.
 */
#include "stepexchange/preview/COCCViewInput.h"

#include "platform/mfc/ViewMessages.h"

#include <cstdlib>

namespace {

// One notch of a mouse wheel.
constexpr int kWheelDelta = 120;

} // namespace

void COCCViewInput::StartRotation(int x, int y) {
    if (m_computedMode) m_actions.SetComputedMode(false);
    m_actions.StartRotation(x, y);
}

void COCCViewInput::LButtonDown(UINT flags, int x, int y) {
    m_startX = m_currentX = x;
    m_startY = m_currentY = y;
    // With Ctrl the positions above are still needed: the zoom in MouseMove measures from them.
    if (flags & MK_CONTROL) return;
    if (m_mode == kRotationMode) StartRotation(x, y);
}

void COCCViewInput::LButtonUp(UINT flags, int x, int y) {
    if (flags & MK_CONTROL) return;
    if (m_mode == kRotationMode) {
        if (m_computedMode) m_actions.SetWaitCursor(true);
        m_actions.SetComputedMode(m_computedMode);
        if (m_computedMode) m_actions.SetWaitCursor(false);
    } else if (m_mode == kWindowZoomMode) {
        m_currentX = x;
        m_currentY = y;
        // Removes the last rectangle before the view changes beneath it.
        m_actions.DrawRubberBand(m_startX, m_startY, m_currentX, m_currentY, false, 4);
        // A rectangle of a pixel or less in both directions is a click.
        if (std::abs(m_currentX - m_startX) > 1 || std::abs(m_currentY - m_startY) > 1)
            m_actions.WindowFitAll(m_startX, m_startY, m_currentX, m_currentY);
        // Window zoom lasts for one drag; a mere click ends it too.
        m_mode = kRotationMode;
    }
}

void COCCViewInput::RButtonDown(UINT flags, int x, int y) {
    if (flags & MK_CONTROL) {
        m_startX = m_currentX = x;
        m_startY = m_currentY = y;
        StartRotation(x, y);
    } else {
        m_actions.ContextMenu(x, y);
    }
}

void COCCViewInput::RButtonUp(UINT, int, int) {
    m_actions.SetWaitCursor(true);
    m_actions.SetComputedMode(m_computedMode);
    m_actions.SetWaitCursor(false);
}

void COCCViewInput::MouseMove(UINT flags, int x, int y) {
    if (flags & MK_LBUTTON) {
        if (flags & MK_CONTROL) {
            m_actions.Zoom(m_currentX, m_currentY, x, y);
            m_currentX = x;
            m_currentY = y;
        } else if (m_mode == kRotationMode) {
            m_actions.Rotation(x, y);
            m_actions.Redraw();
        } else if (m_mode == kWindowZoomMode) {
            // The old rectangle is erased at its old corner, so this must come before the current
            // position moves.
            m_actions.DrawRubberBand(m_startX, m_startY, m_currentX, m_currentY, false, 3);
            m_currentX = x;
            m_currentY = y;
            m_actions.DrawRubberBand(m_startX, m_startY, m_currentX, m_currentY, true, 3);
        }
    } else if (flags & MK_RBUTTON) {
        if (flags & MK_CONTROL) m_actions.Rotation(x, y);
    } else if (flags & MK_MBUTTON) {
        // Window y grows downwards, hence the swapped order: a move from y 100 to 90 pans by +10.
        m_actions.Pan(x - m_currentX, m_currentY - y);
        m_currentX = x;
        m_currentY = y;
    } else {
        // Middle-button presses have no handler here, so a pan starts from the position kept by
        // the last bare move.
        m_currentX = x;
        m_currentY = y;
        m_actions.Hover(x, y, (flags & MK_SHIFT) != 0);
    }
}

bool COCCViewInput::MouseWheel(short delta, bool reversed) {
    // The division drops part notches: 60 gives 0 and no zoom, while -240 gives -2 and a single
    // zoom-out.
    int steps = delta / kWheelDelta;
    if (reversed) steps = -steps;
    // One zoom step per message, however many notches it counts.
    if (steps > 0) m_actions.SendCommand(kZoomIn);
    else if (steps < 0) m_actions.SendCommand(kZoomOut);
    if (!m_actions.HasFocus()) m_actions.TakeFocus();
    return true;
}
