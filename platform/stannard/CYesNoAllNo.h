#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/MessageBox.h"

#include <functional>

// The confirmation asked before each of a run of items: Yes, No, Cancel,
// Yes to All and No to All. DoModal hands the text and caption to the
// installed answerer: a Qt dialog in a host with windows
// (widgets/QtYesNoAllNo.h), a scripted one in tests and the command-line
// tool. Without an answerer the answer is No, so that nothing is replaced
// unasked.
//
// Threads: used and installed on the user-interface thread only.
class CYesNoAllNo {
public:
    enum : int { IDYESTOALL = 10711, IDNOTOALL = 10712 };

    CYesNoAllNo(const CString& text, const CString& caption, CWnd* parent = nullptr)
        : m_text(text), m_caption(caption), m_parent(parent) {}

    // IDYES, IDNO, IDCANCEL, IDYESTOALL or IDNOTOALL.
    int DoModal();

    const CString& GetText() const { return m_text; }
    const CString& GetCaption() const { return m_caption; }

    using Answerer = std::function<int(const CString& text, const CString& caption)>;
    // Returns the previous answerer; an empty one removes it.
    static Answerer SetAnswerer(Answerer answerer);

private:
    CString m_text;
    CString m_caption;
    CWnd* m_parent;
};
