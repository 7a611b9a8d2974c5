#pragma once

#include "platform/wistram/CTypedDocument.h"

#include <AIS_InteractiveContext.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <V3d_Viewer.hxx>

class CView;

// A document of the 3D views: the graphic driver on the X display, the
// viewer of all its views and the interactive context that shows the
// model, with the shaded or wire-frame display of its objects. Without an
// X display (headless hosts and tests) the document has no viewer and its
// views draw nothing.
//
// User-interface thread only.
class OCC_3dBaseDoc : public CTypedDocument {
    DECLARE_DYNAMIC(OCC_3dBaseDoc)
public:
    static constexpr UINT kToggleSolid = 19765;

    OCC_3dBaseDoc();
    ~OCC_3dBaseDoc() override;

    const Handle(V3d_Viewer)& GetViewer() const { return m_viewer; }
    const Handle(AIS_InteractiveContext)& GetAISContext() const { return m_context; }
    bool IsSolidView() const { return m_solidView; }

    // Selection and highlighting in the context; the views use the hover
    // and the context menu only.
    virtual void OnDragSelect(int x, int y, int phase, CView* view);
    virtual void OnClickSelect(int x, int y, CView* view);
    virtual void OnHover(int x, int y, CView* view);
    virtual void OnShiftHover(int x, int y, CView* view) { OnHover(x, y, view); }
    virtual void OnShiftDragSelect(int x, int y, int phase, CView* view);
    virtual void OnShiftClickSelect(int x, int y, CView* view);
    virtual void OnContextMenu(int x, int y, CView* view) {}

    // The document's commands; false for an id it does not handle.
    virtual bool OnDocumentCommand(UINT id);
    // The check mark of a command; false for an id it does not handle.
    virtual bool GetCommandCheck(UINT id, bool& checked) const;

    // Sets the kernel's resource variables that are not set yet.
    static void SetKernelEnvironment();

protected:
    // The context the model is shown in (the preview document's).
    void SetAISContext(const Handle(AIS_InteractiveContext)& context) { m_context = context; }
    virtual void OnSolidViewChanged() {}

    Handle(OpenGl_GraphicDriver) m_graphicDriver;
    Handle(V3d_Viewer) m_viewer;
    Handle(AIS_InteractiveContext) m_context;
    bool m_solidView = false;

private:
    void SelectInRectangle(int x, int y, int phase, CView* view, bool shift);
    int m_dragX = 0;
    int m_dragY = 0;
};
