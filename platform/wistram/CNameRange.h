#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// A set of names written as one text: names and runs of names separated by
// commas, a run being two names of one stem with numbers, joined by '-':
// "R1-R4,R7" stands for R1, R2, R3, R4 and R7. The end of a run may leave out
// the stem ("R1-4"). A run must count upwards from a number to one not
// smaller, and both ends must have the same stem (compared without regard to
// case); anything else is taken as a name as it stands. Blanks around the
// parts are ignored.
class CNameRange {
public:
    CNameRange() = default;
    virtual ~CNameRange() = default;

    // Replaces the names with those of the text.
    void SetString(const CString& text);
    // The names in text form, runs of three or more consecutive numbers of
    // one stem joined by '-', in the order the names were given.
    CString GetString() const;
    void Add(const CString& name);
    void RemoveAll() { m_names.clear(); }

    int Count() const { return static_cast<int>(m_names.size()); }
    const CString& GetName(int index) const { return m_names[static_cast<std::size_t>(index)]; }
    const std::vector<CString>& GetNames() const { return m_names; }

    // True when the text names more than one name or holds a run.
    static bool IsRangeText(const CString& text);
    // Splits a name into its stem and its trailing number; false when it
    // does not end in digits.
    static bool SplitName(const CString& name, CString& stem, long long& number, int& digits);

private:
    std::vector<CString> m_names;
};
