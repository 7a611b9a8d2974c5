#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CDesign;
class CPart;
class CSymbol;
class CPartRep;

// A component of a design: its name (R1, U3), its attributes and the symbol
// instances it is drawn with, which it owns.
class CComponent : public CDesignItem {
public:
    CComponent(CDesign* design, const CString& name) : m_design(design), m_name(name) {}
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    CDesign* GetDesign() const { return m_design; }
    const CString& GetName() const { return m_name; }

    CSymbolInstance* AddSymbolInstance(CSymbol* symbol);
    // In the order added; null after the last.
    CSymbolInstance* FirstSymbolInstance(POSITION& pos) const;
    CSymbolInstance* NextSymbolInstance(POSITION& pos) const;
    CSymbolInstance* FirstSymbolInstance() const;

    // What a library keeps of a component: the reference prefix of its
    // instances ("U", "R"), its description and the package it is built in.
    const CString& GetDefaultReference() const { return m_defaultReference; }
    void SetDefaultReference(const CString& reference) { m_defaultReference = reference; }
    const CString& GetDescription() const { return m_description; }
    void SetDescription(const CString& description) { m_description = description; }
    const CString& GetPackage() const { return m_package; }
    void SetPackage(const CString& package) { m_package = package; }
    // The library part the component is made from; null when it has none.
    CPart* GetPart() const { return m_part; }
    void SetPart(CPart* part) { m_part = part; }
    // The representation it is drawn with; null for a component made
    // without one.
    const CPartRep* GetPartRep() const { return m_partRep; }
    void SetPartRep(const CPartRep* rep) { m_partRep = rep; }
    // The footprint asked for on a board, also when no library held it.
    const CString& GetFootprintName() const { return m_footprintName; }
    void SetFootprintName(const CString& name) { m_footprintName = name; }

    // Flag word; kSharingFlag marks a component that takes part in instance
    // sharing.
    static constexpr unsigned kSharingFlag = 4;
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }

    // Variant components: the components of the design with the same
    // non-zero variant group id, the component itself included, in design
    // order. Id 0: the component stands alone.
    int GetVariantGroupId() const { return m_variantGroupId; }
    void SetVariantGroupId(int id) { m_variantGroupId = id; }
    CComponent* FirstVariantComponent(POSITION& pos) const;
    CComponent* NextVariantComponent(POSITION& pos) const;

    // Instance sharing: a component may use the symbol instances of another
    // (its owner) instead of its own; the walks above then list the owner's.
    CComponent* GetSymbolInstanceOwner() const { return m_instanceOwner ? m_instanceOwner : const_cast<CComponent*>(this); }
    bool IsSymbolInstanceOwner() const { return m_instanceOwner == nullptr || m_instanceOwner == this; }
    // Whether `other` (any other component of the design when null) uses
    // this component's instances.
    bool IsSharedSymbolInstance(const CComponent* other = nullptr) const;
    // From now on the component uses the instances of other's owner; both
    // are marked as sharing. Its own instances stay until deleted.
    void ShareSymbolInstances(CComponent* other);
    // Deletes one of the component's own instances.
    void DeleteSymbolInstance(CSymbolInstance* instance);

private:
    const std::vector<std::unique_ptr<CSymbolInstance>>& Instances() const;

    CDesign* m_design;
    CString m_name;
    CString m_defaultReference;
    CString m_description;
    CString m_package;
    std::vector<std::unique_ptr<CSymbolInstance>> m_instances;
    CPart* m_part = nullptr;
    unsigned m_flags = 0;
    int m_variantGroupId = 0;
    CComponent* m_instanceOwner = nullptr;
    const CPartRep* m_partRep = nullptr;
    CString m_footprintName;
};
