#pragma once

#include "platform/mfc/CString.h"

#include <ctime>

// A point in time, whole seconds, shown in local time.
class CTime {
public:
    CTime() = default;
    explicit CTime(std::time_t time) : m_time(time) {}
    CTime(int year, int month, int day, int hour, int minute, int second);

    // The current time; tests and hosts may fix the clock.
    static CTime GetCurrentTime();
    using Clock = std::time_t (*)();
    // Installs a clock and returns the previous one; null restores the system clock.
    static Clock SetClock(Clock clock);

    std::time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    // strftime conversions in the C locale ("%A, %B %d, %Y  %H:%M").
    CString Format(const char* format) const;

    bool operator==(const CTime& other) const { return m_time == other.m_time; }

private:
    std::tm Local() const;

    std::time_t m_time = 0;
};
