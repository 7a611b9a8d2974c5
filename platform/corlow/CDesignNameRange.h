#pragma once

#include "platform/wistram/CNameRange.h"

class CDesign;

// A name range of a design's items (CNameRange has the text form).
class CDesignNameRange : public CNameRange {
public:
    explicit CDesignNameRange(const CDesign* design) : m_design(design) {}
    const CDesign* GetDesign() const { return m_design; }
    // Whether a name stands for more than one item ("R1-R4").
    static bool IsRange(const CString& name) { return CNameRange::IsRange(name); }
    static bool IsRange(const CDesign*, const CString& name) { return CNameRange::IsRange(name); }

private:
    const CDesign* m_design;
};

// The components a component's name stands for: a component named
// "R1-R4" is four resistors fitted alike.
class CComponentNameRange : public CDesignNameRange {
public:
    explicit CComponentNameRange(const CDesign* design) : CDesignNameRange(design) {}
    CComponentNameRange(const CDesign* design, const CString& name) : CDesignNameRange(design) { AddText(name); }
};

// Net names, as a star point lists the nets that meet at it.
class CNetNameRange : public CDesignNameRange {
public:
    explicit CNetNameRange(const CDesign* design) : CDesignNameRange(design) {}

    // Also reads a bus range "D[0-7]": the names D0 to D7 (counting down
    // when the first number is the larger), at most kMaxRangeCount; any
    // other text as CNameRange reads it.
    void SetString(const CString& text);
};
