#pragma once

#include "platform/mfc/CString.h"

// A wildcard pattern ('*' any run of characters, '?' any one character)
// matched against whole texts without regard to case.
class CWildcard {
public:
    explicit CWildcard(const CString& pattern) : m_pattern(pattern) {}
    bool Match(const CString& text) const;
    // True when the pattern holds a wildcard character.
    bool HasWildcards() const { return m_pattern.FindOneOf("*?") >= 0; }
    const CString& GetPattern() const { return m_pattern; }

    // A pattern set later (the filters of the library controls).
    CWildcard() = default;
    void SetPattern(const CString& pattern) { m_pattern = pattern; }
    // An empty pattern is no filter: callers that hold one test this first
    // and then pass every text.
    bool IsValidWildcard() const { return !m_pattern.IsEmpty(); }

private:
    CString m_pattern;
};
