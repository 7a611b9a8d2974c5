/*
 * Measures how high each component's STEP model reaches and stores the result as the component's
 * height. OnProcess walks the design's components and calls SetHeight for each, which finds the
 * model file, gets its shapes from ReadModel, places them and takes the top of their bounding box.
 * ReadModel keeps the shapes in m_models for the length of a run, so components sharing a file
 * share its shapes. The Step that SetHeight returns decides which report line is written;
 * m_lastHeight carries the text for the changed ones.
 */
#include "stepexchange/import/CGenerateHeights.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/model/STEPModelFiles.h"
#include "stepexchange/occ/OCAFApp.h"
#include "designbasics/reports/CReportFile.h"
#include "platform/ambridge/STEPModelTexts.h"
#include "platform/corlow/STEPModelAttributes.h"
#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>

#include <cstdio>
#include <vector>

namespace {

constexpr double kHeightUnitsPerMm = 100000.0;
constexpr double kHeightPi = 3.14159265358979323846;

// Where the component's Height goes: its own attribute, else its footprint
// instance's (designs in the host form keep a component's attributes
// there), by meaning or by name; a new one beside the model's name.
CAttribute* FindHeight(CComponent& component, CDesignItem*& holder) {
    // The component comes before its instance, and on each the id is tried before the name. The
    // instance may be null.
    CDesignItem* items[2] = {&component, component.FirstSymbolInstance()};
    const CString name = AttributeNameOfId(DesignAttributeId::kHeight);
    for (CDesignItem* item : items) {
        if (!item) continue;
        CAttribute* height = item->FindAttribute(DesignAttributeId::kHeight);
        if (!height) height = item->FindAttribute(name);
        if (height) {
            holder = item;
            return height;
        }
    }
    // With no height found, holder still tells the caller where to create one: on the instance if
    // the model's name is there and not on the component, otherwise on the component.
    holder = &component;
    CSymbolInstance* instance = component.FirstSymbolInstance();
    const CString model = AttributeNameOfId(STEPModelAttribute::kModel);
    if (instance && !component.FindAttribute(model) && instance->FindAttribute(model)) holder = instance;
    return nullptr;
}

// The placement of the component's model: R = Rx * Ry * Rz (a point is
// turned about Z first), translated by the offsets.
gp_Trsf ModelPlacement(const CDesign& design, CComponent& component) {
    long x = 0, y = 0, z = 0;
    CString text;
    if (GetInheritedAttributeValue(design, component, STEPModelAttribute::kOffsets, text)) GetSTEPOffsets(&design, text, x, y, z);
    double rx = 0, ry = 0, rz = 0;
    if (GetInheritedAttributeValue(design, component, STEPModelAttribute::kRotations, text)) GetSTEPRotations(text, rx, ry, rz);
    gp_Trsf placement;
    const double angles[3] = {rx, ry, rz};
    const gp_Dir axes[3] = {gp::DX(), gp::DY(), gp::DZ()};
    // Each turn is multiplied on the right, so the last one, about Z, acts on a point first. With
    // rx and rz both 90, the point (1, 0, 0) goes to (0, 1, 0) and then to (0, 0, 1).
    for (int i = 0; i < 3; ++i) {
        if (angles[i] == 0) continue;
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(gp::Origin(), axes[i]), angles[i] * kHeightPi / 180.0);
        placement.Multiply(turn);
    }
    // Set after the turns, so the offsets are not turned with the model. An offset of 100000 units
    // is 1 mm; missing offsets stay zero.
    placement.SetTranslationPart(
        gp_Vec(x / kHeightUnitsPerMm, y / kHeightUnitsPerMm, z / kHeightUnitsPerMm));
    return placement;
}

} // namespace

struct CGenerateHeights::Model {
    // Tells a file that could not be read from one that was read but gave no shapes; SetHeight
    // reports the two differently.
    bool read = false;
    std::vector<TopoDS_Shape> shapes;
};

CGenerateHeights::CGenerateHeights(CDesign* design) : CProgressDialog(nullptr, 1), m_design(design) {
    RegisterTovebrandStrings();
    GetOCAFApplication();
}

CGenerateHeights::~CGenerateHeights() = default;

const CGenerateHeights::Model& CGenerateHeights::ReadModel(const CString& path) {
    auto found = m_models.find(path);
    // Failed reads are kept as well, so a bad file is tried once while each component using it
    // still gets its report line.
    if (found != m_models.end()) return *found->second;
    auto model = std::make_unique<Model>();
    ++m_filesRead;
    try {
        STEPControl_Reader reader;
        if (reader.ReadFile(path.str().c_str()) == IFSelect_RetDone) {
            for (Standard_Integer i = 1; i <= reader.NbRootsForTransfer(); ++i) reader.TransferRoot(i);
            for (Standard_Integer i = 1; i <= reader.NbShapes(); ++i) model->shapes.push_back(reader.Shape(i));
            model->read = true;
        }
    } catch (const Standard_Failure&) {
        model->read = false;
        // Drops the shapes collected before the exception, so a half-read model is not measured.
        model->shapes.clear();
    }
    // The map owns the model through a pointer, so the reference stays valid while further models
    // are added, until m_models is cleared.
    return *m_models.emplace(path, std::move(model)).first->second;
}

CGenerateHeights::Step CGenerateHeights::SetHeight(CComponent& component, CString& modelFile) {
    CString name;
    if (!GetInheritedAttributeValue(*m_design, component, STEPModelAttribute::kModel, name) || name.IsEmpty())
        return Step::kSkipped;
    modelFile = FindSTEPModelFile(name, true);
    if (modelFile.IsEmpty()) return Step::kSkipped;
    const Model& model = ReadModel(modelFile);
    if (!model.read) return Step::kUnreadable;

    const TopLoc_Location placement(ModelPlacement(*m_design, component));
    Bnd_Box box;
    for (const TopoDS_Shape& shape : model.shapes) {
        // Located returns a copy that shares the geometry, so the model kept in m_models is not
        // moved and the next component can place it anew.
        const TopoDS_Shape placed = shape.Located(placement);
        // Faces alone are measured, so loose edges and points do not raise the top. The two flags
        // turn off the use of triangulations and the widening by shape tolerances.
        for (TopExp_Explorer faces(placed, TopAbs_FACE); faces.More(); faces.Next())
            BRepBndLib::AddOptimal(faces.Current(), box, Standard_False, Standard_False);
    }
    if (box.IsVoid()) return Step::kNoFace;
    double xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
    box.Get(xMin, yMin, zMin, xMax, yMax, zMax);
    char text[64];
    // The height is the top above Z 0, not the thickness: a model from -1 to 3 mm gives "3mm". %g
    // keeps six significant digits, so 12.345678 becomes "12.3457mm".
    std::snprintf(text, sizeof(text), "%gmm", zMax);

    // The height goes beside the model's name.
    CDesign* design = m_design;
    CDesignItem* holder = nullptr;
    if (CAttribute* height = FindHeight(component, holder)) {
        const CString before = height->GetValue();
        height->SetValue(CString(text));
        // The undo step looks the attribute up again, by id and then by name, so it does not
        // depend on the attribute object found now.
        design->RecordUndo([holder, before] {
            if (CAttribute* a = holder->FindAttribute(DesignAttributeId::kHeight)) a->SetValue(before);
            else if (CAttribute* b = holder->FindAttribute(AttributeNameOfId(DesignAttributeId::kHeight))) b->SetValue(before);
        });
    } else {
        holder->AddAttribute(DesignAttributeId::kHeight, CString(text));
        design->RecordUndo([holder] { holder->DeleteAttribute(DesignAttributeId::kHeight); });
    }
    m_lastHeight = CString(text);
    return Step::kChanged;
}

void CGenerateHeights::OnProcess() {
    m_changed = 0;
    m_filesRead = 0;
    // Cleared at the start so that files changed since an earlier run are read again, and at the
    // end to free the shapes.
    m_models.clear();
    CReportFile report(m_design, IDS_HEIGHTS_REPORT, 0);
    report.Open(true);
    SetWindowText(IDS_HEIGHTS_TITLE);
    SetRange(m_design->GetComponentCount());
    POSITION pos = nullptr;
    for (CComponent* component = m_design->FirstComponent(pos); component; component = m_design->NextComponent(pos)) {
        CString modelFile;
        switch (SetHeight(*component, modelFile)) {
        case Step::kChanged:
            report.Write(IDS_HEIGHT_CHANGED, component->GetName(), m_lastHeight);
            report.Newline();
            // Counts heights that were written, even when the new text equals the old.
            ++m_changed;
            break;
        case Step::kUnreadable:
            report.Write(IDS_HEIGHT_MODEL_UNREADABLE, component->GetName(), modelFile);
            report.Newline();
            break;
        case Step::kNoFace:
            report.Write(IDS_HEIGHT_MODEL_NO_FACE, component->GetName(), modelFile);
            report.Newline();
            break;
        case Step::kSkipped: break;
        }
        // Skipped components step too, so the bar reaches the range set from the component count.
        StepIt();
    }
    if (m_changed != 0) {
        report.Newline();
        report.Write(FormatTovebrandString(IDS_HEIGHTS_CHANGED, {CString::Formatted("%d", m_changed)}));
        report.Newline();
    } else {
        report.Write(IDS_NO_HEIGHTS_CHANGED);
        report.Newline();
    }
    report.Close(true);
    report.View();
    m_models.clear();
}
