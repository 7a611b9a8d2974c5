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

    // What a library item records of itself: who saved it last, the user's
    // comments, its creation date as seconds since 1970 and its version,
    // which stands for the save date of a library item.
    const CString& GetLastAuthor() const { return m_lastAuthor; }
    void SetLastAuthor(const CString& author) { m_lastAuthor = author; }
    const CString& GetComments() const { return m_comments; }
    void SetComments(const CString& comments) { m_comments = comments; }
    void SetCreateDateFromLong(long seconds) { m_created = CTime(static_cast<std::time_t>(seconds)); }
    void SetSaveDateFromVersion(int version) { m_saveVersion = version; }
    int GetSaveVersion() const { return m_saveVersion; }

private:
    CString m_lastAuthor;
    CString m_comments;
    int m_saveVersion = 0;

private:
    CString m_title;
    CString m_author;
    CTime m_created;
    CTime m_saved;
    long m_editMinutes = 0;
};
