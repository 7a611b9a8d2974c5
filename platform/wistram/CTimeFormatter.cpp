/*
 * Turns times and minute counts into text of fixed numeric patterns.
 */
#include "platform/wistram/CTimeFormatter.h"

CString CTimeFormatter::FormatDateTime(const CTime& time) {
    return time.Format("%Y-%m-%d %H:%M:%S");
}

CString CTimeFormatter::FormatDate(const CTime& time) {
    return time.Format("%Y-%m-%d");
}

CString CTimeFormatter::FormatTime(const CTime& time) {
    return time.Format("%H:%M:%S");
}

CString CTimeFormatter::FormatDuration(long minutes) {
    // A negative count shows as 0:00; 125 gives 2:05, 1500 gives 25:00.
    if (minutes < 0) minutes = 0;
    return CString::Formatted("%ld:%02ld", minutes / 60, minutes % 60);
}
