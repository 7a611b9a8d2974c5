#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"

// The summary information that a document keeps about itself.
class CSummaryInfo {
public:
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title) { m_title = title; }
    const CString& GetAuthor() const { return m_author; }
    void SetAuthor(const CString& author) { m_author = author; }

    // Dates as the host shows them; empty while unknown.
    CString GetCreateDate() const;
    CString GetLastSaveDate(bool withDate, bool withTime) const;
    // The total editing time as "H:MM".
    CString GetEditTime() const;

    void SetCreateDate(const CTime& time) { m_created = time; }
    void SetLastSaveDate(const CTime& time) { m_saved = time; }
    void SetEditMinutes(long minutes) { m_editMinutes = minutes; }

private:
    CString m_title;
    CString m_author;
    CTime m_created;
    CTime m_saved;
    long m_editMinutes = 0;
};
