/*
 * Turns string-table numbers and inserts into message text, then shows it or holds it back. One
 * last error and a list of warnings are held in static members shared by the whole process.
 * ReportLastError shows and forgets the error, while warnings pile up until they are reported in
 * one box or cleared.
 */
#include "platform/wistram/CAppError.h"

#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

UINT CAppError::m_LastError = 0;
CString CAppError::m_LastErrorText;
std::vector<CString> CAppError::m_Warnings;

namespace {

// Steps over "%%" as a pair, so that "100%%1" is not mistaken for a pattern with an insert at %1.
bool HasNumberedInserts(std::string_view pattern) {
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        if (pattern[i + 1] >= '1' && pattern[i + 1] <= '9') return true;
    }
    return false;
}

} // namespace

// The whole pattern uses one style. With inserts "a" and "b", "%2 in %1" gives "b in a" and "%s in
// %s" gives "a in b". As soon as one numbered insert occurs, a %s stays in the text as it is.
CString CAppError::FormatInserts(const CString& pattern, const std::vector<CString>& inserts) {
    std::string_view text = pattern;
    bool numbered = HasNumberedInserts(text);
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        // A lone percent sign at the very end is kept, as no character follows to decide its
        // meaning.
        if (ch != '%' || i + 1 >= text.size()) {
            result += ch;
            continue;
        }
        char conversion = text[i + 1];
        if (conversion == '%') {
            result += '%';
            ++i;
        } else if (numbered && conversion >= '1' && conversion <= '9') {
            auto n = static_cast<std::size_t>(conversion - '1');
            // A placeholder without a matching insert is dropped from the text.
            if (n < inserts.size()) result += inserts[n].str();
            ++i;
        } else if (!numbered && (conversion == 's' || conversion == 'd')) {
            if (next < inserts.size()) result += inserts[next].str();
            ++next;
            ++i;
        } else {
            result += ch;
        }
    }
    return CString(std::move(result));
}

CString CAppError::FormatError(UINT id, std::initializer_list<CString> inserts) {
    CString pattern;
    // An id without a string still gives a message: id 12 reads "Error 12.", and the inserts are
    // left out as it has no placeholders.
    if (!pattern.LoadString(id)) pattern.Format("Error %u.", id);
    return FormatInserts(pattern, std::vector<CString>(inserts));
}

void CAppError::ShowError(const CString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

void CAppError::KeepLastError(UINT id, const CString& text) {
    m_LastError = id;
    m_LastErrorText = text;
}

void CAppError::ReportLastError() {
    CString text = m_LastError != 0 ? m_LastErrorText : CString("The operation failed for an unknown reason.");
    // The text was copied first because this empties it. Clearing before the box opens keeps an
    // error that is set while the box is up.
    ClearLastError();
    ShowError(text);
}

void CAppError::ClearLastError() {
    m_LastError = 0;
    m_LastErrorText.Empty();
}

CString CAppError::GetLastErrorText() {
    return m_LastErrorText;
}

void CAppError::AddWarning(const CString& text) {
    m_Warnings.push_back(text);
}

void CAppError::ClearWarnings(bool report) {
    // Passes false because the list is cleared on the next line in either case.
    if (report && !m_Warnings.empty()) ReportWarnings(false, 0, nullptr, nullptr, nullptr);
    m_Warnings.clear();
}

int CAppError::GetWarningCount() {
    return static_cast<int>(m_Warnings.size());
}

CString CAppError::GetWarning(int index) {
    return index >= 0 && index < GetWarningCount() ? m_Warnings[static_cast<std::size_t>(index)] : CString();
}

void CAppError::ReportWarnings(bool clear, int, const char*, const char*, const char*) {
    if (m_Warnings.empty()) return;
    CString text;
    for (const CString& warning : m_Warnings) {
        if (!text.IsEmpty()) text += "\n";
        text += warning;
    }
    // The text is already gathered, so the list can be emptied before the box opens.
    if (clear) m_Warnings.clear();
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}
