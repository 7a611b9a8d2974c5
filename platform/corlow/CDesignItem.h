#pragma once

#include "platform/corlow/CVariantFitting.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <vector>

// One attribute value of an item: the attribute's name, its fixed meaning
// (DesignAttributeIds.h; 0 for the user's own) and its text.
struct CAttribute {
    CString name;
    int id = 0;
    CString value;
    const CString& GetValue() const { return value; }
    void SetValue(const CString& text) { value = text; }
    // Whether the attribute is fitted in each variant.
    CVariantFitting fitting = {};
    bool IsFitted(const CVariant* variant) const { return fitting.IsFitted(variant); }
    void SetFitted(CVariant* variant, bool fitted) { fitting.SetFitted(variant, fitted); }
};

class CNet;
class CSymbolInstance;

// What every item of a design carries: its workspace values and a serial
// number, distinct for every item made in this process (copies get their
// own) and the same from run to run for the same sequence of items.
class CDesignItem {
public:
    CDesignItem();
    CDesignItem(const CDesignItem& other);
    CDesignItem& operator=(const CDesignItem& other);
    virtual ~CDesignItem();

    CWorkspace& Workspace() { return m_workspace; }
    const CWorkspace& Workspace() const { return m_workspace; }
    std::int64_t GetSerial() const { return m_serial; }

    // Attribute values; a name (compared without regard to case) holds one
    // value, set again it is replaced.
    void SetAttribute(const CString& name, int id, const CString& value);
    // False, value untouched, when the item has no value of that name.
    bool GetAttributeValue(const CString& name, CString& value) const;
    // The first attribute with that fixed meaning; null when none.
    const CAttribute* FindAttribute(int id) const;
    CAttribute* FindAttribute(int id);
    // Adds a value of the attribute with that fixed meaning under the
    // attribute's own name (AttributeNames.h), replacing one it holds.
    CAttribute* AddAttribute(int id, const CString& value);
    // False when the item holds no value of that meaning.
    bool DeleteAttribute(int id);
    const std::vector<CAttribute>& GetAttributes() const { return m_attributes; }
    // The attributes in the order set; index from 0.
    int CountAttributes() const { return static_cast<int>(m_attributes.size()); }
    const CAttribute& GetAttribute(int index) const { return m_attributes[index]; }
    // The attribute of that name (compared without regard to case); null
    // when none.
    CAttribute* FindAttribute(const CString& name);
    const CAttribute* FindAttribute(const CString& name) const;
    CAttribute* FindAttribute(const char* name) { return FindAttribute(CString(name)); }
    const CAttribute* FindAttribute(const char* name) const { return FindAttribute(CString(name)); }

    // Fitting in the design's assembly variants.
    bool IsFitted(const CVariant* variant) const { return m_fitting.IsFitted(variant); }
    bool IsVariant(const CVariant* variant = nullptr) const { return m_fitting.IsVariant(variant); }
    void SetFitted(CVariant* variant, bool fitted) { m_fitting.SetFitted(variant, fitted); }
    CVariant* FirstVariant(POSITION& pos) const { return m_fitting.FirstVariant(pos); }
    CVariant* NextVariant(POSITION& pos) const { return m_fitting.NextVariant(pos); }

    // The symbol instance the item belongs to (itself for an instance), and
    // the net it is on; null for items that have none.
    virtual CSymbolInstance* GetSymbolInstance() const { return nullptr; }
    virtual CNet* GetNet() const { return nullptr; }

private:
    std::vector<CAttribute> m_attributes;
    CWorkspace m_workspace;
    std::int64_t m_serial;
    CVariantFitting m_fitting;

public:
    // The workspace slot in which the host keeps lock values of items
    // (bit 0x4000: a call-out that moves as a whole with its item); -1
    // while not allocated. DimensionItems.cpp.
    static int m_LockWorkspace;
};
