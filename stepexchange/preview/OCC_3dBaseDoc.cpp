/*
 * Sets up what a 3D document shares among its views and turns mouse and command input into calls
 * on the interactive context. The constructor prepares the kernel's environment, then builds the
 * driver and viewer if an X display is named; if that fails both stay null, which the views test
 * for. The context is not made here but handed in through SetAISContext, and until then hovering
 * and selecting do nothing. Click selection takes what the last hover detected, and a drag stores
 * its first corner in one call and selects in a later one.
 */
#include "stepexchange/preview/OCC_3dBaseDoc.h"

#include "stepexchange/colours/CPreviewColours.h"
#include "stepexchange/preview/OCC_3dView.h"

#include <AIS_ListOfInteractive.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Standard_Failure.hxx>

#include <cstdlib>
#include <filesystem>

IMPLEMENT_DYNAMIC(OCC_3dBaseDoc, CTypedDocument)

namespace {

// The installed kernel's resources. The kernel's own settings are kept: a
// variable is only set while it is unset, so that the translators of the
// whole process (exports included) keep their resources.
constexpr const char* kKernelRoot = "/usr/share/opencascade";
// The folder is appended to kKernelRoot, so the empty one for CASROOT gives the root itself.
const struct {
    const char* name;
    const char* folder;
} kKernelVariables[] = {
    {"CASROOT", ""},
    {"CSF_STEPDefaults", "/resources/XSTEPResource"},
    {"CSF_IGESDefaults", "/resources/XSTEPResource"},
    {"CSF_XSMessage", "/resources/XSMessage"},
};

// The viewer's values as the kernel version in use names them.
constexpr double kViewSize = 1000.0;
constexpr V3d_TypeOfOrientation kViewOrientation = V3d_XposYnegZpos;

} // namespace

void OCC_3dBaseDoc::SetKernelEnvironment() {
    for (const auto& variable : kKernelVariables) {
        const std::string path = std::string(kKernelRoot) + variable.folder;
        // With an error code the check returns false for a missing folder instead of throwing, and
        // the variable is then left unset.
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) setenv(variable.name, path.c_str(), 0);
    }
}

OCC_3dBaseDoc::OCC_3dBaseDoc() {
    // Comes before any kernel object is made, so that these find their resources.
    SetKernelEnvironment();
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none.
    if (display && *display) {
        try {
            Handle(Aspect_DisplayConnection) connection = new Aspect_DisplayConnection();
            // Standard_True initialises OpenGL at once, so that a display without it throws here,
            // inside the try.
            m_graphicDriver = new OpenGl_GraphicDriver(connection, Standard_True);
            m_viewer = new V3d_Viewer(m_graphicDriver);
            m_viewer->SetDefaultViewSize(kViewSize);
            m_viewer->SetDefaultViewProj(kViewOrientation);
            m_viewer->SetDefaultBackgroundColor(Quantity_NOC_BLACK);
            m_viewer->SetDefaultShadingModel(Graphic3d_TOSM_FRAGMENT);
            m_viewer->SetDefaultComputedMode(Standard_False);
            m_viewer->SetDefaultLights();
            // Turns on the lights defined so far, so it has to follow SetDefaultLights.
            m_viewer->SetLightOn();
        } catch (const Standard_Failure&) {
            // No OpenGL on this display: the views stay empty.
            m_viewer.Nullify();
            m_graphicDriver.Nullify();
        }
    }
    // Outside the display check, because the toggle and its check mark work without a viewer too.
    m_solidView = CPreviewColours().GetSolidFlag();
}

OCC_3dBaseDoc::~OCC_3dBaseDoc() = default;

void OCC_3dBaseDoc::OnHover(int x, int y, CView* view) {
    auto* occView = dynamic_cast<OCC_3dView*>(view);
    if (m_context.IsNull() || !occView || occView->GetV3dView().IsNull()) return;
    m_context->MoveTo(x, y, occView->GetV3dView(), Standard_True);
}

void OCC_3dBaseDoc::SelectInRectangle(int x, int y, int phase, CView* view, bool shift) {
    // Phase -1 starts a drag and needs neither context nor view; phase 0 selects, and other phases
    // do nothing.
    if (phase == -1) {
        m_dragX = x;
        m_dragY = y;
        return;
    }
    auto* occView = dynamic_cast<OCC_3dView*>(view);
    if (phase != 0 || m_context.IsNull() || !occView || occView->GetV3dView().IsNull()) return;
    // The drag may run in any direction: from (120, 80) to (40, 200) gives the corners (40, 80)
    // and (120, 200).
    const Graphic3d_Vec2i from(std::min(m_dragX, x), std::min(m_dragY, y));
    const Graphic3d_Vec2i to(std::max(m_dragX, x), std::max(m_dragY, y));
    m_context->SelectRectangle(from, to, occView->GetV3dView(), shift ? AIS_SelectionScheme_XOR : AIS_SelectionScheme_Replace);
    m_context->UpdateCurrentViewer();
}

void OCC_3dBaseDoc::OnDragSelect(int x, int y, int phase, CView* view) {
    SelectInRectangle(x, y, phase, view, false);
}

void OCC_3dBaseDoc::OnShiftDragSelect(int x, int y, int phase, CView* view) {
    SelectInRectangle(x, y, phase, view, true);
}

void OCC_3dBaseDoc::OnClickSelect(int, int, CView*) {
    if (m_context.IsNull()) return;
    // The coordinates are not used: the context selects what the last MoveTo in OnHover detected,
    // so a hover must come first.
    m_context->SelectDetected(AIS_SelectionScheme_Replace);
    m_context->UpdateCurrentViewer();
}

void OCC_3dBaseDoc::OnShiftClickSelect(int, int, CView*) {
    if (m_context.IsNull()) return;
    m_context->SelectDetected(AIS_SelectionScheme_XOR);
    m_context->UpdateCurrentViewer();
}

bool OCC_3dBaseDoc::OnDocumentCommand(UINT id) {
    if (id != kToggleSolid) return false;
    // The toggle is this window's only; the stored setting stays.
    m_solidView = !m_solidView;
    if (!m_context.IsNull()) {
        AIS_ListOfInteractive objects;
        // The signature -1 takes shapes of any kind; display mode 1 is shaded, 0 wire-frame.
        m_context->ObjectsInside(objects, AIS_KOI_Shape, -1);
        for (AIS_ListOfInteractive::Iterator it(objects); it.More(); it.Next())
            m_context->SetDisplayMode(it.Value(), m_solidView ? 1 : 0, Standard_True);
    }
    // Called after the objects have their new mode, and also when there is no context.
    OnSolidViewChanged();
    return true;
}

bool OCC_3dBaseDoc::GetCommandCheck(UINT id, bool& checked) const {
    if (id != kToggleSolid) return false;
    checked = m_solidView;
    return true;
}
