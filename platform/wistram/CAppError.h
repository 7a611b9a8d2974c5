#pragma once

#include "platform/mfc/CString.h"

#include <initializer_list>
#include <vector>

// Error reporting of the host suite by string-table number. A message takes
// its inserts at %1 .. %9; older messages that still use printf's %s take the
// inserts in order there instead.
class CAppError {
public:
    // The message of an id with its inserts.
    template <typename... Inserts>
    static CString GetErrorString(UINT id, const Inserts&... inserts) {
        return FormatError(id, {CString(inserts)...});
    }

    // Shows the message to the user at once.
    template <typename... Inserts>
    static void ReportError(UINT id, const Inserts&... inserts) {
        ShowError(FormatError(id, {CString(inserts)...}));
    }

    // Leaves the message as the last error for a caller to report.
    template <typename... Inserts>
    static void SetLastError(UINT id, const Inserts&... inserts) {
        KeepLastError(id, FormatError(id, {CString(inserts)...}));
    }

    // Shows the last error (a general message when none is set) and clears it.
    static void ReportLastError();
    static void ClearLastError();
    static CString GetLastErrorText();

    static CString FormatError(UINT id, std::initializer_list<CString> inserts);
    static CString FormatInserts(const CString& pattern, const std::vector<CString>& inserts);
    static void ShowError(const CString& text);
    static void KeepLastError(UINT id, const CString& text);

    // The id of the last error, 0 when there is none.
    static UINT m_LastError;

    // Warnings gathered while an operation runs (loading items from
    // libraries), shown together once it has succeeded.
    template <typename... Inserts>
    static void Warning(UINT id, const Inserts&... inserts) {
        AddWarning(FormatError(id, {CString(inserts)...}));
    }
    static void AddWarning(const CString& text);
    // Forgets the gathered warnings, showing them first when report is true.
    static void ClearWarnings(bool report);
    static int GetWarningCount();
    static CString GetWarning(int index);
    // Shows the gathered warnings in one message, one per line; clear forgets
    // them afterwards. The remaining arguments are the host's title and help
    // texts, which this stand-in does not show.
    static void ReportWarnings(bool clear, int helpId, const char* title, const char* prefix, const char* suffix);

private:
    static CString m_LastErrorText;
    static std::vector<CString> m_Warnings;
};
