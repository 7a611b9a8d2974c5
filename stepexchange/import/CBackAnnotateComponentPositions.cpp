/*
 * Finds out how far the parts in a STEP file stand from where the model generator would place
 * them, and carries the difference over to the design. ReadChanges reads the file into a document,
 * pairs named labels with components, and lets compare turn each difference into an entry of
 * m_changes. OnProcess then stops at a message when the list is empty, or opens a dialog that can
 * show ViewReport and, on OK, leads to ApplyChanges. Both work from m_changes, so ReadChanges has
 * to come first, and the report has to come before the changes are applied.
 */
#include "stepexchange/import/CBackAnnotateComponentPositions.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/import/CPositionalChangesDialog.h"
#include "stepexchange/model/CGenerateOCC.h"
#include "stepexchange/occ/OCAFApp.h"
#include "designbasics/datatypes/CFileTypes.h"
#include "designbasics/reports/CReportFile.h"
#include "platform/bexhale/CMEFileDialog.h"
#include "platform/brackwith/CDesignDrawing.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppMessageBox.h"

#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <map>

namespace {

constexpr double kPositionUnitsPerMm = 100000.0;
constexpr double kPositionPi = 3.14159265358979323846;

// Rounded half away from zero, after the noise of the file's decimal
// numbers below a millionth of a unit is dropped (so that 2.5 units read
// back as 2.4999999999 still round to 3).
int RoundToUnits(double mm) {
    // 0.000025 mm is 2.5 units: scaled by 1e6, even 2.4999999999 rounds to 2500000, which gives
    // 2.5 again and then 3. The result has to fit an int, which for 32 bits means about 21474 mm
    // either way.
    const double units = std::round(mm * kPositionUnitsPerMm * 1e6) / 1e6;
    return static_cast<int>(std::round(units));
}

// The name of a label in 8-bit UTF-8; false when it has none.
bool LabelName(const TDF_Label& label, CString& name) {
    Handle(TDataStd_Name) attribute;
    if (!label.FindAttribute(TDataStd_Name::GetID(), attribute)) return false;
    const TCollection_AsciiString text(attribute->Get(), '?');
    name = CString(text.ToCString());
    return true;
}

// The location of the first component of an assembly label (what this
// plug-in places the component's model with); false for a label without
// components.
bool FirstComponentLocation(const Handle(XCAFDoc_ShapeTool)& tool, const TDF_Label& assembly, gp_Trsf& location) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(assembly, components, Standard_False);
    if (components.IsEmpty()) return false;
    location = XCAFDoc_ShapeTool::GetLocation(components.Value(1)).Transformation();
    (void)tool;
    return true;
}

// The orientation the generator gives an instance: turned over about Y on
// the bottom, then turned about Z by its angle.
gp_Mat InstanceOrientation(const CSymbolInstance& instance) {
    // Multiply appends on the right, so a point is turned over first and then turned about Z.
    // SetMirror about an axis is a half turn, not a reflection: it negates X and Z, which makes
    // element (3,3) of the result -1 on the bottom and 1 on the top.
    gp_Trsf orientation;
    orientation.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), CAngle(instance.GetRotation()).Degrees() * kPositionPi / 180.0);
    if (instance.IsMirrored()) {
        gp_Trsf over;
        over.SetMirror(gp_Ax1(gp::Origin(), gp::DY()));
        orientation.Multiply(over);
    }
    return orientation.VectorialPart();
}

} // namespace

CBackAnnotateComponentPositions::CBackAnnotateComponentPositions(CDesign* design, const CString& path)
    : CProgressDialog(nullptr, 1), m_design(design), m_path(path) {
    RegisterTovebrandStrings();
}

CBackAnnotateComponentPositions::~CBackAnnotateComponentPositions() = default;

void CBackAnnotateComponentPositions::Record(const Change& change) {
    // Keeps one entry per instance: a component met again in the file overwrites its earlier
    // entry, so ApplyChanges moves it and records its undo once.
    for (Change& held : m_changes)
        if (held.instance == change.instance) {
            held = change;
            return;
        }
    m_changes.push_back(change);
}

bool CBackAnnotateComponentPositions::ReadChanges() {
    m_changes.clear();
    if (!m_design) return false;
    SetRange(m_design->GetComponentCount() + 2);
    SetWindowText(IDS_CHECKING_POSITIONS);
    Handle(TDocStd_Document) document = NewXCAFDocument();
    bool read = false;
    // The kernel can fail by its return value or by an exception; both end in the same report to
    // the user.
    try {
        STEPCAFControl_Reader reader;
        reader.SetNameMode(Standard_True);
        read = reader.Perform(m_path.str().c_str(), document) == Standard_True;
    } catch (const Standard_Failure&) {
        read = false;
    }
    if (!read) {
        CAppError::ReportError(IDS_PROBLEM_READING_STEP, m_path);
        return false;
    }
    StepIt();

    CGenerateOCC generator(m_design);
    StepIt();
    const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
    // Positions in the file count from the design's coordinate origin, so compare subtracts it
    // before the change is applied and adds it back to the result.
    const CPoint origin = m_design->GetCoordinateOriginPosition();

    // D is the change the part went through since it was written, applied
    // to the component's position point and orientation.
    auto compare = [&](CComponent* component, const gp_Trsf& change) {
        CSymbolInstance* instance = component->FirstSymbolInstance();
        if (!instance) return;
        const CPoint& at = instance->GetPosition();
        const gp_Pnt before((at.x - origin.x) / kPositionUnitsPerMm, (at.y - origin.y) / kPositionUnitsPerMm, 0);
        const gp_Pnt after = before.Transformed(change);
        // The tolerance holds for X and Y separately and equals 10 units: a shift of 5 units
        // (0.00005 mm) is no move. A change in Z is not looked at.
        const bool moved =
            std::abs(after.X() - before.X()) > kMoveTolerance || std::abs(after.Y() - before.Y()) > kMoveTolerance;
        // The first column of a plain turn by a is (cos a, sin a). Turned over first, it becomes
        // (-cos a, -sin a), so both are negated before atan2. A bottom part at 90 degrees has the
        // column (0, -1), and atan2(1, 0) gives 90 back.
        const gp_Mat turned = change.VectorialPart() * InstanceOrientation(*instance);
        const bool bottom = turned.Value(3, 3) < 0;
        const double radians = bottom ? std::atan2(-turned.Value(2, 1), -turned.Value(1, 1))
                                      : std::atan2(turned.Value(2, 1), turned.Value(1, 1));
        CAngle angle = CAngle::FromDegrees(radians * 180.0 / kPositionPi);
        angle.AngleNormalize();
        // Both sides are normalized, so one direction stored as two different angles is no turn.
        // The comparison itself is exact; there is no tolerance as for the move.
        const bool rotated = angle.Value() != CAngle::Normalized(instance->GetRotation());
        if (!moved && !rotated && bottom == instance->IsMirrored()) return;
        Change record;
        record.component = component;
        record.instance = instance;
        // A part that was merely turned keeps its exact position, since the way through
        // millimetres and back could shift it by a unit. Angle and side are the full new state,
        // not a difference.
        record.position = moved ? CPoint(RoundToUnits(after.X()) + origin.x, RoundToUnits(after.Y()) + origin.y) : at;
        record.angle = angle;
        record.bottom = bottom;
        Record(record);
    };
    auto expected = [&](CComponent* component) {
        gp_Trsf placement;
        generator.GetComponentPlacement(&placement, component);
        return placement;
    };

    TDF_LabelSequence roots;
    tool->GetFreeShapes(roots);
    for (Standard_Integer i = 1; i <= roots.Length(); ++i) {
        const TDF_Label& root = roots.Value(i);
        CString name;
        if (!LabelName(root, name)) continue;
        if (CComponent* component = m_design->FindComponent(name)) {
            // Written by this plug-in: the assembly's own location times its
            // model's.
            gp_Trsf inside;
            // A root named like a component but without the expected structure is left out
            // altogether; it is not searched for named parts as a wrapping assembly would be.
            if (!XCAFDoc_ShapeTool::IsAssembly(root) || !FirstComponentLocation(tool, root, inside)) continue;
            if (!component->FirstSymbolInstance()) continue;
            gp_Trsf read = XCAFDoc_ShapeTool::GetLocation(root).Transformation();
            read.Multiply(inside);
            // Undoes the expected placement, then applies the one read. A model expected at X 10
            // mm and read at X 12 mm gives a move of 2 mm, whatever the model's own offset is,
            // because that offset is in both placements and cancels out.
            compare(component, read * expected(component).Inverted());
            continue;
        }
        // Wrapped by another program: each named part inside moved by the
        // location of its instance.
        TDF_LabelSequence parts;
        // Standard_False leaves out the components of components, so named parts are looked for
        // one level below the root and no deeper.
        XCAFDoc_ShapeTool::GetComponents(root, parts, Standard_False);
        for (Standard_Integer j = 1; j <= parts.Length(); ++j) {
            TDF_Label referred;
            // A component label is a reference: the name compared here is that of the shape it
            // refers to, while the location belongs to the reference.
            if (!XCAFDoc_ShapeTool::GetReferredShape(parts.Value(j), referred)) continue;
            CString partName;
            if (!LabelName(referred, partName)) continue;
            CComponent* component = m_design->FindComponent(partName);
            if (!component || !component->FirstSymbolInstance()) continue;
            gp_Trsf moved = XCAFDoc_ShapeTool::GetLocation(parts.Value(j)).Transformation();
            gp_Trsf inside;
            // A part that is itself an assembly adds the location of its first component, as the
            // roots above do. Any other part stands where its reference puts it.
            if (XCAFDoc_ShapeTool::IsAssembly(referred) && FirstComponentLocation(tool, referred, inside)) {
                moved.Multiply(inside);
                moved.Multiply(expected(component).Inverted());
            } else {
                moved.Multiply(expected(component).Inverted());
            }
            compare(component, moved);
        }
        StepIt();
    }
    // Changes in the design's order of components.
    std::map<const CComponent*, int> order;
    POSITION pos = nullptr;
    int index = 0;
    // The map covers the whole design, so the lookups in the sort find the number of each
    // component. Without the sort the report would follow the order of the file.
    for (CComponent* c = m_design->FirstComponent(pos); c; c = m_design->NextComponent(pos)) order[c] = index++;
    std::stable_sort(m_changes.begin(), m_changes.end(),
                     [&](const Change& a, const Change& b) { return order[a.component] < order[b.component]; });
    return true;
}

void CBackAnnotateComponentPositions::ApplyChanges() {
    CDesign* design = m_design;
    for (const Change& change : m_changes) {
        CSymbolInstance* instance = change.instance;
        // The old state is copied before MoveTo overwrites it, because the undo step runs later.
        // That step also holds the bare instance pointer, so the instance has to live as long as
        // the undo record does.
        const CPoint position = instance->GetPosition();
        const int rotation = instance->GetRotation();
        const bool mirrored = instance->IsMirrored();
        instance->MoveTo(change.position, change.angle.Value(), change.bottom);
        design->RecordUndo([instance, position, rotation, mirrored] { instance->MoveTo(position, rotation, mirrored); });
    }
    m_applied = true;
    CDesignDrawing::ZoomAllDrawings(m_design);
}

void CBackAnnotateComponentPositions::ViewReport() {
    CReportFile report(m_design, IDS_POSITIONAL_REPORT, 0);
    report.Open(true);
    report.Newline();
    for (const Change& change : m_changes) {
        const CSymbolInstance& instance = *change.instance;
        CString line = FormatTovebrandString(IDS_REPORT_COMPONENT, {change.component->GetName()});
        // Each change is compared with the instance as it stands now. Once ApplyChanges has run
        // the two agree, and the line would name the component without any move or turn. The exact
        // test works because compare copied unmoved positions unchanged.
        if (change.position != instance.GetPosition())
            line += FormatTovebrandString(IDS_REPORT_MOVED, {m_design->DsuXToString(change.position.x, true),
                                                             m_design->DsuYToString(change.position.y, true)});
        if (change.angle.Value() != CAngle::Normalized(instance.GetRotation()))
            line += FormatTovebrandString(IDS_REPORT_ROTATED, {CString::Formatted("%g", change.angle.Degrees())});
        if (instance.IsMirrored() && !change.bottom) line += LoadStringResource(IDS_REPORT_TO_TOP);
        if (!instance.IsMirrored() && change.bottom) line += LoadStringResource(IDS_REPORT_TO_BOTTOM);
        line += LoadStringResource(IDS_REPORT_END);
        report.Write(line);
        report.Newline();
    }
    report.Newline();
    report.Write(FormatTovebrandString(IDS_POSITIONAL_CHANGES_FOUND,
                                       {CString::Formatted("%d", static_cast<int>(m_changes.size()))}));
    report.Newline();
    report.Close(true);
    report.View();
}

void CBackAnnotateComponentPositions::OnProcess() {
    m_applied = false;
    // ReadChanges has already shown its error, so there is nothing more to tell the user.
    if (!ReadChanges()) return;
    if (m_changes.empty()) {
        CAppMessageBox::Show(FormatTovebrandString(IDS_NO_POSITIONAL_CHANGES, {m_path}), 0, 0);
        return;
    }
    // The report button calls back into this object while the dialog is open, when the design is
    // still unchanged.
    CPositionalChangesDialog dialog(static_cast<int>(m_changes.size()), [this] { ViewReport(); });
    if (dialog.DoModal() == IDOK) ApplyChanges();
}

void CBackAnnotateComponentPositions::AskAndRun(CDesign* design) {
    std::error_code ec;
    // A file dialog may change the folder of the whole process, so it is noted here and put back
    // after the job, also when the user cancels. If it could not be read, nothing is restored.
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    CString filter, extension;
    CFileTypes::GetFilterAndExtension(30, LoadStringResource(IDS_STEP_FILES), filter, extension);
    CMEFileDialog question(true, extension, CString(), CMEFileDialog::OFN_HIDEREADONLY, filter, nullptr);
    if (question.DoModal() == IDOK) {
        CBackAnnotateComponentPositions job(design, question.GetPathName());
        job.DoModal(100);
    }
    if (!ec) std::filesystem::current_path(folder, ec);
}
