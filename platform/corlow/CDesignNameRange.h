#pragma once

#include "platform/wistram/CNameRange.h"

class CDesign;

// A name range over the names of one kind of item of a design.
class CDesignNameRange : public CNameRange {
public:
    explicit CDesignNameRange(CDesign* design) : m_design(design) {}
    CDesign* GetDesign() const { return m_design; }

    // True when the name, as given for one item, stands for several names
    // ("R1-R4", "R1,R3").
    static bool IsRange(const CDesign* design, const CString& name) { return CNameRange::IsRangeText(name); }

private:
    CDesign* m_design;
};

// A range of component names.
class CComponentNameRange : public CDesignNameRange {
public:
    explicit CComponentNameRange(CDesign* design) : CDesignNameRange(design) {}
};
