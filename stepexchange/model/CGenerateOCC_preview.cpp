// The preview side of the generator: what a run shows in the preview's
// interactive context, the single-model run with its axis rods and the live
// STEP offsets.
#include "stepexchange/model/CGenerateOCC.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/occ/OCAFApp.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CBusyCursor.h"

#include <AIS_Shape.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_MaterialAspect.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFPrs_AISObject.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <exception>

namespace {

// Display modes of the kernel's objects.
constexpr int kWireFrame = 0;
constexpr int kShaded = 1;

} // namespace

// The path is stored after Reset, so that resetting the members cannot take it away again.
CGenerateOCC::CGenerateOCC(const CString& modelPath) : CProgressDialog(nullptr, 1) {
    RegisterTovebrandStrings();
    Reset();
    m_modelPath = modelPath;
}

// From here on m_preview is true even if the context is null; ShowObject then counts objects
// without displaying them.
void CGenerateOCC::SetViewContext(const Handle(AIS_InteractiveContext)& context) {
    m_context = context;
    m_preview = true;
}

// Takes down what is shown for the old path, but shows nothing itself; that takes a call of
// RunSingleModel.
void CGenerateOCC::SetModelPath(const CString& path) {
    ResetPreview();
    m_modelPath = path;
}

// Empties the context and the lists of labels and movable objects together, so that
// MoveModelsByOffsets cannot reach objects that are gone. Colours and the solid flag are read anew
// for the next run.
void CGenerateOCC::ResetPreview() {
    if (m_preview && !m_context.IsNull()) m_context->RemoveAll(Standard_True);
    m_labels.Clear();
    m_displayed.Clear();
    m_shownCount = 0;
    m_colours.LoadColours();
    m_solidDisplay = m_colours.GetSolidFlag();
}

// The count goes up even without a context. The mode is set before the object is displayed, and
// neither call redraws the viewer, which would be slow with many objects.
void CGenerateOCC::ShowObject(const Handle(AIS_InteractiveObject)& object) {
    ++m_shownCount;
    if (m_context.IsNull()) return;
    m_context->SetDisplayMode(object, m_solidDisplay ? kShaded : kWireFrame, Standard_False);
    m_context->Display(object, Standard_False);
}

// An object that is kept joins m_displayed, the list that MoveModelsByOffsets moves.
void CGenerateOCC::DisplayLabel(const TDF_Label& label, bool withColour, bool keep) {
    if (withColour) {
        TDF_Label colourLabel;
        // A colour already in the document is used again instead of being added a second time.
        if (!m_colourTool->FindColor(m_currentColour, colourLabel)) colourLabel = m_colourTool->AddColor(m_currentColour);
        m_colourTool->SetColor(label, colourLabel, XCAFDoc_ColorGen);
    }
    // The highlight mode keeps the kernel's default.
    Handle(XCAFPrs_AISObject) object = new XCAFPrs_AISObject(label);
    ShowObject(object);
    if (keep) m_displayed.Append(object);
}

// Copies the kernel's sequence, which counts from 1, into a vector. A caller takes one before a
// run and passes it to DisplayNewShapes to tell new shapes from old. Without a shape tool it is
// empty.
std::vector<TDF_Label> CGenerateOCC::FreeShapes() const {
    std::vector<TDF_Label> labels;
    if (m_shapeTool.IsNull()) return labels;
    TDF_LabelSequence free;
    m_shapeTool->GetFreeShapes(free);
    for (Standard_Integer i = 1; i <= free.Length(); ++i) labels.push_back(free.Value(i));
    return labels;
}

// The list must have been taken before the run added its shapes; labels in it are skipped.
void CGenerateOCC::DisplayNewShapes(const std::vector<TDF_Label>& before) {
    // The bodies and models that components refer to are no free shapes:
    // each top-level piece of the run is shown once, where it is placed. A
    // component's STEP model joins the objects that the live offsets move.
    // The assemblies' shapes are brought up to date first (the writers do
    // the same before they write).
    m_shapeTool->UpdateAssemblies();
    for (const TDF_Label& label : FreeShapes()) {
        if (std::find(before.begin(), before.end(), label) != before.end()) continue;
        bool model = false;
        TDF_LabelSequence components;
        // Looks at direct components only, which is enough: PlaceSTEPModel puts the reference to
        // the model directly below the assembly.
        XCAFDoc_ShapeTool::GetComponents(label, components, Standard_False);
        for (Standard_Integer i = 1; i <= components.Length() && !model; ++i) {
            TDF_Label referred;
            if (!XCAFDoc_ShapeTool::GetReferredShape(components.Value(i), referred)) continue;
            for (const auto& [path, modelLabel] : m_modelLabels)
                if (modelLabel == referred) model = true;
        }
        // Models are kept as movable only in a quiet run; in other runs they are shown but stay
        // where they are placed.
        DisplayLabel(label, false, model && m_quiet);
    }
}

// False means that the run did not apply, for want of a path or in a quiet run. A file that cannot
// be read is reported to the user and still gives true.
bool CGenerateOCC::RunSingleModel() {
    if (m_modelPath.IsEmpty() || m_quiet) return false;
    if (m_document.IsNull()) m_document = NewXCAFDocument();
    m_shapeTool = XCAFDoc_DocumentTool::ShapeTool(m_document->Main());
    m_colourTool = XCAFDoc_DocumentTool::ColorTool(m_document->Main());
    m_currentColour = m_colours.GetColourValue(CPreviewColours::kComponents);
    if (!ShowSingleModel()) CAppError::ReportLastError();
    return true;
}

bool CGenerateOCC::ShowSingleModel() {
    CBusyCursor busy;
    // The model is read into a document of its own, so its shapes do not mix with those of
    // m_document.
    Handle(TDocStd_Document) document = NewXCAFDocument();
    try {
        STEPCAFControl_Reader reader;
        reader.SetColorMode(Standard_True);
        reader.SetLayerMode(Standard_True);
        reader.SetNameMode(Standard_True);
        if (!reader.Perform(m_modelPath.GetString(), document)) {
            CAppError::SetLastError(IDS_PROBLEM_READING_STEP, m_modelPath);
            return false;
        }
    } catch (const Standard_Failure&) {
        CAppError::SetLastError(IDS_PROBLEM_READING_STEP, m_modelPath);
        return false;
    } catch (const std::exception&) {
        CAppError::SetLastError(IDS_PROBLEM_READING_STEP, m_modelPath);
        return false;
    }

    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    TDF_LabelSequence shapes;
    tool->GetShapes(shapes);
    for (Standard_Integer i = 1; i <= shapes.Length(); ++i) {
        const TDF_Label& label = shapes.Value(i);
        // GetShapes lists parts inside assemblies too; those that are neither free nor assemblies
        // are left out, as they appear within their parent.
        if (!XCAFDoc_ShapeTool::IsAssembly(label) && !XCAFDoc_ShapeTool::IsFree(label)) continue;
        // No colour is asked for: m_colourTool belongs to m_document, not to the document read
        // here, and the model keeps its own colours.
        DisplayLabel(label, false, false);
        m_labels.Append(label);
    }
    // A file without shapes counts as shown; there is just nothing to put axes around.
    if (m_labels.IsEmpty()) return true;
    Bnd_Box box;
    for (Standard_Integer i = 1; i <= m_labels.Length(); ++i) AddFacesToBox(XCAFDoc_ShapeTool::GetShape(m_labels.Value(i)), box);
    ShowModelAxes(box);
    return true;
}

// Draws three rods through the origin along the axes, as long as the enlarged box, and a ball at
// the upper end of the Y rod to tell it from the others.
void CGenerateOCC::ShowModelAxes(const Bnd_Box& modelBox) {
    if (!m_preview || modelBox.IsVoid()) return;
    Bnd_Box box = modelBox;
    // The margin also keeps a flat model's rods longer than 0, which the kernel needs to make a
    // cylinder: a model without height gets a Z rod of length 2.
    box.Enlarge(1.0);
    double xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
    // The thickness follows the x size alone. A model from 0 to 98 is enlarged to 100, which gives
    // rods of radius 0.5 and a ball of radius 2.
    const double r = (xMax - xMin) / 200.0;
    if (r <= 0) return;

    const TopoDS_Shape rods[] = {
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, zMin), gp::DZ()), r, zMax - zMin).Shape(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(xMin, 0, 0), gp::DX()), r, xMax - xMin).Shape(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, yMin, 0), gp::DY()), r, yMax - yMin).Shape(),
        BRepPrimAPI_MakeSphere(gp_Pnt(0, yMax, 0), 4 * r).Shape(),
    };
    const Quantity_Color colour = m_colours.GetColourValue(CPreviewColours::kOtherLayers);
    for (const TopoDS_Shape& rod : rods) {
        Handle(AIS_Shape) object = new AIS_Shape(rod);
        // Flat colour: no ambient, specular or emissive light on the rods.
        Graphic3d_MaterialAspect material(Graphic3d_NameOfMaterial_Plastified);
        material.SetAmbientColor(Quantity_NOC_BLACK);
        material.SetSpecularColor(Quantity_NOC_BLACK);
        material.SetEmissiveColor(Quantity_NOC_BLACK);
        object->SetMaterial(material);
        object->SetColor(colour);
        // Counted and displayed here instead of through ShowObject, because the rods stay shaded
        // even when models are shown as wire frames.
        ++m_shownCount;
        if (m_context.IsNull()) continue;
        m_context->SetDisplayMode(object, kShaded, Standard_False);
        m_context->Display(object, Standard_False);
    }
}

// Moves the kept objects by the difference between the new offsets and the stored ones, so
// repeated calls do not add up: going from 100 to 150 moves by 50, and 150 again moves by 0.
void CGenerateOCC::MoveModelsByOffsets(const CString& text) {
    long x = 0, y = 0, z = 0;
    GetModelOffsets(text, x, y, z);
    const gp_Vec change(ToModelUnits(static_cast<double>(x - m_stepOffsets[0])),
                        ToModelUnits(static_cast<double>(y - m_stepOffsets[1])),
                        ToModelUnits(static_cast<double>(z - m_stepOffsets[2])));
    for (Standard_Integer i = 1; i <= m_displayed.Length(); ++i) {
        const Handle(AIS_InteractiveObject)& object = m_displayed.Value(i);
        gp_Trsf transform = object->LocalTransformation();
        transform.SetTranslationPart(transform.TranslationPart() + change.XYZ());
        // Without a context the object takes the transform itself; with one, the context has to
        // set the location so that it knows of the move.
        if (m_context.IsNull())
            object->SetLocalTransformation(transform);
        else
            m_context->SetLocation(object, TopLoc_Location(transform));
        if (!m_context.IsNull()) m_context->Redisplay(object, Standard_False);
    }
    // The new offsets become the base of the next move, and must be stored after the loop's
    // difference has been worked out.
    m_stepOffsets = {x, y, z};
}
