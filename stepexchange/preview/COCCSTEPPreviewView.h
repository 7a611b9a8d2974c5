#pragma once

#include "stepexchange/model/CGenerateOCC.h"
#include "stepexchange/preview/OCC_3dView.h"

#include <memory>

class CDesign;
class COCCSTEPPreviewDoc;

// The preview's view: owns the generator, which it makes and runs on its
// first draw and runs again after ResetModel or a new model path. In model
// mode it shows the current model path (one STEP file); a view that owns
// its document (the library panes' views) closes the document and its
// design when it goes.
class COCCSTEPPreviewView : public OCC_3dView {
    DECLARE_DYNCREATE(COCCSTEPPreviewView)
public:
    static constexpr int kCancelled = 2;

    COCCSTEPPreviewView() = default;
    ~COCCSTEPPreviewView() override;

    COCCSTEPPreviewDoc* GetPreviewDocument() const;
    // The document's design; null without a document.
    CDesign* GetPreviewDesign() const;
    CGenerateOCC* GetGenerator() const { return m_generator.get(); }
    void SetModelMode(bool modelMode) { m_modelMode = modelMode; }
    bool IsModelMode() const { return m_modelMode; }
    void SetOwnedDocument(COCCSTEPPreviewDoc* document);
    int GetRunCount() const { return m_runCount; }

    void OnDraw(CDC* dc) override;
    void ResetModel() override;

    // The path of the STEP file that the model previews show, one for the
    // plug-in.
    static CString& CurrentModelPath();
    // Runs a generator as the preview does (the modal progress job); tests
    // replace it to stand for a cancel. Returns DoModal's result.
    using GeneratorRunner = int (*)(CGenerateOCC& generator);
    static GeneratorRunner SetGeneratorRunner(GeneratorRunner runner);

private:
    void MakeGenerator();
    // Closes the design and the document that the view owns.
    void CloseOwnedDocument();
    void ConnectGenerator();

    std::unique_ptr<CGenerateOCC> m_generator;
    CDesign* m_design = nullptr;
    bool m_modelMode = false;
    COCCSTEPPreviewDoc* m_ownedDocument = nullptr;
    bool m_running = false;
    int m_runCount = 0;
};
