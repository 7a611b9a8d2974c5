#pragma once

#include "stepexchange/colours/CPreviewColours.h"
#include "platform/stannard/CProgressDialog.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CPoint.h"

#include <Message_ProgressRange.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <Geom_Curve.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <AIS_InteractiveContext.hxx>
#include <AIS_SequenceOfInteractive.hxx>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BRepAlgoAPI_BooleanOperation;
class BRepBuilderAPI_MakeWire;
class Bnd_Box;
class CAngle;
class CCompDefPrim;
class CCompPackageDef;
class CCompPackageLibrary;
class CComponent;
class CDesignItem;
class CSymbolInstance;
class gp_Trsf;
class CBox;
class CArea;
class CBoard;
class CBoundaryShape;
class CBoardStack;
class CComplexShape;
class CConnectPoint;
class CDesign;
class CLayer;
class CSegment;
class CShape;
struct CLayerSpan;
class CPostProcess;
class CPPRItem;
class CPPRTextItem;
class CTextManager;
struct CTextString;

// The options of a model run, read from the settings section "STEP" (the
// options dialog writes them). Lengths in database units.
struct GenerateOptions {
    bool outputPads = false;
    bool outputVias = false;
    bool outputDrillHoles = false;
    bool outputTracks = false;
    bool outputCopper = false;
    bool outputDocShapes = false;
    bool outputText = false;
    bool outputMountingDrillHoles = false;
    int boardThickness = 0;
    bool noComponents = false;
    bool solidWorks = false;

    // The thickness a run uses when none is stored.
    static constexpr int kDefaultThickness = 2540;
};

// The 3D model generator: turns a PCB design into an XCAF document (one
// solid per board outline with its cut-outs, drill holes and cavities, in
// an assembly named "Board"; the layer items and component bodies come in
// later passes). Runs as a progress job; OnProcess builds the whole model.
// Model lengths are millimetres, a model point is the design point less the
// design's coordinate origin, and level 0 is the board's top surface.
//
// A run of the kernel's booleans polls the job's stop button through the
// kernel's progress indicator; a stop raises CUserException out of
// OnProcess. Kernel exceptions pass out of OnProcess too (the package
// library and the workspace slots are given back first).
//
// Threads: the thread that runs the job; no locks.
class CGenerateOCC : public CProgressDialog {
public:
    explicit CGenerateOCC(CDesign* design);
    ~CGenerateOCC() override;

    void OnProcess() override;

    // Options: read from the settings, or fixed (footprint preview: pads
    // and documentation shapes on, components on, thickness 2540).
    void ReadOptions();
    void SetFixedOptions(bool fixed) { m_fixedOptions = fixed; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    const GenerateOptions& Options() const { return m_options; }
    GenerateOptions& Options() { return m_options; }

    // Cuts every hole of a board one by one in the order of the items, as
    // a sequence of booleans, instead of as one boolean with all of them as
    // tools (the same solid; kept for comparing the two).
    void SetCutOneByOne(bool oneByOne) { m_cutOneByOne = oneByOne; }

    const Handle(TDocStd_Document)& GetDocument() const { return m_document; }
    const Handle(XCAFDoc_ShapeTool)& ShapeTool() const { return m_shapeTool; }
    // The labels the run added, in the order of adding.
    const TDF_LabelSequence& Labels() const { return m_labels; }
    bool HasLabels() const { return m_labels.Length() > 0; }
    int GetBoardCount() const { return m_boardCount; }

    double ToModelUnits(double value) const;

    // Outlines to faces and prisms (in the plane of the current level).
    // The segment's line or arc; null for a segment of no length.
    Handle(Geom_Curve) SegmentCurve(const CSegment& segment) const;
    void AddSegmentEdge(const CSegment& segment, BRepBuilderAPI_MakeWire& wire) const;
    // The closed wire of the outline's segments, each edge starting on the
    // vertex the one before ends on; null when the segments make no wire.
    TopoDS_Wire OutlineWire(const CShape& shape) const;
    // The face of a closed outline in the plane of the current level; null
    // when the outline makes none.
    TopoDS_Shape OutlineFace(const CShape& shape) const;
    // Null when the wire is not done.
    TopoDS_Shape MakeShapeFace(const CShape& shape) const;
    // Spans the levels top - height to top; the face for height 0.
    TopoDS_Shape MakeShapePrism(const CShape& shape, int top, int height);
    void AddShapeFace(const CShape& shape, bool intoCompound);
    void AddComplexShapeFaces(const CComplexShape& shape, bool intoCompound);
    void AddClosedShape(const CBoundaryShape& boundary, bool intoCompound);
    int GetCurrentLevel() const { return m_currentLevel; }
    void SetCurrentLevel(int level) { m_currentLevel = level; }
    const TopoDS_Compound& Compound() const { return m_compound; }
    void SetItemName(const CString& name) { m_itemName = name; }

    // The board pass and its parts.
    void GenerateBoards();
    void GenerateBoard(CBoard* board);
    int CountBoardCuts(CBoard* board);
    // Starting from the caller's values, lowers level through the stack
    // down to the bottom of the span's last layer and adds the span's
    // layers to height.
    void GetSpanLevels(const CLayerSpan* span, int& level, int& height) const;
    void CollectBlindSpanAreas();
    int GetBlindSpanSlot() const { return m_blindSpanSlot; }

    // Labels: named and coloured with the current colour.
    void NameAndColourLabel(const TDF_Label& label, const CString& name, bool withColour);
    // "<name><><index>", an empty name replaced by the next generated
    // package name.
    CString MakeUniqueLabelName(const CString& name, int index);
    void SetCurrentColour(const Quantity_Color& colour) { m_currentColour = colour; }
    const CPreviewColours& Colours() const { return m_colours; }

private:
    struct HoleItem;
    void Reset();
    bool IsSpanLayerDepth(const CLayerSpan* span) const;
    // The items whose holes are cut from the board, in the order of cutting.
    std::vector<const CConnectPoint*> CollectHoleItems(CBoard* board, bool countOnly) const;
    TopoDS_Shape HoleFace(const CConnectPoint& item) const;
    bool Covered(CBoard* board, const CBox& extents) const;
    void AddCutoutAreas(CBoard* board, std::vector<CArea*> areas, CComplexShape& shape, int partialSlot, bool& added);
    std::vector<CArea*> CutoutAreasOfDesign() const;
    TopoDS_Shape Extrude(const TopoDS_Shape& face, int depth) const;
    // The face of the outline with the round holes that stand clear inside
    // it (apart from its cut-outs and from each other) as inner loops; the
    // other holes are left in items.
    TopoDS_Shape FaceWithClearHoles(const CBoundaryShape& outline, std::vector<const CConnectPoint*>& items) const;
    // Cuts the tools from the piece: one boolean with all of them, or one
    // after another; polls the stop button.
    TopoDS_Shape CutAll(const TopoDS_Shape& piece, const TopTools_ListOfShape& tools);
    void CutSpanAreas(TopTools_ListOfShape& tools, int partialSlot);
    void AddBoardLabel(const TopoDS_Shape& piece);
    void HandOver(const TopoDS_Shape& piece, bool intoCompound);

    CDesign* m_design = nullptr;
    GenerateOptions m_options;
    int m_currentLevel = 0;
    bool m_fixedOptions = false;
    bool m_quiet = false;
    bool m_ignoreSTEPTransformations = false;
    bool m_fuseMode = false;
    bool m_cutOneByOne = false;
    // The pieces fuse mode gathers, united at the end of the string.
    TopTools_ListOfShape m_fusePieces;
    TDF_LabelSequence m_labels;
    Handle(XCAFDoc_ShapeTool) m_shapeTool;
    Handle(XCAFDoc_ColorTool) m_colourTool;
    Handle(TDocStd_Document) m_document;
    TopoDS_Compound m_compound;
    Quantity_Color m_currentColour;
    int m_boardCount = 0;
    CPreviewColours m_colours;
    CString m_itemName;
    CString m_generatedPackageName;
    CString m_textName;
    int m_originX = 0;
    int m_originY = 0;
    int m_blindSpanSlot = -1;
    CBoardStack* m_stack = nullptr;

public:
    // Component bodies (CGenerateOCC_bodies.cpp, _primitives.cpp): every
    // placed, fitted component as an instance of its body, which is built
    // once per footprint name and height from the package definition, or is
    // the component's STEP model (CGenerateOCC_models.cpp). Bodies are built
    // in the package's own frame (coordinate origin (0, 0)); the placement
    // moves them onto the board.
    bool GenerateComponents();
    void AddComponentBody(CComponent* component, gp_Trsf* placement);
    // The transform the component's body is placed with (adds it to the
    // document as the pass does). Outside a run it prepares a document and
    // a package library of its own.
    gp_Trsf& GetComponentPlacement(gp_Trsf* placement, CComponent* component);
    void BuildPackageBody(CComponent* component, const CCompPackageDef* definition);
    // The primitive builders; a primitive the kernel cannot build (a zero or
    // negative radius or height) adds nothing.
    void AddBoxPrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddPipePrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddSpherePrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddHexPrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddDiskPrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddElbowPrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddShapePrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddScrewPrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddPrismPrimitive(CComponent* component, const CCompDefPrim* primitive);
    void AddCylinderPrimitive(CComponent* component, const CCompDefPrim* primitive, bool cone);
    void AddPinPrimitive(CComponent* component, int x, int y, int z, int height, int radius, bool rounded, bool cone);
    void AddConeBody(int radius, int height, int x, int y, int z, bool ball);
    void AddSphereBody(int radius, int x, int y, int z);
    void AddElbowLegs(int radius, int x, int y, int z, int dx, int dy, int dz, double angle, bool direction);
    // A flat ring between the outer and the inner outline at the current
    // level.
    void AddShapeFaceWithHole(const CShape& outer, const CShape& inner, bool intoCompound);

    // Body helpers. A model point is moved by the model transform (with the
    // extra rotations, degrees), mirrored about Y when asked, then turned
    // by the angle.
    void MakePlacement(gp_Trsf& result, bool mirror, const CAngle& angle, double rx, double ry, double rz,
                       gp_Trsf& model) const;
    // Lengths in design units, used without the coordinate origin; a
    // horizontal cylinder is centred on (x, y) and lies along angle + 270
    // degrees unless the angle is as given. Null for a radius or length of
    // 0 or less.
    void MakePinCylinder(TopoDS_Shape& shape, int radius, int length, int x, int y, int z, bool vertical, double angle,
                         bool rounded, bool angleAsGiven, bool intoCompound);
    // Minus the depth of the bottom of the instance's layer below the top
    // of the stack; 0 for an instance on no layer of the stack.
    int GetLayerDepth(const CSymbolInstance* instance) const;
    bool IsOnBottom(const CSymbolInstance* instance) const;
    // The base level of a component's body (design units).
    int GetComponentLevel(const CSymbolInstance* instance) const;
    bool GetModelOffsets(const CString& text, long& x, long& y, long& z) const;

    // STEP models (CGenerateOCC_models.cpp).
    bool AddComponentModel(CComponent* component, gp_Trsf* placement);
    bool AddSTEPModel(const CString& fileName, CComponent* component, gp_Trsf* placement);
    bool AddSTEPModel(const CString& fileName, CSymbolInstance* instance, gp_Trsf* placement);
    // The exact box of every face of the shape.
    static void AddFacesToBox(const TopoDS_Shape& shape, Bnd_Box& box);
    // What the last placed model used.
    const std::array<long, 3>& GetLastSTEPOffsets() const { return m_stepOffsets; }
    const std::array<double, 3>& GetLastSTEPRotations() const { return m_stepRotations; }
    bool WasAutoRotated() const { return m_autoRotated; }
    // Model files read by this generator (each at most once).
    int GetModelReadCount() const { return m_modelReads; }

    // The label of a body built from a package definition, by its key.
    const std::map<std::string, TDF_Label>& BodyLabels() const { return m_bodyLabels; }
    const std::map<std::string, TDF_Label>& ModelLabels() const { return m_modelLabels; }

private:
    struct ModelPlacementInput;
    bool PlaceSTEPModel(const CString& fileName, const ModelPlacementInput& input, gp_Trsf* placement);
    // The model file's label and box, read on first use; false when the file
    // cannot be read or holds no shape.
    bool ModelLabelOf(const CString& path, const CString& labelName, TDF_Label& label, std::array<double, 6>& box);
    void AddToCompound(const TopoDS_Shape& shape);
    // Moves a point of a primitive from the symbol's coordinates into the
    // package's own (generated definitions), or leaves it (User).
    CPoint PackagePoint(int x, int y) const;
    void ForgetComponentLabelsOfOtherDocuments();
    // Begins what GetComponentPlacement needs outside a run.
    void PrepareStandAlone(std::unique_ptr<CCompPackageLibrary>& packages);

    CCompPackageLibrary* m_packageLibrary = nullptr; // of the run, not owned
    const TDocStd_Document* m_componentDocument = nullptr;
    std::map<std::string, TDF_Label> m_bodyLabels;
    std::map<std::string, TDF_Label> m_modelLabels;
    std::map<std::string, std::array<double, 6>> m_modelExtents;
    bool m_userPackage = false;
    CPoint m_symbolOrigin;
    std::array<long, 3> m_stepOffsets{0, 0, 0};
    std::array<double, 3> m_stepRotations{0, 0, 0};
    bool m_autoRotated = false;
    CString m_modelNameBuffer;
    // Model names already looked up in this run, with the file each found
    // (empty: none).
    std::map<std::string, CString> m_modelPaths;
    int m_modelReads = 0;

public:
    // The preview side (CGenerateOCC_preview.cpp). A preview generator
    // displays what it builds in the preview's interactive context, into the
    // preview's document; a generator made for one model path shows that
    // STEP file alone with three axis rods.
    explicit CGenerateOCC(const CString& modelPath);
    // Sets the preview flag; a null context leaves the run headless.
    void SetViewContext(const Handle(AIS_InteractiveContext)& context);
    void SetDocument(const Handle(TDocStd_Document)& document) { m_document = document; }
    void SetSolidDisplay(bool solid) { m_solidDisplay = solid; }
    bool IsPreview() const { return m_preview; }
    bool IsQuiet() const { return m_quiet; }
    bool GetSolidDisplay() const { return m_solidDisplay; }
    // Resets the preview and takes the path; the next run builds anew.
    void SetModelPath(const CString& path);
    // Forgets the model file that a quiet run found.
    void ClearModelPath() { m_modelNameBuffer.Empty(); }
    const CString& GetModelPath() const { return m_modelPath; }
    const CString& GetModelNameBuffer() const { return m_modelNameBuffer; }
    // Takes everything off the view and forgets the labels of the last run
    // (the document keeps them); reloads the colours.
    void ResetPreview();
    // Shows the label in the context; keep: the object joins the displayed
    // objects that the live offsets move.
    void DisplayLabel(const TDF_Label& label, bool withColour, bool keep);
    bool ShowSingleModel();
    void ShowModelAxes(const Bnd_Box& box);
    // Moves the displayed objects by the change of the STEP offsets text.
    void MoveModelsByOffsets(const CString& text);
    const AIS_SequenceOfInteractive& DisplayedObjects() const { return m_displayed; }
    // Objects shown in the context by this generator (axis rods included).
    int GetShownCount() const { return m_shownCount; }

private:
    // The single-model run of OnProcess; false when this is no such run.
    bool RunSingleModel();
    // The free shapes of the document before a run, and the display of
    // those the run added (the preview shows what a run builds).
    std::vector<TDF_Label> FreeShapes() const;
    void DisplayNewShapes(const std::vector<TDF_Label>& before);
    void ShowObject(const Handle(AIS_InteractiveObject)& object);

    Handle(AIS_InteractiveContext) m_context;
    AIS_SequenceOfInteractive m_displayed;
    bool m_preview = false;
    bool m_solidDisplay = false;
    CString m_modelPath;
    int m_shownCount = 0;

public:
    // Layer items (CGenerateOCC_layers.cpp): the items of one layer, as
    // post-processing gathers them, each face a label of its own named
    // "<reference> <layer>"; top layers at +100, bottom ones at
    // -thickness - 100, an inner layer under a blind-span area 100 above the
    // bottom of the span's last layer, clipped to the area. A null layer
    // does nothing. The layer's workspace slot goes back on every way out.
    // The five passes in order: top silk, top copper, the blind spans,
    // bottom copper, bottom silk; the overall bar steps after each but the
    // blind spans.
    void GenerateLayers();
    bool GenerateLayer(CLayer* layer, const CLayerSpan* span, const CArea* clip);
    void GenerateBlindSpanLayers();
    bool AddLayerItems(CLayer* layer, const CPostProcess& items, const CLayerSpan* span);
    // One stroke piece per segment of the item's line width; nothing for
    // width 0.
    void AddStrokedShape(const CShape& shape, const CPPRItem& item, bool intoCompound);
    // Text (CGenerateOCC_text.cpp): one label of a compound of the text's
    // faces, named by the text name, which then counts up. The shape-info
    // slot and fuse mode are given back on every way out.
    void AddText(const CPPRTextItem& item);
    const CString& GetTextName() const { return m_textName; }
    bool IsFuseMode() const { return m_fuseMode; }
    // Called before each layer item is built and before each pen run of a
    // stroke text is united (tests make a run fail there).
    void SetLayerItemHook(std::function<void(const CPPRItem&)> hook) { m_layerItemHook = std::move(hook); }

private:
    // Stores the plane curve of every edge of the shape's faces (the STEP
    // writer would work each out again from the bounds of the whole face).
    static void StorePlaneCurves(const TopoDS_Shape& shape);
    bool MakeOutlineWire(const CShape& shape, TopoDS_Wire& wire) const;
    // The piece less the holes (one boolean; one by one if that fails).
    static TopoDS_Shape CutHoles(const TopoDS_Shape& piece, const TopTools_ListOfShape& holes);
    // The faces and solids of the shape in one compound, nested compounds
    // opened, so that each becomes a part of the label's assembly.
    static TopoDS_Compound FlatCompound(const TopoDS_Shape& shape);
    // The shape a layer label holds: a lone face as itself (one part in the
    // file), else the flat compound (a part for each face or solid).
    static TopoDS_Shape LabelShape(const TopoDS_Shape& shape);
    // Runs the boolean of one argument with all the tools at once, on this
    // thread; whether it gave a result.
    static bool RunBoolean(BRepAlgoAPI_BooleanOperation& operation, const TopoDS_Shape& argument,
                           const TopTools_ListOfShape& tools, const Message_ProgressRange& range = {});
    // The outline less the round hole, handed over as its own label.
    void AddPadFaceWithHole(const CShape& outline, const CShape& hole);
    // The outline's face (outer) with a round hole that stands clear inside
    // the outline as its inner loop: the face a boolean cut gives, made
    // directly. Null for any other hole.
    TopoDS_Shape FaceWithRoundHole(const TopoDS_Shape& outer, const CShape& outline, const CShape& hole) const;
    void AddStrokeText(CTextManager& text, const CPPRTextItem& item);
    // The gathered pieces united into the compound: in one boolean, or one
    // by one when that fails, a piece whose fuse throws added as it is.
    void FusePiecesIntoCompound();
    void AddTextBar(CTextManager& text, const CTextString& string, int offset);
    std::function<void(const CPPRItem&)> m_layerItemHook;
};
