#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"

// The host's default ways of showing dates and times.
class CTimeFormatter {
public:
    static CString FormatDateTime(const CTime& time); // "2024-03-05 14:07:09"
    static CString FormatDate(const CTime& time);     // "2024-03-05"
    static CString FormatTime(const CTime& time);     // "14:07:09"
    // A duration in whole minutes as "H:MM".
    static CString FormatDuration(long minutes);
};
