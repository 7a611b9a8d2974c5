// Component STEP models: found in the model folders, read once per
// generator into the document, measured and placed over the footprint.

#include "stepexchange/model/CGenerateOCC.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/model/STEPModelFiles.h"
#include "platform/ambridge/STEPModelTexts.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/FootprintExtents.h"
#include "platform/corlow/STEPModelAttributes.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/PointFunctions.h"
#include "platform/wistram/CAppError.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <new>

namespace {

// Area flag of the outline a footprint is placed by.
constexpr unsigned kFootprintBoxArea = 0x100000;

// One millimetre is 100000 design units. Halves are rounded away from zero, so that 12.5 units
// give 13 and -12.5 give -13, and mirrored values stay mirror images.
int ModelToDesign(double millimetres) {
    const double units = millimetres * 100000.0;
    return static_cast<int>(units >= 0 ? std::floor(units + 0.5) : std::ceil(units - 0.5));
}

void SetLabelName(const TDF_Label& label, const CString& name) {
    // The flag makes the kernel read the bytes as UTF-8; without it, characters beyond ASCII would
    // be taken byte by byte.
    TDataStd_Name::Set(label, TCollection_ExtendedString(name.GetString(), Standard_True));
}

} // namespace

// What a model is placed for: the footprint instance, the item whose
// attributes give offsets and rotations, and the names of the labels.
struct CGenerateOCC::ModelPlacementInput {
    // Must be set: PlaceSTEPModel uses it without a check.
    CSymbolInstance* instance = nullptr;
    const CComponent* component = nullptr; // null for a free symbol instance
    // Names the shared model label when the file is first read. Later placements of the same file
    // keep that first name.
    CString modelName;
    // Names the assembly of this one placement.
    CString instanceName;
};

// The result tells AddComponentBody whether the component is settled: false, from a missing
// attribute or a failed placement, leads it to the package body.
bool CGenerateOCC::AddComponentModel(CComponent* component, gp_Trsf* placement) {
    CString model;
    if (!GetInheritedAttributeValue(*m_design, *component, STEPModelAttribute::kModel, model)) return false;
    // An empty name: the component has no body at all.
    if (model.IsEmpty()) return true;
    return AddSTEPModel(model, component, placement);
}

// The component must have a symbol instance to be placed by. Setting the component in the input
// also makes its attributes, not the instance's, give the offsets and rotations.
bool CGenerateOCC::AddSTEPModel(const CString& fileName, CComponent* component, gp_Trsf* placement) {
    ModelPlacementInput input;
    input.instance = component->FirstSymbolInstance();
    input.component = component;
    if (!input.instance) return false;
    input.modelName = component->GetPart()             ? component->GetPart()->GetName()
                      : input.instance->GetSymbol()     ? input.instance->GetSymbol()->GetName()
                                                        : component->GetName();
    input.instanceName = component->GetName();
    return PlaceSTEPModel(fileName, input, placement);
}

// For a free symbol instance the component stays null, so offsets and rotations come from the
// instance itself. An instance without a symbol gives empty label names.
bool CGenerateOCC::AddSTEPModel(const CString& fileName, CSymbolInstance* instance, gp_Trsf* placement) {
    ModelPlacementInput input;
    input.instance = instance;
    input.modelName = instance->GetSymbol() ? instance->GetSymbol()->GetName() : CString();
    input.instanceName = input.modelName;
    return PlaceSTEPModel(fileName, input, placement);
}

void CGenerateOCC::AddFacesToBox(const TopoDS_Shape& shape, Bnd_Box& box) {
    // The exact box of each face: right after reading faces carry no
    // triangulation, and the box of a curved face's control points would
    // stand well off the model.
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        Bnd_Box faceBox;
        // The last flag keeps the shape's tolerance out, which would widen the box and shift the
        // comparison with the footprint. A shape without faces leaves the box void.
        BRepBndLib::AddOptimal(faces.Current(), faceBox, Standard_False, Standard_False);
        box.Add(faceBox);
    }
}

// Reads a file into the document once and gives back its label and box; later calls with the same
// path take both from the maps. A failed read is not remembered, so the next request for that path
// tries again.
bool CGenerateOCC::ModelLabelOf(const CString& path, const CString& labelName, TDF_Label& label,
                                std::array<double, 6>& box) {
    const std::string key = path.str();
    const auto known = m_modelLabels.find(key);
    if (known != m_modelLabels.end()) {
        label = known->second;
        box = m_modelExtents[key];
        return true;
    }
    // The reader adds to a document that may already hold shapes, so the free shapes are listed
    // before and after. With 3 before and 5 after, numbers 4 and 5 are the model's.
    TDF_LabelSequence before;
    m_shapeTool->GetFreeShapes(before);
    // Counts attempts to read, failed ones included, but no hits in the maps.
    ++m_modelReads;
    bool read = false;
    try {
        STEPCAFControl_Reader reader;
        reader.SetColorMode(Standard_True);
        reader.SetLayerMode(Standard_True);
        reader.SetNameMode(Standard_True);
        read = reader.Perform(path.GetString(), m_document) == Standard_True;
    } catch (const Standard_Failure&) {
        read = false;
    } catch (const std::bad_alloc&) {
        read = false;
    }
    if (!read) {
        CAppError::SetLastError(IDS_PROBLEM_READING_STEP, path);
        return false;
    }
    TDF_LabelSequence after;
    m_shapeTool->GetFreeShapes(after);
    if (after.Length() <= before.Length()) return false;

    // A file can bring several top-level shapes. They are measured together and gathered into one
    // compound, so that a placement needs to refer to a single label.
    Bnd_Box bounds;
    TopoDS_Compound compound;
    TopoDS_Builder builder;
    builder.MakeCompound(compound);
    for (Standard_Integer i = before.Length() + 1; i <= after.Length(); ++i) {
        const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(after.Value(i));
        if (shape.IsNull()) continue;
        AddFacesToBox(shape, bounds);
        builder.Add(compound, shape);
    }
    // No face was found, so there is nothing to measure; asking a void box for its limits would
    // raise an exception.
    if (bounds.IsVoid()) return false;
    bounds.Get(box[0], box[1], box[2], box[3], box[4], box[5]);
    label = m_shapeTool->AddShape(compound, Standard_True, Standard_True);
    SetLabelName(label, labelName);
    // Both maps are filled only here, after all checks, so a path found in the first has its box
    // in the second.
    m_modelLabels.emplace(key, label);
    m_modelExtents.emplace(key, box);
    return true;
}

// Finds and reads the file, compares the model's box with the footprint's, and centres the model
// over the footprint with the attributes' offsets and rotations added. m_currentLevel must be set
// by the caller. False means that nothing was added as a placement.
bool CGenerateOCC::PlaceSTEPModel(const CString& fileName, const ModelPlacementInput& input, gp_Trsf* placement) {
    CSymbolInstance* instance = input.instance;
    const CSymbol* symbol = instance->GetSymbol();

    // The file: in a quiet run the one found before.
    CString path;
    if (m_quiet && !m_modelNameBuffer.IsEmpty()) {
        path = m_modelNameBuffer;
    } else {
        // An empty path is remembered as well, so a missing file is searched for once and not
        // again for each component that names it.
        const auto known = m_modelPaths.find(fileName.str());
        if (known != m_modelPaths.end()) {
            path = known->second;
        } else {
            path = FindSTEPModelFile(fileName, false);
            m_modelPaths.emplace(fileName.str(), path);
        }
        if (m_quiet) m_modelNameBuffer = path;
    }
    if (path.IsEmpty()) return false;

    TDF_Label model;
    std::array<double, 6> box{};
    if (!ModelLabelOf(path, input.modelName, model, box)) return false;
    // Widened before the absolute value is taken, as the lowest int has no positive counterpart.
    const long long dx = std::llabs(static_cast<long long>(ModelToDesign(box[3] - box[0])));
    const long long dy = std::llabs(static_cast<long long>(ModelToDesign(box[4] - box[1])));

    // With transformations ignored, the model's own origin goes to the instance's position: no
    // centring, no quarter turn, no offsets and no rotations. The side, the instance's angle and
    // the level still count.
    const bool ignore = m_ignoreSTEPTransformations;
    const CPoint origin = symbol ? symbol->GetOrigin() : CPoint();
    // The footprint's box in the symbol's coordinates: the placement
    // outline when the instance has one (its areas stand on the board),
    // else everything the footprint holds.
    CBox footprint;
    if (!ignore) {
        POSITION pos = nullptr;
        for (CArea* area = instance->FirstArea(pos); area; area = instance->NextArea(pos)) {
            if (!(area->GetFlags() & kFootprintBoxArea)) continue;
            const CBox onBoard = area->GetBasicExtents();
            if (onBoard.IsEmpty()) continue;
            // All four corners are needed: once the instance is turned, two opposite corners no
            // longer span the box in the symbol's coordinates.
            const CPoint corners[4] = {onBoard.BottomLeft(), onBoard.TopRight(), CPoint(onBoard.left, onBoard.top),
                                       CPoint(onBoard.right, onBoard.bottom)};
            for (const CPoint& corner : corners) {
                const CPoint local = instance->FromBoard(corner);
                // The origin is added to match the symbol's own extents, which are the fallback
                // below; it is taken off again when the middle is worked out.
                footprint.Include(CPoint(local.x + origin.x, local.y + origin.y));
            }
            // The first flagged area with an extent decides; further ones are not merged in.
            break;
        }
    }
    if (footprint.IsEmpty() && symbol) footprint = GetBasicExtents(*symbol);
    // A box without size at the symbol's origin has its middle there, so the model is centred on
    // the instance's position.
    if (footprint.IsEmpty()) footprint = CBox(origin, origin);

    const bool bottom = IsOnBottom(instance);
    const CAngle instanceAngle(CAngle::Normalized(instance->GetRotation()));
    CAngle angle = instanceAngle;

    // These members outlive the call, and MoveModelsByOffsets measures its moves from the offsets,
    // so values of an earlier model must not stay.
    m_stepOffsets = {0, 0, 0};
    m_stepRotations = {0, 0, 0};
    m_autoRotated = false;
    const auto attribute = [&](int id, CString& value) {
        return input.component ? GetInheritedAttributeValue(*m_design, *input.component, id, value)
                               : GetInheritedAttributeValue(*m_design, *instance, id, value);
    };
    if (!ignore) {
        CString text;
        if (attribute(STEPModelAttribute::kOffsets, text))
            GetModelOffsets(text, m_stepOffsets[0], m_stepOffsets[1], m_stepOffsets[2]);
        // Offsets follow the half turn that puts a part on the bottom: x is negated here, z
        // further down. Offsets (100, 50, 20) at angle 0 become (-100, 50, -20).
        if (bottom) m_stepOffsets[0] = -m_stepOffsets[0];
        // Turned by the instance's angle alone. This has to come before the quarter turn is added
        // below, which is meant for the model and not for its offsets.
        if (angle.Value() != 0) {
            const CPoint turned = PointRotate(CPoint(static_cast<int>(m_stepOffsets[0]), static_cast<int>(m_stepOffsets[1])),
                                              CPoint(), angle);
            m_stepOffsets[0] = turned.x;
            m_stepOffsets[1] = turned.y;
        }
        // A quarter turn when the long sides of footprint and model
        // disagree.
        const bool wide = footprint.Width() > footprint.Height();
        const bool square = footprint.Width() == footprint.Height();
        // A footprint 300 wide and 100 high turns a model of 100 by 300 but leaves one of 300 by
        // 100. For a square footprint the model is turned when its x size is at least its y size,
        // so 200 by 200 is turned too.
        if (wide == (dx < dy) || (square && dx >= dy)) {
            // On the bottom the model is turned over before this angle acts, which reverses the
            // sense. Three quarter turns after the turning over equal one quarter turn before it.
            angle = CAngle(CAngle::Normalized(static_cast<long long>(angle.Value()) +
                                              (bottom ? 3 : 1) * static_cast<long long>(CAngle::kQuarterTurn)));
            m_autoRotated = true;
        }
    }

    CPoint centre(ModelToDesign((box[0] + box[3]) / 2), ModelToDesign((box[1] + box[4]) / 2));
    const CPoint& position = instance->GetPosition();
    const CPoint& designOrigin = m_design->GetCoordinateOriginPosition();
    CPoint target(position.x - designOrigin.x, position.y - designOrigin.y);
    if (!ignore) {
        // The footprint's middle relative to the symbol's origin is taken the way the footprint
        // itself goes: mirrored, turned by the instance's angle, then moved to its position. The
        // model's extra quarter turn must not enter here, hence instanceAngle.
        CPoint middle((footprint.left + footprint.right) / 2 - origin.x, (footprint.bottom + footprint.top) / 2 - origin.y);
        if (instance->IsMirrored()) middle.x = -middle.x;
        if (instanceAngle.Value() != 0) middle = PointRotate(middle, CPoint(), instanceAngle);
        target = CPoint(middle.x + position.x - designOrigin.x, middle.y + position.y - designOrigin.y);
    }
    if (bottom) {
        centre.x = -centre.x;
        m_stepOffsets[2] = -m_stepOffsets[2];
    }
    // The model's centre is turned by the full angle, quarter turn included, as the model will be.
    centre = PointRotate(centre, CPoint(), angle);
    // Taking off the turned centre brings the centre, not the model's origin, onto the target:
    // target (1000, 500) and centre (200, 0) give a translation of (800, 500).
    if (!ignore) target = CPoint(target.x - centre.x, target.y - centre.y);

    if (!ignore) {
        CString text;
        if (attribute(STEPModelAttribute::kRotations, text))
            GetSTEPRotations(text, m_stepRotations[0], m_stepRotations[1], m_stepRotations[2]);
    }
    gp_Trsf transform;
    gp_Trsf modelTransform;
    MakePlacement(transform, bottom, angle, m_stepRotations[0], m_stepRotations[1], m_stepRotations[2], modelTransform);
    // The model's own zero height goes to the level, and the z limits of its box play no part:
    // level 200 and a z offset of 50 put it at 250 units.
    transform.SetTranslationPart(gp_Vec(ToModelUnits(static_cast<double>(target.x) + m_stepOffsets[0]),
                                        ToModelUnits(static_cast<double>(target.y) + m_stepOffsets[1]),
                                        ToModelUnits(static_cast<double>(m_currentLevel) + m_stepOffsets[2])));
    if (placement) *placement = transform;

    // One assembly for each placement, so that many placements of a file share the geometry read
    // once.
    const TDF_Label assembly = m_shapeTool->NewShape();
    SetLabelName(assembly, input.instanceName);
    const TDF_Label component = m_shapeTool->AddComponent(assembly, model, TopLoc_Location(transform));
    m_labels.Append(component);
    return true;
}
