// The component pass: each placed component as an instance of its body,
// and the helpers its bodies share (placement, pin cylinders, levels).

#include "stepexchange/model/CGenerateOCC.h"

#include "stepexchange/occ/OCAFApp.h"
#include "librarybasics/packages/CCompPackageLibrary.h"
#include "platform/ambridge/STEPModelTexts.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/STEPModelAttributes.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/PointFunctions.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <Quantity_Color.hxx>
#include <TDataStd_Name.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Builder.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

namespace {

// The level above the board's surface at which a body's base sits.
constexpr int kBodyStandOff = 200;
constexpr double kBodyPi = 3.141592653589793;

// gp_Trsf::SetRotation takes radians while the callers hold degrees: 90 gives about 1.5708.
double BodyRadians(double degrees) {
    return degrees * kBodyPi / 180.0;
}

// The variant whose fitting counts for the component pass: none when the
// design shows no variant, else the chosen output variant, else the
// current one.
const CVariant* ComponentPassVariant(const CDesign& design) {
    if (design.IsNoVariant()) return nullptr;
    return design.GetOutputVariant() ? design.GetOutputVariant() : design.GetCurrentVariant();
}

} // namespace

// Compares the document the cached labels came from with the current one. It has to run before a
// cache is looked up, so both GenerateComponents and PrepareStandAlone call it first; a label of
// another document would place a shape that the current one does not hold.
void CGenerateOCC::ForgetComponentLabelsOfOtherDocuments() {
    // Labels belong to one document: a run that made a new one builds and
    // reads everything again.
    if (m_componentDocument == m_document.get()) return;
    // The label and extent maps of the models go together: ModelLabelOf finds a path in
    // m_modelLabels and then reads m_modelExtents without checking. Clearing one alone would give
    // a model an all-zero box.
    m_bodyLabels.clear();
    m_modelLabels.clear();
    m_modelExtents.clear();
    m_componentDocument = m_document.get();
}

// Works in two passes: first the components, each by its model or its package body, then the
// design's own symbol instances, which get a body only from a model attribute.
bool CGenerateOCC::GenerateComponents() {
    ForgetComponentLabelsOfOtherDocuments();
    // Paths found earlier, and searches that found nothing, count for one run; clearing them lets
    // a file added to the model folders since then be found.
    m_modelPaths.clear();
    SetRange(m_design->GetComponentCount(), 0, 0, 1);
    SetPos(0);
    const CVariant* variant = ComponentPassVariant(*m_design);
    POSITION pos = nullptr;
    for (CComponent* component = m_design->FirstComponent(pos); component; component = m_design->NextComponent(pos)) {
        m_currentLevel = kBodyStandOff;
        // Without a variant this test lets all components through.
        if (variant && !component->IsFitted(variant)) continue;
        // The first symbol instance stands for the whole component: its position, side and layer
        // decide the placement.
        const CSymbolInstance* instance = component->FirstSymbolInstance();
        if (!instance || !instance->IsPlaced()) continue;
        AddComponentBody(component, nullptr);
        CheckAbort();
    }
    // The design's own symbol instances are never the footprints of its
    // components, so no component gets its model twice.
    POSITION ipos = nullptr;
    for (CSymbolInstance* instance = m_design->FirstSymbolInstance(ipos); instance;
         instance = m_design->NextSymbolInstance(ipos)) {
        if (!instance->IsPlaced()) continue;
        m_compound = TopoDS_Compound();
        TopoDS_Builder().MakeCompound(m_compound);
        // The level has to be set before AddSTEPModel, since PlaceSTEPModel takes the height from
        // m_currentLevel.
        m_currentLevel = GetComponentLevel(instance);
        CString model;
        // Unlike a component, a free instance has no package body to fall back on: without the
        // attribute, or with an empty name, nothing is added.
        if (GetInheritedAttributeValue(*m_design, *instance, STEPModelAttribute::kModel, model) && !model.IsEmpty())
            AddSTEPModel(model, instance, nullptr);
    }
    return true;
}

// An instance on an electrical layer gets the depth of that layer when it is not 0. Otherwise the
// side decides: 200 on top, and on the bottom, with a board thickness of 160000, -160000 - 200 =
// -160200.
int CGenerateOCC::GetComponentLevel(const CSymbolInstance* instance) const {
    const CLayer* layer = instance->GetLayer();
    if (layer && layer->IsElectrical()) {
        const int depth = GetLayerDepth(instance);
        if (depth != 0) return depth;
    }
    return IsOnBottom(instance) ? -m_options.boardThickness - kBodyStandOff : kBodyStandOff;
}

// Tries the component's STEP model first and then the body of its package, which is built once and
// shared through m_bodyLabels. The placement is written only when something is placed; on an early
// return it keeps what the caller put there.
void CGenerateOCC::AddComponentBody(CComponent* component, gp_Trsf* placement) {
    CSymbolInstance* instance = component->FirstSymbolInstance();
    if (!instance) return;
    m_currentLevel = kBodyStandOff;
    // A new compound instead of an emptied one: the previous one may already stand in the document
    // as another component's body.
    m_compound = TopoDS_Compound();
    TopoDS_Builder().MakeCompound(m_compound);
    m_currentLevel = GetComponentLevel(instance);

    // True ends the work here, also for an empty model name, which means no body. False, as for a
    // file that is not found or cannot be read, goes on to the package body.
    if (m_design->FindAttributeName(STEPModelAttribute::kModel) && AddComponentModel(component, placement)) return;
    // A quiet run places models only, so it never builds a package body.
    if (m_quiet || !m_packageLibrary) return;

    CCompPackageDef* definition = m_packageLibrary->GetPackageDef(component);
    if (!definition) return;
    // Footprint name and height together identify a body. Components that agree in both share one
    // label, and the first of them builds it and gives it its part's name.
    const std::string key = MakeUniqueLabelName(definition->GetFootprintName(), definition->GetHeight()).str();
    TDF_Label body;
    const auto found = m_bodyLabels.find(key);
    if (found != m_bodyLabels.end()) {
        body = found->second;
    } else {
        // The shared body must not depend on where its first component sits. It is therefore built
        // around a zero origin at a fixed level, and the component's own level is put back
        // afterwards for the translation below.
        const int baseLevel = m_currentLevel;
        m_originX = m_originY = 0;
        m_currentLevel = kBodyStandOff;
        BuildPackageBody(component, definition);
        m_originX = m_design->GetCoordinateOriginPosition().x;
        m_originY = m_design->GetCoordinateOriginPosition().y;
        m_currentLevel = baseLevel;
        // The first flag stores the compound as an assembly, with its members as separate
        // components instead of one solid block.
        body = m_shapeTool->AddShape(m_compound, Standard_True, Standard_True);
        // Bodies are named after the component's part; a component made
        // without a part gives its footprint's name.
        const CString name = component->GetPart()  ? component->GetPart()->GetName()
                             : instance->GetSymbol() ? instance->GetSymbol()->GetName()
                                                     : component->GetName();
        NameAndColourLabel(body, name, true);
        m_bodyLabels.emplace(key, body);
    }

    const CPoint& position = instance->GetPosition();
    gp_Trsf transform;
    const CAngle angle(instance->GetRotation());
    // The stored angle is in units of which kHalfTurn make 180 degrees. A full turn normalizes to
    // 0 and needs no rotation.
    if (CAngle::Normalized(angle.Value()) != 0) {
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), BodyRadians(angle.Value() * 180.0 / CAngle::kHalfTurn));
        transform.Multiply(turn);
    }
    if (IsOnBottom(instance)) {
        gp_Trsf over;
        // Mirroring about an axis is a half turn around it, not a reflection: x and z change sign
        // and the body keeps its handedness. Multiplied in after the turn, it acts on the body
        // first: (1, 2, 3) becomes (-1, 2, -3), and a turn of 90 degrees then gives (-2, -1, -3).
        over.SetMirror(gp_Ax1(gp::Origin(), gp::DY()));
        transform.Multiply(over);
    }
    // The translation is set last and replaces only the translation part, so it is neither turned
    // nor mirrored. x and y are measured from the design's coordinate origin.
    transform.SetTranslationPart(gp_Vec(ToModelUnits(position.x - m_design->GetCoordinateOriginPosition().x),
                                        ToModelUnits(position.y - m_design->GetCoordinateOriginPosition().y),
                                        ToModelUnits(m_currentLevel)));
    if (placement) *placement = transform;

    // Each component gets an assembly of its own that refers to the shared body. That way it
    // carries its own name while the geometry is stored once.
    const TDF_Label assembly = m_shapeTool->NewShape();
    const TDF_Label instanceLabel = m_shapeTool->AddComponent(assembly, body, TopLoc_Location(transform));
    NameAndColourLabel(assembly, component->GetName(), false);
    m_labels.Append(instanceLabel);
}

// Sets up what AddComponentBody needs when no run has done so. The caller's pointer owns a library
// loaded here and m_packageLibrary merely borrows it, so the caller must reset that member before
// its pointer goes.
void CGenerateOCC::PrepareStandAlone(std::unique_ptr<CCompPackageLibrary>& packages) {
    // An existing document keeps its stack, options and tools; these are set up only together with
    // a new one.
    if (m_document.IsNull()) {
        CPcbItems& items = m_design->PcbItems();
        m_stack = &items.Stack();
        m_ignoreSTEPTransformations = m_stack->IgnoreSTEPTransformations();
        m_originX = m_design->GetCoordinateOriginPosition().x;
        m_originY = m_design->GetCoordinateOriginPosition().y;
        if (!m_fixedOptions) ReadOptions();
        // A thickness of 0 would put bottom components at the level just below the top surface, so
        // the default stands in.
        if (m_options.boardThickness == 0) m_options.boardThickness = GenerateOptions::kDefaultThickness;
        m_document = NewXCAFDocument();
        m_shapeTool = XCAFDoc_DocumentTool::ShapeTool(m_document->Main());
        m_colourTool = XCAFDoc_DocumentTool::ColorTool(m_document->Main());
        m_currentColour = m_colours.GetColourValue(CPreviewColours::kComponents);
    }
    ForgetComponentLabelsOfOtherDocuments();
    // A quiet run returns from AddComponentBody before it asks for a package, so loading the
    // library would be wasted.
    if (!m_packageLibrary && !m_quiet) {
        packages = std::make_unique<CCompPackageLibrary>();
        packages->Load(m_design);
        m_packageLibrary = packages.get();
    }
}

// Finds the placement by really adding the component, so the document gains an assembly as well.
// The caller's transform must not be null; it comes back as the identity when nothing could be
// placed.
gp_Trsf& CGenerateOCC::GetComponentPlacement(gp_Trsf* placement, CComponent* component) {
    *placement = gp_Trsf();
    std::unique_ptr<CCompPackageLibrary> packages;
    PrepareStandAlone(packages);
    AddComponentBody(component, placement);
    // The library dies with the local pointer at the end of this method, so the member must not
    // keep pointing to it. A library that was there before stays set.
    if (packages) m_packageLibrary = nullptr;
    return *placement;
}

// Builds the rotation part of a placement; the caller sets the translation. The factors are the
// instance's turn, the half turn for the bottom side, then the model's own turns, so a point meets
// them in the reverse order. Among the model's turns, the one around Z acts first and the one
// around X last.
void CGenerateOCC::MakePlacement(gp_Trsf& result, bool mirror, const CAngle& angle, double rx, double ry, double rz,
                                 gp_Trsf& model) const {
    result = gp_Trsf();
    bool modelChanged = false;
    const double turns[3] = {rx, ry, rz};
    const gp_Dir axes[3] = {gp::DX(), gp::DY(), gp::DZ()};
    for (int i = 0; i < 3; ++i) {
        if (turns[i] == 0) continue;
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(gp::Origin(), axes[i]), BodyRadians(turns[i]));
        model.Multiply(turn);
        modelChanged = true;
    }
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), BodyRadians(angle.Value() * 180.0 / CAngle::kHalfTurn));
    result.Multiply(turn);
    if (mirror) {
        gp_Trsf over;
        over.SetMirror(gp_Ax1(gp::Origin(), gp::DY()));
        result.Multiply(over);
    }
    // With three turns of 0 the model transform is left out of the result, whatever it held on
    // entry.
    if (modelChanged) result.Multiply(model);
}

// Makes the pin at the origin and then moves it by a location. For a vertical pin x, y, z is the
// centre of its lower end; for a horizontal one x, y is the middle of its length. The angle is in
// degrees. On a refused size the shape comes back null and the compound is unchanged.
void CGenerateOCC::MakePinCylinder(TopoDS_Shape& shape, int radius, int length, int x, int y, int z, bool vertical,
                                   double angle, bool rounded, bool angleAsGiven, bool intoCompound) {
    shape = TopoDS_Shape();
    // The kernel refuses a radius or length of 0 or less: no cylinder.
    if (radius <= 0 || length <= 0) return;
    gp_Pnt at;
    gp_Dir axis = gp::DZ();
    if (vertical) {
        at = gp_Pnt(ToModelUnits(x), ToModelUnits(y), ToModelUnits(z));
    } else {
        // The quarter turns are added before both uses of the angle, so the start point and the
        // cylinder's direction agree.
        if (!angleAsGiven) angle += 270;
        // The start lies half a length before the middle, turned around it. With length 1000,
        // middle (0, 0) and a given angle of 0 it is (-500, 0), and the pin runs along X to (500,
        // 0).
        const CPoint start = PointRotate(CPoint(x - length / 2, y), CPoint(x, y), CAngle::FromDegrees(angle));
        at = gp_Pnt(ToModelUnits(start.x), ToModelUnits(start.y), ToModelUnits(z));
        axis = gp::DX();
    }
    const double r = ToModelUnits(radius);
    const double l = ToModelUnits(length);
    shape = BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), axis), r, l).Shape();
    // A sphere of the pin's own radius at each end adds one radius there: length 1000 and radius
    // 100 measure 1200 from tip to tip.
    if (rounded) {
        shape = BRepAlgoAPI_Fuse(shape, BRepPrimAPI_MakeSphere(gp::Origin(), r).Shape()).Shape();
        const gp_Pnt end = vertical ? gp_Pnt(0, 0, l) : gp_Pnt(l, 0, 0);
        shape = BRepAlgoAPI_Fuse(shape, BRepPrimAPI_MakeSphere(end, r).Shape()).Shape();
    }
    gp_Trsf place;
    if (angle != 0) place.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), BodyRadians(angle));
    // Has to follow SetRotation, which overwrites the translation as well.
    place.SetTranslationPart(gp_Vec(at.XYZ()));
    shape.Location(TopLoc_Location(place));
    if (intoCompound) AddToCompound(shape);
}

void CGenerateOCC::AddToCompound(const TopoDS_Shape& shape) {
    if (shape.IsNull()) return;
    TopoDS_Builder builder;
    // Starts the compound on first use, as adding to a null one would raise an error in the
    // kernel.
    if (m_compound.IsNull()) builder.MakeCompound(m_compound);
    builder.Add(m_compound, shape);
}

void CGenerateOCC::AddCylinderPrimitive(CComponent* component, const CCompDefPrim* primitive, bool cone) {
    const int* n = primitive->GetNumbers();
    // The primitive must hold six numbers. The fifth is passed before the fourth, so the order
    // here differs from the stored one on purpose of the parameter list.
    AddPinPrimitive(component, n[0], n[1], n[2], n[4], n[3], n[5] != 0, cone);
}

// Adds up thicknesses from the first layer of the stack down to and including the instance's own,
// as a negative number. Layers of 3500, 20000 and 3500 give the third one -27000. A result of 0
// makes GetComponentLevel use the side instead.
int CGenerateOCC::GetLayerDepth(const CSymbolInstance* instance) const {
    const CLayer* target = instance ? instance->GetLayer() : nullptr;
    if (!target || !m_stack) return 0;
    int sum = 0;
    for (const CLayer* layer : m_stack->Layers()) {
        sum -= static_cast<int>(layer->GetThickness());
        if (layer == target) return sum;
    }
    // A layer outside the stack has no depth.
    return 0;
}

bool CGenerateOCC::IsOnBottom(const CSymbolInstance* instance) const {
    // The data model keeps the side an instance faces in its mirror flag,
    // for embedded components on inner layers too.
    return instance && instance->IsMirrored();
}

bool CGenerateOCC::GetModelOffsets(const CString& text, long& x, long& y, long& z) const {
    return GetSTEPOffsets(m_design, text, x, y, z);
}
