#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

#include <map>
#include <memory>
#include <vector>

class CDesignDocument;

// An assembly variant of a design.
class CVariant {
public:
    explicit CVariant(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }
    // The name the host shows for the design as a whole, without a variant.
    static CString GetMasterName();

private:
    CString m_name;
};

// The name and type of an attribute that design items may carry; id is the
// fixed meaning that the program gives some attributes (DesignAttributeIds.h),
// 0 for the user's own.
struct CAttributeName {
    CString name;
    int type = 0;
    int id = 0;
    const CString& GetName() const { return name; }
};

class CBlockInstance;
class CComponent;
class CLayer;
class CNet;
class CPage;
class CPart;
class CSymbol;
class CSymbolInstance;

// A design of the host: a board, a schematic, a symbol or a part, held by a
// document of the host (or by none while it is being built).
class CDesign : public CObject {
    DECLARE_DYNAMIC(CDesign)
public:
    CDesign();
    ~CDesign() override;
    CDesign(const CDesign&) = delete;
    CDesign& operator=(const CDesign&) = delete;

    CDesignDocument* GetDocument() const { return m_document; }
    void SetDocument(CDesignDocument* document) { m_document = document; }

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetPathName() const { return m_pathName; }
    void SetPathName(const CString& path, int = 0) { m_pathName = path; }

    // True for a symbol or part design that was opened from a library.
    bool FromLibrary() const { return m_fromLibrary; }
    void SetFromLibrary(bool fromLibrary) { m_fromLibrary = fromLibrary; }

    // A design read from a file whose class this program lacks keeps the
    // class it was written as.
    void SetMissingClass(CRuntimeClass* runtimeClass) { m_missingClass = runtimeClass; }
    bool IsMissingClassDerivedFrom(const CRuntimeClass* base) const;

    // The extension of the design's files, with its point.
    virtual CString GetDefaultFileExtension() const { return CString(); }

    // Variants, in the order added; the design owns them.
    CVariant* AddVariant(const CString& name);
    CVariant* FirstVariant(POSITION& pos) const;
    CVariant* NextVariant(POSITION& pos) const;
    CVariant* FindVariant(const CString& name) const;
    int GetVariantCount() const { return static_cast<int>(m_variants.size()); }
    CVariant* GetCurrentVariant() const { return m_currentVariant; }
    void SetCurrentVariant(CVariant* variant) { m_currentVariant = variant; }
    // The variant the user chose for output, null when none was chosen.
    CVariant* GetOutputVariant() const { return m_outputVariant; }
    void SetOutputVariant(CVariant* variant) { m_outputVariant = variant; }
    // True when the design is set to show no variant at all.
    bool IsNoVariant() const { return m_noVariant; }
    void SetNoVariant(bool noVariant) { m_noVariant = noVariant; }

    // Attribute names of the design (compared without regard to case) and the
    // values the design itself holds.
    void AddAttributeName(const CString& name, int type, int id = 0);
    const CAttributeName* FindAttributeName(const CString& name) const;
    // The first attribute name with that fixed meaning; null when none.
    const CAttributeName* FindAttributeName(int id) const;
    void SetAttributeValue(const CString& name, const CString& value);
    bool GetAttributeValue(const CString& name, CString& value) const;

    const CString& GetUnitName() const { return m_unitName; }
    int GetUnitPrecision() const { return m_unitPrecision; }
    void SetUnits(const CString& name, int precision);

    // Symbols and components, owned by the design, in the order made.
    CSymbol* NewSymbol(const CString& name, int symbolType = 0);
    CComponent* NewComponent(const CString& name);
    // The components in the order made.
    int GetComponentCount() const { return static_cast<int>(m_components.size()); }
    CComponent* GetComponentAt(int index) const { return m_components.at(static_cast<std::size_t>(index)).get(); }

    // Components in the order made; null after the last.
    CComponent* FirstComponent(POSITION& pos) const;
    CComponent* NextComponent(POSITION& pos) const;
    // Parts, owned by the design.
    CPart* NewPart(const CString& name);

    // True for designs with layers (boards).
    virtual bool IsLayeredDesign() const { return false; }
    // Names of symbols and of parts compare without regard to case; 0 when
    // equal.
    int CompareSymbolNames(const CString& a, const CString& b) const { return a.CompareNoCase(b); }
    int ComparePartNames(const CString& a, const CString& b) const { return a.CompareNoCase(b); }

    // The associated parts the design itself lists.
    CAssocPartList& AssocParts() { return m_assocParts; }
    CAssocPart* FirstAssocPart(POSITION& pos) const { return m_assocParts.FirstAssocPart(pos); }
    CAssocPart* NextAssocPart(POSITION& pos) const { return m_assocParts.NextAssocPart(pos); }

    // Nets, block instances, pages and layers, owned by the design in the
    // order made.
    CNet* NewNet(const CString& name, bool userDefinedName = true);
    CNet* FirstNet(POSITION& pos) const;
    CNet* NextNet(POSITION& pos) const;
    CBlockInstance* NewBlockInstance(CBlockInstance* parent = nullptr);
    CPage* NewPage();
    CLayer* NewLayer(const CString& name);
    // Symbol instances of the design itself (no component's).
    CSymbolInstance* NewSymbolInstance(CSymbol* symbol);
    CSymbolInstance* FirstSymbolInstance(POSITION& pos) const;
    CSymbolInstance* NextSymbolInstance(POSITION& pos) const;

private:
    CDesignDocument* m_document = nullptr;
    CString m_name;
    CString m_pathName;
    bool m_fromLibrary = false;
    CRuntimeClass* m_missingClass = nullptr;
    std::vector<std::unique_ptr<CVariant>> m_variants;
    CVariant* m_currentVariant = nullptr;
    CVariant* m_outputVariant = nullptr;
    bool m_noVariant = false;
    std::vector<CAttributeName> m_attributeNames;
    std::map<CString, CString> m_attributeValues; // by lower-case name
    CString m_unitName = "mm";
    int m_unitPrecision = 2;
    std::vector<std::unique_ptr<CSymbol>> m_symbols;
    std::vector<std::unique_ptr<CComponent>> m_components;
    std::vector<std::unique_ptr<CPart>> m_parts;
    CAssocPartList m_assocParts;
    std::vector<std::unique_ptr<CNet>> m_nets;
    std::vector<std::unique_ptr<CBlockInstance>> m_blocks;
    std::vector<std::unique_ptr<CPage>> m_pages;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    std::vector<std::unique_ptr<CSymbolInstance>> m_ownInstances;
};

class CPcbDesign : public CDesign {
    DECLARE_DYNAMIC(CPcbDesign)
public:
    bool IsLayeredDesign() const override { return true; }
    CString GetDefaultFileExtension() const override { return ".pcb"; }
};

class CScmDesign : public CDesign {
    DECLARE_DYNAMIC(CScmDesign)
public:
    CString GetDefaultFileExtension() const override { return ".sch"; }
};

class CSymbolDesign : public CDesign {
    DECLARE_DYNAMIC(CSymbolDesign)
public:
    CString GetDefaultFileExtension() const override { return ".sym"; }
};

class CPartDesign : public CDesign {
    DECLARE_DYNAMIC(CPartDesign)
public:
    CString GetDefaultFileExtension() const override { return ".prt"; }
};
