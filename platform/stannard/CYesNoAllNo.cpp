/*
 * Passes the question to one process-wide answerer and lets through only the five known answers.
 */
#include "platform/stannard/CYesNoAllNo.h"

namespace {

CYesNoAllNo::Answerer& Installed() {
    static CYesNoAllNo::Answerer answerer;
    return answerer;
}

} // namespace

int CYesNoAllNo::DoModal() {
    const Answerer& answerer = Installed();
    if (!answerer) return IDNO;
    const int answer = answerer(m_text, m_caption);
    switch (answer) {
    case IDYES:
    case IDNO:
    case IDCANCEL:
    case IDYESTOALL:
    case IDNOTOALL: return answer;
    default: return IDCANCEL; // a closed dialog
    }
}

CYesNoAllNo::Answerer CYesNoAllNo::SetAnswerer(Answerer answerer) {
    Answerer previous = std::move(Installed());
    // A moved-from std::function has an unspecified state, so the slot is assigned anew, which
    // also lets an empty answerer clear it.
    Installed() = std::move(answerer);
    return previous;
}
