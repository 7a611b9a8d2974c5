#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// A set of names written as one text, such as "R1-R4,R7".
//
// The text form: the names in order of their stem (the name without its
// trailing decimal number, compared without regard to case) and then of
// their number, a name without a number before those with one of the same
// stem; joined by ","; three or more names of one stem with consecutive
// numbers are written "first-last" (R1,R2,R3 -> "R1-R3"; R1,R2 stays
// "R1,R2"). A name is held once.
//
// Reading such a text (AddText, Parse): parts between commas, trimmed; a
// part "A-B" where A and B have the same stem and numbers a <= b stands for
// the b - a + 1 names in between (at most kMaxRangeCount; a longer range,
// or any other part, is one name as written).
class CNameRange {
public:
    static constexpr int kMaxRangeCount = 100000;

    virtual ~CNameRange() = default;

    // Adds one name as it stands (a comma or dash in it is part of it).
    void Add(const CString& name);
    // Adds every name a range text stands for.
    void AddText(const CString& text);
    int Count() const { return static_cast<int>(m_names.size()); }
    CString GetString() const;
    // Replaces the names with those a range text stands for.
    void SetString(const CString& text) {
        m_names.clear();
        AddText(text);
    }
    void RemoveAll() { m_names.clear(); }
    // The names in the order added.
    const std::vector<CString>& GetNames() const { return m_names; }

    // Splits a name into its stem and its trailing number; false when it
    // does not end in digits (or in more than 15).
    static bool SplitName(const CString& name, CString& stem, long long& number, int& digits);

    // The names a range text stands for, in the text's order.
    static std::vector<CString> Parse(const CString& text);
    // Whether the text stands for more than one name.
    static bool IsRange(const CString& text);

private:
    std::vector<CString> m_names;
};
