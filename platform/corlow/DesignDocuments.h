#pragma once

#include "platform/wistram/CTypedDocument.h"

#include <memory>

class CDesign;

// A document of the host that holds one design (not owned).
class CDesignDocument : public CTypedDocument {
    DECLARE_DYNAMIC(CDesignDocument)
public:
    CDesign* GetDesign() const { return m_design; }
    void SetDesign(CDesign* design) { m_design = design; }

private:
    CDesign* m_design = nullptr;
};

// The kinds of design document of the host.
class CPcbDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPcbDocument)
};

class CScmDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CScmDocument)
};

class CPcbSymDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPcbSymDocument)
};

class CPcbDocSymDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPcbDocSymDocument)
};

class CPcbTechDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPcbTechDocument)
};

class CPadShapeDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPadShapeDocument)
};

class CPcbProfileDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPcbProfileDocument)
};

class CPanelDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPanelDocument)
};

class CPanelProfileDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPanelProfileDocument)
};

class CScmSymDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CScmSymDocument)
};

class CScmDocSymDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CScmDocSymDocument)
public:
    // The schematic document a block symbol edited in place belongs to, and
    // the block instance's name (empty for the schematic's own symbol).
    void SetOwnerDoc(CDocument* owner, const CString& blockInstance) {
        m_ownerDoc = owner;
        m_ownerBlockInstance = blockInstance;
    }
    CDocument* GetOwnerDoc() const { return m_ownerDoc; }
    const CString& GetOwnerBlockInstance() const { return m_ownerBlockInstance; }

private:
    CDocument* m_ownerDoc = nullptr;
    CString m_ownerBlockInstance;
};

class CScmTechDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CScmTechDocument)
};

class CScmProfileDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CScmProfileDocument)
};

class CPartTechDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPartTechDocument)
};

class CPartDocument : public CDesignDocument {
    DECLARE_DYNAMIC(CPartDocument)
};

// A schematic block is a schematic of its own kind. It owns its design.
class CScmBlockDocument : public CScmDocument {
    DECLARE_DYNCREATE(CScmBlockDocument)
public:
    CScmBlockDocument();
    ~CScmBlockDocument() override;

    // Reads the block file (the JSON host form's block document) into the
    // design; false, with the last error set, when it cannot be read. A file
    // without a block leaves the design without block information.
    bool ReadBlockInfo(const CString& path);
    bool OnOpenDocument(const CString& path) override { return ReadBlockInfo(path); }

private:
    std::unique_ptr<CDesign> m_ownDesign;
};
