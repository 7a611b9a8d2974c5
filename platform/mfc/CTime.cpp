/*
 * Converts between seconds and local calendar fields, and reads the current time from a
 * replaceable clock. The getters and Format break m_time down anew through Local on each call. The
 * clock is one atomic pointer shared by the process.
 */
#include "platform/mfc/CTime.h"

#include <atomic>

namespace {

std::time_t SystemClock() {
    return std::time(nullptr);
}

// A function-local static is ready even for callers that run during static initialisation.
std::atomic<CTime::Clock>& ActiveClock() {
    static std::atomic<CTime::Clock> clock{&SystemClock};
    return clock;
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies.
    parts.tm_isdst = -1;
    m_time = std::mktime(&parts);
}

CTime CTime::GetCurrentTime() {
    return CTime(ActiveClock().load()());
}

CTime::Clock CTime::SetClock(Clock clock) {
    // Null is swapped for the system clock here, so GetCurrentTime can call the pointer unchecked.
    return ActiveClock().exchange(clock ? clock : &SystemClock);
}

std::tm CTime::Local() const {
    std::tm parts{};
    localtime_r(&m_time, &parts);
    return parts;
}

int CTime::GetYear() const { return Local().tm_year + 1900; }
int CTime::GetMonth() const { return Local().tm_mon + 1; }
int CTime::GetDay() const { return Local().tm_mday; }
int CTime::GetHour() const { return Local().tm_hour; }
int CTime::GetMinute() const { return Local().tm_min; }
int CTime::GetSecond() const { return Local().tm_sec; }

CString CTime::Format(const char* format) const {
    std::tm parts = Local();
    char buffer[256];
    // Returns 0 when the result does not fit the buffer, which gives an empty text.
    std::size_t n = std::strftime(buffer, sizeof buffer, format, &parts);
    return CString(buffer, static_cast<int>(n));
}
