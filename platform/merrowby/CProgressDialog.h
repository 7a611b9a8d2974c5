#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

class CWnd;

namespace merrowby {

// The framework's progress job in its older form: made with its parent
// window only, run by DoModal without a delay. The job's work is OnProcess;
// the bars and messages show nothing while the job has no window, which is
// how the libraries run it headless.
class CProgressDialog {
public:
    // The answers of DoModal.
    enum : int { kDone = 1, kCancelled = 2 };

    explicit CProgressDialog(CWnd* parent = nullptr) : m_parent(parent) {}
    virtual ~CProgressDialog() = default;
    CProgressDialog(const CProgressDialog&) = delete;
    CProgressDialog& operator=(const CProgressDialog&) = delete;

    // Runs OnProcess once; kCancelled when the user stopped the job.
    int DoModal();

    void SetWindowText(UINT stringId);
    void SetRange(int count, int, int, int step);
    void SetPos(int position) { m_position = position; }
    void StepIt() { m_position += m_step; }
    void SetMessage(const CString& text) { m_message = text; }
    void SetMessage(UINT stringId);

    // What the window would show.
    const CString& GetTitle() const { return m_title; }
    const CString& GetMessage() const { return m_message; }
    int GetRange() const { return m_range; }
    int GetPos() const { return m_position; }

protected:
    virtual void OnProcess() = 0;

private:
    CWnd* m_parent;
    CString m_title;
    CString m_message;
    int m_range = 100;
    int m_position = 0;
    int m_step = 1;
};

// Raised inside OnProcess when the user cancels the job.
class CUserException {};

} // namespace merrowby
