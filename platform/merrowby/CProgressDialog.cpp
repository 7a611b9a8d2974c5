/*
 * Runs a job's OnProcess on the caller's stack and turns a thrown CUserException into kCancelled;
 * any other exception passes through DoModal to the caller.
 */
#include "platform/merrowby/CProgressDialog.h"

namespace merrowby {

int CProgressDialog::DoModal() {
    m_position = 0;
    try {
        OnProcess();
    } catch (const CUserException&) {
        return kCancelled;
    }
    return kDone;
}

void CProgressDialog::SetWindowText(UINT stringId) {
    m_title.LoadString(stringId);
}

void CProgressDialog::SetRange(int count, int, int, int step) {
    m_range = count;
    m_step = step;
    m_position = 0;
}

void CProgressDialog::SetMessage(UINT stringId) {
    m_message.LoadString(stringId);
}

} // namespace merrowby
