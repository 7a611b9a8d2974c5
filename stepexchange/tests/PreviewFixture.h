#pragma once

// Host documents for the preview tests: the host's template of new designs
// (129, which a model preview makes its empty design with) and the PCB
// documents that the footprint preview asks the host for. Included by one
// source per test program (it defines the classes' records).

#include "stepexchange/preview/PreviewDocuments.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/CWinApp.h"
#include "platform/wistram/CTypedDocument.h"

#include <memory>

// A design document of the host that owns its design (the host's template
// 129 of new designs and the PCB template of the footprint preview).
class PreviewTestDesignDocument : public CPcbDocument {
    DECLARE_DYNCREATE(PreviewTestDesignDocument)
public:
    PreviewTestDesignDocument() { ++Live(); }
    ~PreviewTestDesignDocument() override { --Live(); }
    bool OnNewDocument() override {
        m_own = std::make_unique<CPcbDesign>();
        m_own->SetDocument(this);
        SetDesign(m_own.get());
        return true;
    }
    static int& Live() {
        static int live = 0;
        return live;
    }

private:
    std::unique_ptr<CDesign> m_own;
};
IMPLEMENT_DYNCREATE(PreviewTestDesignDocument, CPcbDocument)

// A PCB document without a design (the host failing half-way).
class PreviewTestEmptyDocument : public CPcbDocument {
    DECLARE_DYNCREATE(PreviewTestEmptyDocument)
public:
    PreviewTestEmptyDocument() { ++Live(); }
    ~PreviewTestEmptyDocument() override { --Live(); }
    static int& Live() {
        static int live = 0;
        return live;
    }
};
IMPLEMENT_DYNCREATE(PreviewTestEmptyDocument, CPcbDocument)

// Registers the template of new designs once.
inline void RegisterModelDesignTemplate() {
    if (!CTypedDocTemplate::Find(kModelDesignTemplateId))
        AfxGetApp()->AddDocTemplate(
            new CTypedDocTemplate(0, kModelDesignTemplateId, 0, RUNTIME_CLASS(PreviewTestDesignDocument), nullptr, nullptr));
}
