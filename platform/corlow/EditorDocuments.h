#pragma once

#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"

#include <memory>

// The editor documents that the host's templates make for parts and
// symbols: a document of the template's class that owns a new design of the
// matching kind (CPartDesign, CPcbSymDesign, ...). The makers are registered
// with CTypedDocTemplate when the data model loads (EditorDocuments.cpp).
template <class Document>
class CEditorDocument : public Document {
public:
    explicit CEditorDocument(CDesign* design) : m_design(design) {
        m_design->SetDocument(this);
        this->SetDesign(design);
        this->m_bAutoDelete = true;
    }
    ~CEditorDocument() override { m_design->SetDocument(nullptr); }

private:
    std::unique_ptr<CDesign> m_design;
};
