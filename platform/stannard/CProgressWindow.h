#pragma once

#include "platform/mfc/CString.h"

// What a progress job shows of itself: a title, one or two bars each with a
// message line, and a button that asks the job to stop. The job keeps its
// own state (CProgressDialog); a window only mirrors it. Windows are made
// and used on the user-interface thread only.
class CProgressWindow {
public:
    virtual ~CProgressWindow() = default;

    // Shown once the job has run for delay milliseconds (at once for 0).
    virtual void Show(int delay) = 0;
    virtual void Hide() = 0;
    virtual void SetTitle(const CString& title) = 0;
    // bar is 0 for the first bar, 1 for the second.
    virtual void SetRange(int bar, int lower, int upper) = 0;
    virtual void SetPos(int bar, int position) = 0;
    virtual void SetMessage(int bar, const CString& text) = 0;
    // Handles the window's pending input; true once the user asked to stop.
    virtual bool PollCancel() = 0;
};
