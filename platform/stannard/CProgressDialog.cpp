/*
 * Runs a job's work on the calling thread and copies its title, ranges, positions and messages to
 * an optional window. The job's fields are the master copy: the setters write them first and then
 * tell the window if there is one, so DoModal can bring a new window up to date from them.
 * Stepping a bar also polls the window for a stop, but that only sets m_aborted; the work goes on
 * until it returns or throws, as CheckAbort does.
 */
#include "platform/stannard/CProgressDialog.h"

#include "platform/mfc/CUserException.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CProgressDialog, CWnd)

namespace {

CProgressDialog::WindowFactory& Factory() {
    // Built on first use, so a factory can be installed even during static initialisation.
    static CProgressDialog::WindowFactory factory;
    return factory;
}

} // namespace

CProgressDialog::CProgressDialog(CWnd* parent, int bars) : m_parent(parent), m_barCount(bars == 2 ? 2 : 1) {}

CProgressDialog::~CProgressDialog() = default;

CProgressDialog::WindowFactory CProgressDialog::SetWindowFactory(WindowFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

int CProgressDialog::DoModal(int delay) {
    m_aborted = false;
    m_endResult = 0;
    if (Factory()) m_window = Factory()(*this);
    if (m_window) {
        m_window->SetTitle(m_title);
        for (int bar = 0; bar < m_barCount; ++bar) ShowBar(bar);
        m_window->Show(std::max(delay, 0));
    }
    // The window goes whatever way the work ends.
    struct CloseWindow {
        CProgressDialog& job;
        // Also covers exceptions that the handler below does not catch.
        ~CloseWindow() {
            if (job.m_window) job.m_window->Hide();
            job.m_window.reset();
        }
    } closeWindow{*this};
    try {
        OnProcess();
    } catch (CUserException* e) {
        // The exception arrives by pointer, so the handler has to release it.
        e->Delete();
        m_aborted = true;
    }
    // A stop outranks a result given to EndDialog; a result of 0 counts as none and yields IDOK.
    if (m_aborted) return IDCANCEL;
    return m_endResult != 0 ? m_endResult : IDOK;
}

void CProgressDialog::OnAbort() {
    m_aborted = true;
}

void CProgressDialog::EndDialog(int result) {
    m_endResult = result;
}

void CProgressDialog::SetWindowText(UINT stringId) {
    SetWindowText(LoadStringResource(stringId));
}

void CProgressDialog::SetWindowText(const CString& title) {
    m_title = title;
    if (m_window) m_window->SetTitle(title);
}

void CProgressDialog::SetRange(int upper, int lower, int position, int step) {
    // The whole bar is replaced, so its message is carried over. The values follow ProgressBar's
    // order, lower before upper, unlike the parameters.
    m_bars[0] = ProgressBar{lower, upper, position, step, m_bars[0].message};
    ShowBar(0);
}

void CProgressDialog::SetPos(int position) {
    m_bars[0].position = position;
    if (m_window) m_window->SetPos(0, position);
    // The answer is dropped: the stop stays in m_aborted and SetPos returns normally.
    TestAbort();
}

void CProgressDialog::StepIt() {
    SetPos(m_bars[0].position + m_bars[0].step);
}

void CProgressDialog::SetMessage(UINT stringId) {
    SetMessage(LoadStringResource(stringId));
}

void CProgressDialog::SetMessage(const CString& text) {
    m_bars[0].message = text;
    if (m_window) m_window->SetMessage(0, text);
}

void CProgressDialog::SetRange2(int upper, int lower) {
    if (m_barCount < 2) return;
    m_bars[1] = ProgressBar{lower, upper, lower, 1, m_bars[1].message};
    ShowBar(1);
}

void CProgressDialog::StepIt2() {
    if (m_barCount < 2) return;
    m_bars[1].position += m_bars[1].step;
    if (m_window) m_window->SetPos(1, m_bars[1].position);
    TestAbort();
}

void CProgressDialog::SetMessage2(UINT stringId) {
    SetMessage2(LoadStringResource(stringId));
}

void CProgressDialog::SetMessage2(const CString& text) {
    if (m_barCount < 2) return;
    m_bars[1].message = text;
    if (m_window) m_window->SetMessage(1, text);
}

bool CProgressDialog::TestAbort() {
    // The order matters: a stopped job no longer polls, and OnAbortMessage is asked only after
    // PollCancel reports a stop. A refusal leaves m_aborted false, so a later poll can ask again.
    if (!m_aborted && m_window && m_window->PollCancel() && OnAbortMessage()) OnAbort();
    return m_aborted;
}

void CProgressDialog::CheckAbort() {
    if (TestAbort()) CUserException::Throw();
}

void CProgressDialog::ShowBar(int bar) {
    if (!m_window) return;
    const ProgressBar& b = m_bars[bar];
    m_window->SetRange(bar, b.lower, b.upper);
    m_window->SetPos(bar, b.position);
    m_window->SetMessage(bar, b.message);
}
