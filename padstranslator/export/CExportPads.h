#pragma once

#include "padstranslator/export/CExport.h"
#include "padstranslator/export/CExportWriter.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBoardArea;
class CBoardGroup;
class CBoardCopper;
class CCallOut;
class CComponent;
class CDimension;
class CDrillTable;
class CLayer;
class CLibraryFile;
class CNet;
class CNetClass;
class CNode;
class CPad;
class CSymbolInstance;
class CTextStyle;
class CTrackStyle;
class CLineStyle;
class CPcbComponent;
class CScmComponent;
class CComponentLibrary;
class CFreeCopper;
class CFreePad;
class CFreeText;
class CShape;
class CSymbol;
class CScmSheetDesign;
class CScmPartType;
class CScmText;
class CDesignShape;
class CSheetBlock;
class CBlockPort;
class CBlockPin;
class CBus;
class CBusTerminal;
class CTrack;
class CProject;
class CTransferChoices;
class CValuePositions;
struct CValuePosition;

// What the translator writes: the export type of a run.
enum EExportType : int {
    ExportPartLibrary = 0,
    ExportPcbSymbolLibrary = 1,
    ExportScmSymbolLibrary = 2,
    ExportPcbDesign = 3,
    ExportScmDesign = 4,
    ExportProject = 5,
};

// The PADS ASCII export: the driver of one run, its output file and the
// record writers of every file kind. One object lives for one entry-point
// call, on the caller's thread.
class CExportPads : public CSectionExport {
public:
    CExportPads();
    ~CExportPads() override;

    // What ExportThis and Validate set up before a run.
    void SetSource(int exportType, const CString& sourcePath, bool interactive);
    // Opens the source of that type and closes it again, writing nothing.
    bool ValidateSource(int exportType, const CString& path);

    CExportWriter& Writer() { return *m_writer; }

    // --- Units and numbers (shared by every file) --------------------------
    void SelectNumberFormat(std::string_view unitsChoice, const CDesign* design);
    const CString& GetUnitsWord() const { return m_unitsWord; }
    bool IsNativeUnits() const { return m_nativeUnits; }
    CString FormatLength(int length) const;
    void WriteLength(int length);
    void WritePoint(const CPoint& point);
    void WriteInt(int value);
    void WriteReal(double value);
    void WriteAngle(const CAngle& angle);
    void WriteArcAngle(const CAngle& angle, bool direction);
    static CString PadKeyword(std::string_view keyword);
    // The design's display unit: 0 metric, 1 mils, 2 inches, -1 another.
    static int DesignUnitCode(const CDesign& design);
    // The word of a pad shape code; empty outside 0 .. 23.
    static std::string_view PadShapeWord(int shape);
    // The next generated line-item name, "QOR%d".
    CString NextLineItemName();
    int GetLineItemCounter() const { return m_lineItemCounter; }
    // A token quoted only when it holds a blank.
    void WriteNameToken(std::string_view text);

    // --- Drawing pieces, texts and terminals --------------------------------
    int GetLayerNumber(const CLayer* layer) const;
    // The PADS numbers of a design's layers: 1 (top) to the electrical
    // layer count (bottom), non-electrical layers above it.
    void SetLayerNumber(const CLayer* layer, int number);
    void SetElectricalLayerCount(int count) { m_electricalLayerCount = count; }
    void WritePieceType(const CShape& shape, bool filled, const CLayer* layer);
    void WriteDrawingPiece(const CShape& shape, const CLineStyle* lineStyle, const CLayer* layer,
                           const CPoint& origin, bool filled, std::string_view keyword);
    // The pieces a drawing piece adds to a decal's count: itself and its cut-outs.
    static int CountPieceRecords(const CShape& shape);
    void WriteTextItem(const CFreeText& text, const CPoint& origin);
    void WriteTerminal(const CFreePad& pad, const CPoint& origin);
    int CountDrawingPieces(const CSymbol& symbol) const;
    static int CountTextItems(const CSymbol& symbol);

    // --- Pad stacks ----------------------------------------------------------
    void WritePadShape(const CPadStyle& style, bool drill, const CAngle& angle);
    void WritePadExceptionShape(const CPadStyleException& exception, bool drill, const CAngle& angle);
    void WriteSlotFields(const CPadStyle& style);
    void WritePadStack(const CPadStyle& style, bool via, std::string_view pinText, const CAngle& angle);
    static bool SameExceptionShape(const CPadStyleException& a, const CPadStyleException& b);
    static CString RemoveBlanks(const CString& text);

    // --- Part decals and the decal library (.d) -----------------------------
    void WritePartDecal(CSymbol& symbol);
    // The head of a decal after its name, and its pieces and texts.
    void WriteDecalHead(const CSymbol& symbol, int terminals, int stacks);
    void WriteDecalDrawing(const CSymbol& symbol);
    // The pads a decal writes, by number (pads without one numbered on).
    static std::map<int, CFreePad*> NumberedPads(CSymbol& symbol);
    bool WriteDecalLibrary();

    // --- Part types and the part library (.p) --------------------------------
    bool WritePartLibrary();
    void WritePartType(const CComponentLibrary& library, const CString& name);
    void WriteGatePins(const CScmComponent* component, const CPcbComponent* pcb);
    static bool SameGateMapping(const CPcbComponent& a, const CPcbComponent& b);
    static int HighestSymbolPin(const CScmComponent* component, const CPcbComponent* pcb);
    static int CountPartAttributes(const CScmComponent* component, const CPcbComponent* pcb);
    bool NeedsPinMap(const CPcbComponent& pcb) const;
    static bool IsAllDigits(std::string_view text);
    static int CountPcbSignalPins(const CPcbComponent& pcb);
    void WriteSignalPins(const CPcbComponent& pcb);
    void WritePinMap(const CPcbComponent& pcb, int count);
    void WritePartAttributes(const CScmComponent* component, const CPcbComponent* pcb);
    static CString NormaliseLineEnds(const CString& text);

    // --- CAE decals and the schematic symbol library (.c) -------------------
    bool WriteCaeDecalLibrary();
    void WriteCaeDecal(const CSymbol& symbol);
    // The label lines of a decal from the value position of its name (null:
    // the default label at the origin).
    void WriteCaeDecalLabels(const CValuePosition* label, const CPoint& origin);
    void WriteCaeDecalTextSizes(const CSymbol& symbol);
    void WriteCaeDecalPin(const CFreePad& pad, const CPoint& origin);
    void WriteCaeDecalPin(const CPoint& position, const CPadStyle* style, const CValuePositions& labels,
                          const CPoint& origin);

    // --- Schematic design files (.txt) -----------------------------------
    // The schematic design file of the source; false when it does not open.
    bool WriteSchematicDesign();
    // The sections of a sheet that is open already (CExportPads_scm*.cpp).
    void WriteSchematicBody(CScmSheetDesign& sheet);
    void WriteSchematicHeader();
    void WriteSheetLine();
    void AssignSchematicSymbols();
    void WriteSchematicOnlyList();
    void WriteCaeDecalSection();
    // The drawn members of a block or block port: shapes, texts and pins.
    struct GroupMembers {
        std::vector<const CDesignShape*> shapes;
        std::vector<const CScmText*> texts;
        std::vector<const CBlockPin*> pins;
    };
    // The head, labels, pieces and texts of a block's or block port's decal.
    void WriteGroupDecalHead(const CString& name, const GroupMembers& members, int pins, const CValuePosition* label,
                             const CPoint& origin);
    // A sheet's text as a text item.
    static CFreeText SheetTextItem(const CScmText& text);
    void WriteBlockCaeDecal(CSheetBlock& block);
    void WriteBlockPortCaeDecal(CBlockPort& port);
    void WriteSchematicPartTypes();
    bool IsSchematicOnlyInstance(const CComponent& instance) const;
    void WriteSchematicPartType(const CScmPartType& type);
    static int HighestMappedPin(const CScmPartType& type);
    CString FindFootprintName(const CScmPartType& type) const;
    void WriteBlockPartType(const CSheetBlock& block);
    CString BlockContentsName(const CSheetBlock& block) const;
    void WriteScmLinesSection();
    void WriteScmTextSection();
    void WriteSchematicParts();
    CString SymbolInstanceName(const CSymbolInstance& instance) const;
    int HiddenFlags(const CSymbolInstance& instance) const;
    void WritePartLabels(const CSymbolInstance& instance, const CPoint& placement);
    bool NextLabelKey(const CComponent& instance, int& position, CString& key) const;
    void WriteAttributeValues(const CComponent& instance);
    void WritePinValuePositions(const CSymbolInstance& instance);
    void WriteSchematicBlock(const CSheetBlock& block);
    static int BlockHiddenFlags(const CSheetBlock& block);
    void WritePortValuePositions(const CSheetBlock& block);
    void WriteLabelLine(const CPoint& point, const CAngle& angle, const CTextStyle* style, const CString& key);
    // The pad style a pin names: its own, or for a style without a name the
    // sheet's pad style of the same values.
    const CPadStyle* NamedPadStyle(const CPadStyle* style) const;
    void WriteBusesSection();
    void WriteOffPageSection();
    void WriteTieDotsSection();
    void WriteConnectionSection();
    void WriteNetSignal(const CNet& net);
    // The token naming a wire's end; bus end set for a bus terminal.
    void WriteEndPoint(const CNode* node, bool& busEnd);
    CString NodeToken(const CNode* node, bool& quote) const;
    int BusEntryDirection(const CNode* node) const;
    void WriteNetNamesSection();
    void WriteNetNameLabel(const CNet& net, const CNode& node, const CScmText* label);
    void WriteScmNetClassesSection();
    // The buses of the sheet, in design order.
    std::vector<CBus*> SheetBuses() const;
    // Where a bus meets its terminal's first position; null when no
    // segment of the bus passes through it.
    static const CSegment* BusSegmentAt(const CBus& bus, const CPoint& point);
    // The sheets of one output file count from 1; a project export sets
    // the count of its schematic sheets and the project.
    void SetSheetCount(int count) { m_sheetCount = count; }
    void SetProject(CProject* project) { m_project = project; }
    // Component library files (.cml) looked up for the footprint of a part
    // type without a PCB component.
    void SetComponentLibraries(std::vector<CString> paths) { m_componentLibraries = std::move(paths); }

    // --- PCB design files (.asc) ---------------------------------------------
    // The PCB design file of the source; false when the source does not open.
    bool WritePcbDesign();
    // Reports a source the host form refuses, at the file and line given.
    void ReportSourceFormError(const std::string& error) const;
    // The file body of a design that is open already (everything between
    // the opening of the output and its end marker).
    void WritePcbDesignBody(CDesign& design);
    // Layer numbers and the layer data (CExportPads_layers.cpp).
    void NumberLayers();
    void WriteLayerData();
    int GetRoutingLayerCount() const { return m_routingLayerCount; }
    // The header: via pad style names, styles, settings and design rules
    // (CExportPads_header.cpp).
    void NameViaStyles();
    void WritePcbHeader();
    void WriteUnitsRecord();
    // A settings line of a text size: keyword, height, width, font.
    void WriteTextSizeRecord(const char* keyword, const CTextStyle* style);
    void WriteGridRecords();
    void WritePadStyleRecord(const CPadStyle& style);
    void WritePadStyleException(const CString& styleName, const CPadStyleException& exception);
    void WriteTextStyle(const CTextStyle& style);
    void WriteLineStyle(const CLineStyle& style);
    void WriteTrackStyle(const CTrackStyle& style);
    void WriteNetClass(const CNetClass& netClass);
    void WriteNetClassesSection();
    // Decals, part types, parts and free pads (CExportPads_parts.cpp).
    void NameDeviantInstances();
    void WritePcbPartDecals();
    void WriteDeviantDecal(const CSymbolInstance& instance);
    void WriteLocalPadDecals();
    void WritePcbPartTypes();
    void WritePcbParts();
    void WriteFreePads();
    void WriteGroupTexts(const CBoardGroup& group);
    // The board's lines, texts, dimensions, call-outs and drill tables
    // (CExportPads_lines.cpp).
    void WriteLinesSection();
    void WriteTextSection();
    void WriteLineItemHeader(bool copper, const CString& name, int pieces, int number, const CNet* net,
                             const CString& extra);
    void WriteDimension(const CDimension& dimension, int& counter);
    void WriteCallOut(const CCallOut& callOut, int& counter);
    void WriteDrillTable(const CDrillTable& table, int& counter);
    void WriteRemainingCopperLines();
    void WriteBitmaps();
    // Signals (CExportPads_routes.cpp, CPadsRouteWriter).
    void WriteSignals();
    void WriteNodeReference(const CNode* node);
    // Copper pours (CExportPads_pours.cpp).
    void MarkPouredCopper();
    void WritePoursSection();
    void WritePourPiece(const CShape& shape, int width, const CLayer* layer);

    // What the PCB writer keeps per item of the design being written.
    CString GetDeviantName(const CSymbolInstance& instance) const;
    CString GetLocalDecalName(const CPadStyle& style) const;
    const CBoardArea* GetPourMark(const CBoardCopper& copper) const;
    bool IsWritten(const CDesignItem& item) const;
    void MarkWritten(CDesignItem& item);
    bool IsNodeWritten(const CDesignItem& item) const;
    void MarkNodeWritten(CDesignItem& item);
    // The pads of a placed component instance, in the instance's order.
    const std::vector<CPad*>& InstancePads(const CSymbolInstance& instance) const;
    // The pads of the board that belong to no component, in board order.
    const std::vector<CPad*>& FreePads() const { return m_freePads; }
    const CPoint& GetDesignCentre() const { return m_designCentre; }
    int GetDefaultTrackWidth() const { return m_defaultTrackWidth; }
    CDesign* GetDesign() const { return m_design; }
    // The number of the next generated via pad style name, for the whole
    // process.
    static int s_viaStyleCounter;

    // --- Interactive runs and projects (CExportPads_batch.cpp, _project) -----
    // The jobs of the transfer dialog's choices: one per chosen source, a
    // project as its designs. The run answers 2 only when every job wrote
    // its file; each failure has been reported once.
    void RunBatch(const CTransferChoices& choices);
    // The project's PCB designs, one file each, and its sheets in one file,
    // each through a progress job; false when any of them failed.
    bool ExportProjectWithDialog(const CString& projectPath, const CString& targetText);
    // The project's sheets into one file without a window (with validate
    // only: whether every sheet's file exists); false on any failure.
    bool ExportProjectDirect(const CString& projectPath, const CString& targetPath);
    // Whether the file starts with a project's record head.
    static bool IsProjectFile(const CString& path);
    // The design file of a project item: the project's folder with the
    // item's name and extension.
    static CString ProjectItemPath(const CString& projectPath, const CString& itemName);

    int GetExportType() const { return m_exportType; }
    void SetExportType(int type) { m_exportType = type; }
    void SetValidateOnly(bool validateOnly) { m_validateOnly = validateOnly; }
    void SetMultiplePinFlag(bool flag) { m_multiplePins = flag; }

protected:
    void Run() override;
    bool WriteDocument() override;
    bool OpenOutput(const CString& path) override;
    void CloseOutput() override;
    void DiscardOutput() override;
    void ReportOutputError(const CString& reason) override;
    CExportWriter* GetWriter() override { return m_writer.get(); }

private:
    // The writer of one export type; false when the source does not open.
    bool WriteOfType(int exportType);
    // One progress job to m_targetPath; true when it wrote its file.
    bool RunJob();
    // The project, open in the host or read for the export; null (reported)
    // when it does not open.
    CProject* OpenProject(const CString& path);
    void CloseProject(CProject* project);
    // Writes the sheets of the open project into the kept-open output.
    bool WriteProjectSheets(CProject& project, const CString& projectPath, bool withDialog);
    // The design the entry point was given: it serves the report until a
    // design writer has run.
    CDesign* m_hostDesign = nullptr;
    bool m_designWriterRan = false;
    // Opens the source library; reports once when it does not open.
    bool OpenSource(CLibraryFile& library) const;
    // The decal (.d) or CAE decal (.c) library from the symbol library.
    bool WriteSymbolLibrary(bool caeDecals);
    void WriteDrillFields(const CPadStyle& style);
    void WritePieceCorners(const CShape& shape, const CPoint& origin);
    void WriteCutouts(const CShape& shape, const CLineStyle* lineStyle, const CLayer* layer, const CPoint& origin,
                      bool filled);
    void WriteLayerField(const CLayer* layer, bool forText);

    std::unique_ptr<CExportWriter> m_writer;
    CString m_sourcePath;
    int m_exportType = ExportPartLibrary;
    bool m_interactive = true;
    bool m_validateOnly = false;
    bool m_keepOutputOpen = false;
    bool m_outputOpened = false;
    bool m_multiplePins = false;
    std::unique_ptr<CPadStyle> m_defaultPadStyle;
    CPoint m_designCentre;
    // Scratch slots of the design items, allocated with the export.
    std::array<int, 15> m_slots{};
    // Whether a cut-out is preceded by a line-item header of its own: only
    // where pieces are line items; inside a decal the cut-outs are pieces
    // counted in the decal's head.
    bool m_cutoutHeaders = false;
    int m_electricalLayerCount = 0;
    int m_arcAnglePrecision = 10;

    // The workspace slots of the export (m_slots), by use.
    enum DesignSlot : std::size_t {
        kWrittenSlot = 0,     // items another record has written already
        kNodeWrittenSlot = 1, // pads and vias named in the signal sections
        kPourSlot = 2,        // poured copper: the pour outline that holds it
        kDeviantNameSlot = 3, // deviant instances: their decal's name
        kDeviantCountSlot = 4,
        kLocalDecalSlot = 5, // pad styles of free pads: their decal's name
        kLayerNumberSlot = 6, // layers: their PADS number (library layers carry none)
        kGateNameSlot = 7,    // symbol instances: their gate letters after renumbering
        kGeneratedSymbolSlot = 8, // blocks and block ports: their symbol's name
        kScmOnlySlot = 9,     // part types written as schematic-only symbols
        kBusNameSlot = 10,    // buses: "@@@B%d"
        kOffPageSlot = 11,    // bus terminals, schematic-only instances, block ports: "@@@O%d"
        kTieDotSlot = 12,     // junctions: "@@@D%d"
        kDesignSlots = 13,    // slots 0 .. 12 hold values of one design only
    };
    // The PCB design being written.
    void IndexDesignPads(CDesign& design);
    void SetName(int slot, CDesignItem& item, const CString& name);
    CString GetName(int slot, const CDesignItem& item) const;
    void FreeDesignSlots();
    bool m_pcbDesignMode = false;
    int m_routingLayerCount = 0;
    int m_defaultTrackWidth = 0;
    std::vector<CString> m_itemNames; // names kept in slots, by value - 1
    std::unordered_map<const CSymbolInstance*, std::vector<CPad*>> m_instancePads;
    std::vector<CPad*> m_freePads;
    bool m_anyPoured = false;

    // The schematic sheet being written and what its writer keeps.
    CScmSheetDesign* m_sheet = nullptr;
    CProject* m_project = nullptr;
    int m_sheetCounter = 1;
    int m_sheetCount = 1;
    int m_generatedSymbolCounter = 1;
    std::vector<CString> m_componentLibraries;
    // Per part type (in part type order) its components, in design order.
    std::vector<std::pair<const CScmPartType*, std::vector<CComponent*>>> m_typeInstances;
    std::vector<const CScmPartType*> m_scmOnlyTypes;

    // Units state.
    bool m_nativeUnits = false;
    CString m_unitsWord = "MILS";
    int m_decimals = 2;
    double m_unitsPerUserUnit = 2540.0;
    int m_lineItemCounter = 0;
};
