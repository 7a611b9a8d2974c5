#pragma once

#include "stepexchange/colours/CPreviewColours.h"
#include "platform/stannard/CProgressDialog.h"
#include "platform/mfc/CString.h"

#include <Message_ProgressRange.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <vector>

class BRepBuilderAPI_MakeWire;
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
    void AddSegmentEdge(const CSegment& segment, BRepBuilderAPI_MakeWire& wire) const;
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
    TopoDS_Shape m_fusedShape;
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
};
