#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// The body of a part: what the part brings along whatever its footprint.
class CPartBody : public CDesignItem, public CAssocPartList {};

// A part of a design: the library part a component is made from, with the
// names of the footprints it may be placed with. Owned by its design
// (CDesign::NewPart).
class CPart : public CDesignItem {
public:
    explicit CPart(const CString& name) : m_name(name) {}

    const CString& GetName() const { return m_name; }

    void AddFootprintName(const CString& name) { m_footprintNames.push_back(name); }
    // In the order added; null after the last.
    const CString* FirstFootprintName(POSITION& pos) const;
    const CString* NextFootprintName(POSITION& pos) const;

    // Null until the part is given a body.
    CPartBody* GetBody() const { return m_body.get(); }
    CPartBody* AddBody();

private:
    CString m_name;
    std::vector<CString> m_footprintNames;
    std::unique_ptr<CPartBody> m_body;
};
