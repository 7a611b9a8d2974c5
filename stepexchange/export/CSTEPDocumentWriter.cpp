#include "stepexchange/export/CSTEPDocumentWriter.h"

#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Interface_InterfaceModel.hxx>
#include <Interface_Static.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <StepData_StepModel.hxx>
#include <MoniTool_DataMapOfShapeTransient.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationContext.hxx>
#include <StepVisual_StyledItem.hxx>
#include <TDF_LabelMap.hxx>
#include <TDF_LabelSequence.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// The writer's map of colour presentations is private; an explicit
// instantiation may name a private member, and hands it to the function
// below.
using ColourPresentationMap = MoniTool_DataMapOfShapeTransient;
ColourPresentationMap STEPCAFControl_Writer::*ColourPresentationsMember();
template <ColourPresentationMap STEPCAFControl_Writer::*Member>
struct ColourPresentationsAccess {
    friend ColourPresentationMap STEPCAFControl_Writer::*ColourPresentationsMember() { return Member; }
};
template struct ColourPresentationsAccess<&STEPCAFControl_Writer::myMapCompMDGPR>;

// While the flat shapes are transferred, their edges go out as space
// curves alone: a reader finds an edge's curve in a plane at once, and the
// curves in the faces' planes were close to half the file's entities. The
// kernel's setting is the process's own and is put back.
class PlaneCurvesLeftOut {
public:
    PlaneCurvesLeftOut() : m_saved(Interface_Static::IVal(kSetting)) { Interface_Static::SetIVal(kSetting, 0); }
    ~PlaneCurvesLeftOut() { Interface_Static::SetIVal(kSetting, m_saved); }
    PlaneCurvesLeftOut(const PlaneCurvesLeftOut&) = delete;
    PlaneCurvesLeftOut& operator=(const PlaneCurvesLeftOut&) = delete;

private:
    static constexpr const char* kSetting = "write.surfacecurve.mode";
    int m_saved;
};

} // namespace

CSTEPDocumentWriter::CSTEPDocumentWriter(int colourChunk) : m_colourChunk(std::max(colourChunk, 1)) {}

bool CSTEPDocumentWriter::TransferDocument(const Handle(TDocStd_Document)& document) {
    TDF_LabelSequence roots;
    XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(roots);
    if (roots.IsEmpty()) return false;
    TDF_LabelSequence curved, flat;
    for (TDF_LabelSequence::Iterator root(roots); root.More(); root.Next())
        (IsFlat(XCAFDoc_ShapeTool::GetShape(root.Value())) ? flat : curved).Append(root.Value());
    const bool colours = GetColorMode();
    SetColorMode(Standard_False);
    bool transferred = curved.IsEmpty() || Transfer(curved, STEPControl_AsIs);
    if (transferred && !flat.IsEmpty()) {
        const PlaneCurvesLeftOut scope;
        transferred = Transfer(flat, STEPControl_AsIs);
    }
    SetColorMode(colours);
    if (!transferred || !colours) return transferred;

    // The labels in the order the transfer took them: the shapes a free
    // shape refers to, then the free shape itself, each once.
    TDF_LabelMap seen;
    TDF_LabelSequence chunk;
    const auto add = [&](const TDF_Label& label) {
        if (!seen.Add(label)) return;
        chunk.Append(label);
        if (chunk.Length() < m_colourChunk) return;
        WriteColors(ChangeWriter().WS(), chunk);
        chunk.Clear();
    };
    for (TDF_LabelSequence::Iterator root(roots); root.More(); root.Next()) {
        TDF_LabelSequence components;
        TDF_Label referred;
        if (XCAFDoc_ShapeTool::IsReference(root.Value())) {
            components.Append(root.Value());
            if (XCAFDoc_ShapeTool::GetReferredShape(root.Value(), referred) && XCAFDoc_ShapeTool::IsAssembly(referred))
                XCAFDoc_ShapeTool::GetComponents(referred, components, Standard_True);
        } else if (XCAFDoc_ShapeTool::IsAssembly(root.Value())) {
            XCAFDoc_ShapeTool::GetComponents(root.Value(), components, Standard_True);
        }
        for (TDF_LabelSequence::Iterator component(components); component.More(); component.Next())
            if (XCAFDoc_ShapeTool::GetReferredShape(component.Value(), referred)) add(referred);
        add(root.Value());
    }
    if (!chunk.IsEmpty()) WriteColors(ChangeWriter().WS(), chunk);
    AddColourPresentations();
    return true;
}

bool CSTEPDocumentWriter::IsFlat(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return false;
    bool faces = false;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face.Current()), location);
        if (surface.IsNull() || surface->DynamicType() != STANDARD_TYPE(Geom_Plane)) return false;
        faces = true;
    }
    return faces;
}

void CSTEPDocumentWriter::AddColourPresentations() {
    ColourPresentationMap& map = this->*ColourPresentationsMember();
    const Handle(Interface_InterfaceModel) model = ChangeWriter().Model();
    if (map.IsEmpty() || model.IsNull()) return;
    // Each presentation by the smallest entity number of the items it
    // colours (every item was written before the colours), then by its
    // context's number: both follow the transfer's fixed order.
    std::vector<std::pair<std::pair<int, int>, Handle(StepRepr_Representation)>> presentations;
    presentations.reserve(static_cast<std::size_t>(map.Extent()));
    for (ColourPresentationMap::Iterator it(map); it.More(); it.Next()) {
        const Handle(StepRepr_Representation) presentation = Handle(StepRepr_Representation)::DownCast(it.Value());
        if (presentation.IsNull()) continue;
        int first = INT_MAX;
        for (int i = 1; i <= presentation->NbItems(); ++i) {
            const Handle(StepVisual_StyledItem) style = Handle(StepVisual_StyledItem)::DownCast(presentation->ItemsValue(i));
            const int number = style.IsNull() || style->Item().IsNull() ? 0 : model->Number(style->Item());
            if (number > 0) first = std::min(first, number);
        }
        const Handle(StepRepr_RepresentationContext) context = presentation->ContextOfItems();
        const int contextNumber = context.IsNull() ? INT_MAX : model->Number(context);
        presentations.emplace_back(std::make_pair(first, contextNumber), presentation);
    }
    std::stable_sort(presentations.begin(), presentations.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& presentation : presentations) model->AddWithRefs(presentation.second);
    // The kernel would add them again at a later transfer: they are in.
    map.Clear();
}
