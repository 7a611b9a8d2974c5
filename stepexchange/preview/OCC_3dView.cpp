/*
 * Shows a 3D document in a native window through one V3d_View and carries out the commands and
 * mouse actions on it. Mouse events go to the input object, which calls back into the zoom, pan,
 * rotation and hover methods here. The V3d_View is made in OnInitialUpdate, which needs the
 * document's viewer and a native window; without them it stays null and the drawing methods return
 * early. The rubber band, its painter and the image printer are shared by all views of the
 * program. Commands the view does not know go on to its document.
 */
#include "stepexchange/preview/OCC_3dView.h"

#include "stepexchange/colours/CPreviewColours.h"
#include "stepexchange/colours/CPreviewColoursDialog.h"
#include "stepexchange/preview/OCC_3dBaseDoc.h"
#include "platform/brackwith/ZoomSettings.h"
#include "platform/mfc/ViewMessages.h"

#include <Aspect_DisplayConnection.hxx>
#include <Image_PixMap.hxx>
#include <V3d_DirectionalLight.hxx>
#include <Xw_Window.hxx>

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(OCC_3dView, CView)

namespace {

// The lights of a view, by the kernel's orientation names.
constexpr V3d_TypeOfOrientation kLightDirections[] = {V3d_XnegYposZneg, V3d_XnegYnegZpos, V3d_XposYnegZpos,
                                                      V3d_XnegYnegZneg, V3d_XnegYposZpos, V3d_XposYposZpos};
constexpr double kTrihedronScale = 0.05;

// Empty until a program installs a function, so callers test it before the call; the same holds
// for Printer.
OCC_3dView::RubberBandPainter& Painter() {
    static OCC_3dView::RubberBandPainter painter;
    return painter;
}

OCC_3dView::ImagePrinter& Printer() {
    static OCC_3dView::ImagePrinter printer;
    return printer;
}

// The rectangle on screen, one for all views (only one is dragged at a
// time).
struct RubberBand {
    bool shown = false;
    // Not owned; the view's destructor clears the band, so that a later erase does not paint on a
    // deleted view.
    CView* view = nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
};

RubberBand& Band() {
    static RubberBand band;
    return band;
}

} // namespace

void OCC_3dView::SetRubberBandPainter(RubberBandPainter painter) {
    Painter() = std::move(painter);
}

void OCC_3dView::SetImagePrinter(ImagePrinter printer) {
    Printer() = std::move(printer);
}

OCC_3dView::OCC_3dView() : m_input(*this) {}

OCC_3dView::~OCC_3dView() {
    if (Band().view == this) Band() = RubberBand();
    // Takes the view out of the viewer, which belongs to the document and may outlive it.
    if (!m_view.IsNull()) m_view->Remove();
}

OCC_3dBaseDoc* OCC_3dView::GetBaseDocument() const {
    return dynamic_cast<OCC_3dBaseDoc*>(GetDocument());
}

void OCC_3dView::ApplyBackground() {
    if (!m_view.IsNull()) m_view->SetBackgroundColor(CPreviewColours().GetColourValue(CPreviewColours::kBackground));
}

void OCC_3dView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // Set before the early return, so that the input has its mode without a display too.
    m_input.SetMode(COCCViewInput::kRotationMode);
    OCC_3dBaseDoc* document = GetBaseDocument();
    if (!document || document->GetViewer().IsNull() || GetNativeWindow() == 0) return;
    const Handle(V3d_Viewer)& viewer = document->GetViewer();
    m_view = viewer->CreateView();
    m_view->SetComputedMode(Standard_False);
    Handle(OpenGl_GraphicDriver) driver = Handle(OpenGl_GraphicDriver)::DownCast(viewer->Driver());
    // Uses the driver's own display connection, so that the window and the OpenGL context are on
    // the same X connection.
    Handle(Xw_Window) window = new Xw_Window(driver->GetDisplayConnection(), static_cast<Aspect_Drawable>(GetNativeWindow()));
    window->SetBackground(Quantity_NOC_BLACK);
    if (!window->IsMapped()) window->Map();
    m_view->SetWindow(window);
    m_view->TriedronDisplay(Aspect_TOTP_LEFT_LOWER, Quantity_NOC_WHITE, kTrihedronScale, V3d_WIREFRAME);
    ApplyBackground();
    for (V3d_TypeOfOrientation direction : kLightDirections) {
        // Standard_False means no headlight: the light keeps its direction in the model's space
        // while the camera turns.
        Handle(V3d_DirectionalLight) light = new V3d_DirectionalLight(direction, Quantity_NOC_WHITE, Standard_False);
        viewer->AddLight(light);
        m_view->SetLightOn(light);
    }
    m_view->UpdateLights();
}

void OCC_3dView::OnDraw(CDC*) {
    // Catches a size change that brought no size message. The last size starts at 0 by 0, so the
    // first draw of a sized window sends one too. The new size is stored before the message goes
    // out, so that a draw caused by it does not send another.
    if (GetClientWidth() != m_lastWidth || GetClientHeight() != m_lastHeight) {
        m_lastWidth = GetClientWidth();
        m_lastHeight = GetClientHeight();
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(m_lastWidth, m_lastHeight));
    }
    if (!m_view.IsNull()) m_view->Redraw();
}

void OCC_3dView::OnSize(UINT, int, int) {
    // The arguments are not needed, since the kernel reads the size from the window itself.
    if (!m_view.IsNull()) m_view->MustBeResized();
}

bool OCC_3dView::OnMouseWheel(UINT, short delta, int, int) {
    return m_input.MouseWheel(delta, GetReversedMouseZoom());
}

bool OCC_3dView::OnCommandId(UINT id) {
    switch (id) {
    case kZoomIn:
    case kZoomInTool:
    case kZoomOut:
    case kZoomOutTool: {
        const bool in = id == kZoomIn || id == kZoomInTool;
        if (!m_view.IsNull()) {
            // Starts from the view's real scale and not from m_scale, so that zooming with the
            // mouse or fitting in between counts. At scale 2 and a factor of 1.25, zooming in
            // gives 2.5 and zooming out 1.6.
            m_scale = in ? m_view->Scale() * GetZoomFactor() : m_view->Scale() / GetZoomFactor();
            m_view->SetScale(m_scale);
        }
        return true;
    }
    case kWindowZoom:
        m_input.StartWindowZoom();
        return true;
    case kFitAll:
        FitAll();
        return true;
    case kPrint:
        Print();
        return true;
    case kPreviewColours:
        // After OK the background is set at once, while the model is only marked by ResetModel;
        // the Invalidate brings the draw that rebuilds it.
        if (EditColours()) {
            ApplyBackground();
            ResetModel();
            Invalidate();
        }
        return true;
    default:
        break;
    }
    OCC_3dBaseDoc* document = GetBaseDocument();
    return document && document->OnDocumentCommand(id);
}

bool OCC_3dView::GetCommandState(UINT id, bool& checked, bool& enabled) const {
    if (id == kWindowZoom) {
        // While a window zoom is running the command is checked and disabled, so it cannot be
        // started twice.
        checked = m_input.GetMode() == COCCViewInput::kWindowZoomMode;
        enabled = !checked;
        return true;
    }
    // Set even when the result is false; checked is then left as the caller passed it.
    enabled = true;
    const OCC_3dBaseDoc* document = GetBaseDocument();
    return document && document->GetCommandCheck(id, checked);
}

bool OCC_3dView::EditColours() {
    CPreviewColoursDialog dialog(nullptr);
    return dialog.DoModal() == IDOK;
}

void OCC_3dView::FitAll() {
    if (m_view.IsNull()) return;
    m_view->FitAll(0.01, Standard_True);
    // Fits the depth range after the scale, so that the model is not cut off in front or behind.
    m_view->ZFitAll(1.0);
}

void OCC_3dView::Print() {
    // The view rendered to an image, printed by the host's printing.
    if (m_view.IsNull() || !Printer()) return;
    // A window without a size still gives an image of at least one pixel.
    const int width = std::max(GetClientWidth(), 1);
    const int height = std::max(GetClientHeight(), 1);
    Image_PixMap image;
    image.InitZero(Image_Format_RGB, width, height);
    if (!m_view->ToPixMap(image, width, height)) return;
    image.SetTopDown(true);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    // Copied row by row because the image may pad its rows, while the printer gets them packed: at
    // width 5 a row takes 15 bytes and row 2 starts at byte 30.
    for (int row = 0; row < height; ++row)
        std::copy_n(image.Row(row), static_cast<std::size_t>(width) * 3, rgb.begin() + static_cast<std::ptrdiff_t>(row) * width * 3);
    // The pixels live only until this call returns, so a printer that works later must copy them.
    Printer()(*this, width, height, rgb.data());
}

void OCC_3dView::StartRotation(int x, int y) {
    // Stores the start point that the following Rotation calls measure from; the threshold 0.0
    // turns off the rotation about the viewing axis near the edges.
    if (!m_view.IsNull()) m_view->StartRotation(x, y, 0.0);
}

void OCC_3dView::Rotation(int x, int y) {
    if (!m_view.IsNull()) m_view->Rotation(x, y);
}

void OCC_3dView::Zoom(int x1, int y1, int x2, int y2) {
    if (!m_view.IsNull()) m_view->Zoom(x1, y1, x2, y2);
}

void OCC_3dView::Pan(int dx, int dy) {
    if (!m_view.IsNull()) m_view->Pan(dx, dy, 1.0, Standard_True);
}

void OCC_3dView::WindowFitAll(int x1, int y1, int x2, int y2) {
    if (!m_view.IsNull()) m_view->WindowFitAll(x1, y1, x2, y2);
}

void OCC_3dView::Redraw() {
    if (!m_view.IsNull()) m_view->Redraw();
}

void OCC_3dView::SetComputedMode(bool computed) {
    if (!m_view.IsNull()) m_view->SetComputedMode(computed);
}

void OCC_3dView::Hover(int x, int y, bool shift) {
    OCC_3dBaseDoc* document = GetBaseDocument();
    if (!document) return;
    if (shift)
        document->OnShiftHover(x, y, this);
    else
        document->OnHover(x, y, this);
}

void OCC_3dView::ContextMenu(int x, int y) {
    if (OCC_3dBaseDoc* document = GetBaseDocument()) document->OnContextMenu(x, y, this);
}

void OCC_3dView::SetWaitCursor(bool) {}

void OCC_3dView::DrawRubberBand(int x1, int y1, int x2, int y2, bool draw, int) {
    // Instead of pixels inverted on the screen, a rectangle over the view:
    // the same rules (an erase hides the shown one and takes the corners,
    // a draw shows them).
    RubberBand& band = Band();
    // The erase goes to the view that showed the band, with the corners stored at that time, and
    // not to the new ones.
    if (band.shown && !draw) {
        band.shown = false;
        if (Painter() && band.view) Painter()(*band.view, false, band.left, band.top, band.right, band.bottom);
    }
    // The corners may come in any order: (50, 80) and (10, 20) give left 10, top 20, right 50,
    // bottom 80. They are stored on an erase too.
    band.left = std::min(x1, x2);
    band.top = std::min(y1, y2);
    band.right = std::max(x1, x2);
    band.bottom = std::max(y1, y2);
    band.view = this;
    if (draw) {
        band.shown = true;
        if (Painter()) Painter()(*this, true, band.left, band.top, band.right, band.bottom);
    }
}
