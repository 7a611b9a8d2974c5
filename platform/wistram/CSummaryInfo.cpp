/*
 * Turns the stored times of a document into text through CTimeFormatter, with a time of 0 standing
 * for unknown.
 */
#include "platform/wistram/CSummaryInfo.h"

#include "platform/wistram/CTimeFormatter.h"

CString CSummaryInfo::GetCreateDate() const {
    return m_created.GetTime() == 0 ? CString() : CTimeFormatter::FormatDateTime(m_created);
}

CString CSummaryInfo::GetLastSaveDate(bool withDate, bool withTime) const {
    if (m_saved.GetTime() == 0) return CString();
    if (withDate && withTime) return CTimeFormatter::FormatDateTime(m_saved);
    // With both flags false the date is still returned.
    return withTime ? CTimeFormatter::FormatTime(m_saved) : CTimeFormatter::FormatDate(m_saved);
}

CString CSummaryInfo::GetEditTime() const {
    return CTimeFormatter::FormatDuration(m_editMinutes);
}
