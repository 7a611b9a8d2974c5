#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CDesign;
class CSymbol;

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

private:
    CDesign* m_design;
    CString m_name;
    CString m_defaultReference;
    CString m_description;
    CString m_package;
    std::vector<std::unique_ptr<CSymbolInstance>> m_instances;
};
