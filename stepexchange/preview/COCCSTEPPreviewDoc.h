#pragma once

#include "stepexchange/preview/OCC_3dBaseDoc.h"

#include <TDocStd_Document.hxx>

class CDesign;

// The 3D preview document of one design: the XCAF document that the
// preview's generator fills, and the interactive context of its viewer.
// The footprint preview's document owns its temporary design: it unlocks
// and closes it when it goes.
class COCCSTEPPreviewDoc : public OCC_3dBaseDoc {
    DECLARE_DYNCREATE(COCCSTEPPreviewDoc)
public:
    COCCSTEPPreviewDoc() = default;
    ~COCCSTEPPreviewDoc() override;

    bool OnNewDocument() override;

    CDesign* GetDesign() const { return m_design; }
    void SetDesign(CDesign* design) { m_design = design; }
    const Handle(TDocStd_Document)& GetXCAFDocument() const { return m_xcafDocument; }
    bool OwnsDesign() const { return m_ownsDesign; }
    void SetOwnsDesign(bool owns) { m_ownsDesign = owns; }
    bool GetFixedOptions() const { return m_fixedOptions; }
    void SetFixedOptions(bool fixed) { m_fixedOptions = fixed; }
    bool GetQuiet() const { return m_quiet; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }

protected:
    void OnSolidViewChanged() override;

private:
    CDesign* m_design = nullptr;
    Handle(TDocStd_Document) m_xcafDocument;
    bool m_ownsDesign = false;
    bool m_fixedOptions = false;
    bool m_quiet = false;
};
