#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/stannard/CProgressWindow.h"

#include <functional>
#include <memory>

// One bar of a progress job.
struct ProgressBar {
    int lower = 0;
    int upper = 100;
    int position = 0;
    int step = 1;
    CString message;
};

// A progress job: an object whose OnProcess does the work while a modal
// window shows its title, bars and messages and offers to stop it. Without
// an installed window factory (headless hosts, tests) the same calls only
// change the job's state and show nothing.
//
// Threads: a job, its window and the factory are used on the user-interface
// thread only; OnProcess runs on the thread that calls DoModal.
class CProgressDialog : public CWnd {
    DECLARE_DYNAMIC(CProgressDialog)
public:
    // bars: 1 or 2 (anything else counts as 1).
    explicit CProgressDialog(CWnd* parent = nullptr, int bars = 1);
    ~CProgressDialog() override;
    CProgressDialog(const CProgressDialog&) = delete;
    CProgressDialog& operator=(const CProgressDialog&) = delete;

    // Shows the window (after delay milliseconds), runs OnProcess once and
    // closes the window. IDCANCEL when the job was stopped (a CUserException
    // out of OnProcess, or the user's stop), else the result given to
    // EndDialog, else IDOK.
    int DoModal(int delay = 100);

    // The job's work.
    virtual void OnProcess() {}
    // Asked when the user presses stop; true lets the job stop.
    virtual bool OnAbortMessage() { return true; }
    // Marks the job as stopped.
    virtual void OnAbort();
    // The result DoModal returns when OnProcess ends normally.
    virtual void EndDialog(int result);

    void SetWindowText(UINT stringId);
    void SetWindowText(const CString& title);

    // First bar: range, position, step and message.
    void SetRange(int upper, int lower = 0, int position = 0, int step = 1);
    void SetPos(int position);
    void StepIt();
    void SetMessage(UINT stringId);
    void SetMessage(const CString& text);

    // Second bar (ignored by a one-bar job).
    void SetRange2(int upper, int lower = 0);
    void StepIt2();
    void SetMessage2(UINT stringId);
    void SetMessage2(const CString& text);

    // The abort test: lets the window handle input and answers whether the
    // job was stopped.
    bool TestAbort();
    // Raises a CUserException when the job was stopped.
    void CheckAbort();
    bool IsAborted() const { return m_aborted; }

    const CString& GetWindowTitle() const { return m_title; }
    int GetBarCount() const { return m_barCount; }
    const ProgressBar& GetBar(int bar) const { return m_bars[bar == 1 ? 1 : 0]; }
    CWnd* GetParent() const { return m_parent; }
    // The window of the running job; null when none is shown.
    CProgressWindow* GetWindow() const { return m_window.get(); }

    // Makes the window of each job that DoModal runs; an empty factory
    // (the default) runs jobs without a window. Returns the previous one.
    using WindowFactory = std::function<std::unique_ptr<CProgressWindow>(CProgressDialog& job)>;
    static WindowFactory SetWindowFactory(WindowFactory factory);

private:
    void ShowBar(int bar);

    CWnd* m_parent;
    int m_barCount;
    ProgressBar m_bars[2];
    CString m_title;
    bool m_aborted = false;
    int m_endResult = 0;
    std::unique_ptr<CProgressWindow> m_window;
};
