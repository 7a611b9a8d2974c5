#pragma once

class CDesign;
class COCCSTEPPreviewDoc;
class CWnd;

// Finding, opening and closing the 3D preview of a design: the documents
// of the preview template (153), at most one per design.

// The template's resource id and the host's template of new designs that a
// model preview makes its empty design with.
inline constexpr unsigned kPreviewTemplateId = 153;
inline constexpr unsigned kModelDesignTemplateId = 129;

// Registers the preview's template (153: the preview document, its frame
// and its view) with the application once; the application owns it.
void RegisterPreviewTemplate();

COCCSTEPPreviewDoc* FindPreviewDocument(const CDesign* design);
// An existing preview is brought to the front; else a new one is opened
// (not shown unless visible). Null when there is no template, no design or
// the document cannot be opened.
COCCSTEPPreviewDoc* FindOrOpenPreview(CDesign* design, bool fixedOptions, bool visible, bool quiet);
// The shown preview, retitled and redrawn.
COCCSTEPPreviewDoc* OpenPreview(CDesign* design, bool fixedOptions);
// The preview that was closed (gone when this returns), or null.
COCCSTEPPreviewDoc* ClosePreview(const CDesign* design);

// The callback of the library windows' 3D panes (Kestlow's
// CPreviewSTEPModel): kinds 0 and 1 make a view inside window and return
// it; the other kinds work on the view given as window and return 0.
long PreviewSTEPModelCallback(int kind, CWnd* window, long data, long design);
