#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/dovecrest/CSectionImport.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CPoint.h"
#include "platform/wistram/CTypeFontList.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CBaseDesign;
class CBlock;
class CBox;
class CComponent;
class ScmPageIndex;
class CBlockInstance;
class CBus;
class CBusTerminal;
class CBusTerminalInfo;
class CConnectPoint;
class CDesignItem;
class CJunction;
class CLineStyle;
class CNet;
class CNode;
class CPad;
class CPadStyle;
class CPage;
class CPart;
class CPartPin;
class CScmItems;
class CScmText;
class CShape;
class CSymbol;
class CSymbolInstance;
class CTextStyle;
class CTrack;
class CTypeFont;
struct CRuntimeClass;
class CTrackStyle;

// What a port or block-port symbol is made from (GetPortSymbol): the file's
// style code (0 to 7), input/output code (0 to 3), length in file units,
// colours, whether it is a port (else a block port), the font of its name
// and where the name stands (text-offset kind 0, 1 or 2).
struct CPortLook {
    int style = 0;
    int io = 0;
    int length = 0;
    unsigned colour = 0;
    unsigned fillColour = 0;
    bool isPort = true;
    int fontIndex = 0;
    int textOffset = 0;
};

// A sheet entry of a sheet symbol (AddSheetEntry): the edge it stands on
// (0 left, 1 right, 2 top, 3 bottom; others at the corner), its distance
// along the edge in design units, the port style code of its outline, its
// colours, its name (converted already) and the style of the name.
struct CSheetEntryLook {
    int side = 0;
    int distance = 0;
    int style = 0;
    unsigned colour = 0;
    unsigned fillColour = 0;
    CString name;
    CTextStyle* textStyle = nullptr;
};

// The base of the Protel schematic readers (text schematic, record
// schematic, project): what they share of the reading of a sheet. It keeps
// the page being filled and the reading modes, prepares the styles of a
// sheet, turns file numbers (fonts, line widths, pin types) into the
// design's styles and types, converts Protel's text escapes, makes the
// generated port, block-port and power symbols, and turns the wires,
// junctions, bus entries, labels, ports, power objects and sheet entries of
// the page into nets (the connectivity passes and the finishing sequence).
//
// The passes keep the results of scans in design order that restart after
// each change; they find their candidates through position indexes of the
// page (ConnectivityIndex) that yield them in that same order.
//
// Everything runs on the calling thread; the reader holds no statics.
class QUILLSBY_API CImportProtelScm : public CSectionImport {
    DECLARE_DYNAMIC(CImportProtelScm)
public:
    using PartMap = std::map<CString, CPart*>;

    CImportProtelScm();
    ~CImportProtelScm() override;

    CImportDialog* GetCreateDesignDialog(const CString& name) override;
    CString GetProduct() override { return "Altium/Protel"; }

    // Modes and the page, set by a parent reader or the entry points.
    void SetSheet(bool sheet) { m_SheetMode = sheet; }
    // A sheet read as a child of another reader (sheet mode too).
    void SetSubSheet() { m_SubSheet = m_SheetMode = true; }
    // The inside of a sheet symbol: its ports become block ports.
    void SetSubSheetOfSymbol() { m_SubSheet = m_PortsAsBlockPorts = m_SheetMode = true; }
    void SetTemplateMode() { m_TemplateMode = true; }
    void SetPage(CPage* page) { m_Page = page; }
    CPage* GetPage() const { return m_Page; }
    // The part map of a project: borrowed, never freed here.
    void SetPartMap(PartMap* map);
    PartMap* GetPartMap() const { return m_PartMap; }
    bool IsSheetMode() const { return m_SheetMode; }
    bool IsSubSheet() const { return m_SubSheet; }
    bool IsTemplateMode() const { return m_TemplateMode; }
    bool PortsAsBlockPorts() const { return m_PortsAsBlockPorts; }

    // --- Styles (CImportProtelScm_styles.cpp) ---
    // Styles, units and the part map before a sheet is read.
    void PrepareStyles();
    // The pin text offsets from the registry section "Protel" (6 and 15
    // when unset).
    void ReadPinOffsets();
    int GetPinLogicOffset() const { return m_PinLogicOffset; }
    int GetPinNumberOffset() const { return m_PinNumberOffset; }
    // A length in file units in design units, halves away from zero.
    int ScaleLength(int value) const;
    // The text style of a font index (see the .cpp); a negative index
    // throws std::invalid_argument.
    CTextStyle* GetTextStyle(int fontIndex);
    // The style the file's font table gives an index (readers fill it).
    void SetFontStyle(int fontIndex, CTextStyle* style);
    // Line style by width code 0 to 3 and style code: 0 the code's style,
    // 1 dotted (pattern 3), 2 dashed (pattern 1), other codes null. A width
    // code outside 0 to 3 throws std::invalid_argument.
    const CLineStyle* FindLineStyleByCodes(int widthCode, int styleCode);
    const CTrackStyle* GetWireStyle(int widthCode) const;
    const CLineStyle* GetBusLineStyle(int widthCode) const;
    // The design's pin type of a Protel electrical type 0 to 7 (-1 for
    // others). Type 5 is the design's "HiZ" type, added at first use.
    int PinTypeFromElectrical(int electrical);
    CTypeFontList& Fonts() { return m_Fonts; }

    // --- Texts, bus names and pin counts (CImportProtelScm_text.cpp) ---
    static CString ConvertProtelText(const CString& text);
    // "[" and, after the first "[", a point followed by a point.
    static bool IsBusRangeText(const CString& text);
    // Some character is not a decimal digit (false for an empty text).
    static bool IsAlphanumeric(const CString& text);
    // Empty, or some character is not a decimal digit.
    static bool IsNotNumber(const CString& text);
    // The names of a range text ("D[0..7]") known to the design and carried
    // by the bus; a text without ".." adds nothing.
    void AddBusNetNames(CBus* bus, const CString& text);
    // The part's number of pins: its first footprint's pad count, else the
    // highest numeric PCB pin name, else -1.
    void SetPartPinCount(CPart* part);
    // The pad count of a footprint of the design or of the libraries; -1
    // when unknown.
    int GetFootprintPadCount(const CString& footprint);

    // --- Generated symbols (CImportProtelScm_symbols.cpp) ---
    static CString PortSymbolName(const CPortLook& port);
    static CString PowerSymbolName(int style);
    // The outline of a port of the style, length and height (design units).
    void AddPortOutline(CShape* shape, int styleCode, int length, int height) const;
    // Where the pad of a port symbol stands for the style, i/o code and
    // length (design units).
    static CPoint PortPadPosition(int style, int io, int length);
    CSymbol* GetPortSymbol(const CPortLook& port);
    CSymbol* GetPowerSymbol(int style, unsigned colour);
    // Joins the touching open shapes of a symbol (tolerance 2) and tidies
    // them all.
    void JoinSymbolShapes(CBaseDesign* symbol);

    // --- Connectivity (CImportProtelScm_connectivity.cpp, _passes.cpp) ---
    // Marks the readers set on what they read.
    void MarkLabel(CScmText* label);
    void MarkPower(CSymbolInstance* instance);
    void MarkJunction(CJunction* junction);
    bool IsPortSymbol(const CSymbol* symbol) const;

    // The net a wire from a to b joins, with the items at its ends (nodes
    // of the page, else pads of the page's instances; junctions made where
    // nothing is).
    CNet* ConnectPoints(const CPoint& a, const CPoint& b, CDesignItem*& nodeA, CDesignItem*& nodeB);
    // ConnectPoints and the wire itself: the readers' way to add a wire.
    CTrack* AddWire(const CPoint& a, const CPoint& b, const CTrackStyle* style);
    void AddBusEntry(CPoint a, CPoint b);
    bool ConnectBusEntry(CBus* bus, const CPoint& onBus, const CPoint& other);
    CDesignItem* NearerTrackEnd(const CPoint& point, CDesignItem* item);
    CNet* FindNetAtItem(CDesignItem* item);
    CNet* FindNetAtItemIndexed(CConnectPoint* point, const CPoint& at, const CBox& extents);
    void NameMultiPageNet(CNet* net);
    CNet* MergeItemNets(CDesignItem* a, CDesignItem* b, CNet* prefer);
    CPad* FindUnconnectedPinAt(const CScmText* text);
    CTrack* ConnectNodeToTrack(CTrack* track, CConnectPoint* node, CNet* preferNet);
    void MergeCoincidentJunctions(CNet* net);
    void FreeBusEntries();
    int CountBusEntries() const { return static_cast<int>(m_BusEntries.size()); }

    // Passes over the page, in the order of the finishing sequence.
    void AttachNetLabels();
    void ConnectJunctions();
    void ConnectPins();
    void JoinBuses();
    void ConnectBuses();
    int ConnectBusEnds(CBus* bus);
    void ConnectPowerObjects();
    void ConnectBusEntries();
    void ConnectBusTerminals();
    void JoinLoneWires();
    void ConnectUnwiredPins();
    bool ReplaceUnconnectedPortSymbols(int fontIndex);
    void MoveJunctionNetNames();
    // Over all pages: block-instance pads tied to the nets of their ports.
    void ConnectBlockInstancePins();
    // Steps 1 to 10 of the finishing sequence; fontIndex is the font of the
    // names of port symbols made again.
    void FinishSheet(int fontIndex = 0);

    // --- Components and sheets (CImportProtelScm_sheets.cpp) ---
    // A component of the part with one unplaced instance per gate; null
    // when the name is empty or taken.
    CComponent* AddComponent(const CString& part, const CString& name, const CString& footprint) override;
    // The page whose sheet name is the name; null when none.
    CPage* FindSheetPage(const CString& name) const;
    // Where the sheet file of a sub-sheet is looked for: beside this
    // reader's file, under the file name of the path given (empty for a
    // name that is no file name).
    CString SubSheetPath(const CString& file) const;
    // The pad of a port joins the net it meets, which takes the port's name
    // unless it has a name of its own; else the net of that name (made when
    // missing).
    CNet* JoinPortNet(CPad* pad, const CString& name);
    // A block instance of the block drawn with the symbol, on the page,
    // with a pad for each of the symbol's, moved to the point.
    CBlockInstance* AddBlockInstanceAt(CBlock* block, CSymbol* symbol, const CPoint& at);
    // Each pad of the instance joins the net it meets, else a new net
    // without a name.
    void JoinBlockPadNets(CBlockInstance* instance);
    // SubSheetPath of a file that exists there; empty, after warning that
    // the sheet file does not exist, otherwise.
    CString ExistingSubSheetPath(const CString& file);
    // Reads the sheet file onto the page with the child reader (as the
    // inside of a sheet symbol, sharing this reader's part map); its
    // result, flags and messages become this reader's.
    void RunSubSheetReader(CImportProtelScm& child, const CString& path, CPage* page);
    // The outline, pad, block pin and name text of a sheet entry, drawn
    // into the sheet symbol about its origin (the box's top-left corner).
    void AddSheetEntry(CSymbol* symbol, CBlock* block, const CPoint& size, const CSheetEntryLook& entry);

    // --- Design colours and type fonts (CImportProtelScm_colours.cpp) ---
    // A file's colour (its low 24 bits) in the design's colour set: by
    // colour type, for the texts of an attribute kind (under the design's
    // name of that kind) and for an item class (category 0). The last
    // record of a kind read gives the colour of the kind.
    void SetTypeColour(int colourType, int colour);
    void SetAttributeColour(int attributeKind, int colour);
    void SetClassColour(CRuntimeClass* itemClass, int colour);
    // The design's type font of a font name of the file: the installed face
    // of the family in the style asked for (the family's plain face when it
    // has no such style); null, with warning 21620 once per name, when no
    // installed font has the name.
    const CTypeFont* FindTypeFont(const CString& name, bool bold, bool italic);

    // --- Footprints and pad names (CImportProtelScm_footprints.cpp) ---
    // The footprint's design from the first PCB symbol library that holds
    // it; the caller owns it; null when none does.
    CDesign* FindLibraryFootprint(const CString& name);
    void MapPartPadNames(CPart* part);

protected:
    // The page index of the running pass (built by the outermost pass that
    // asks for it, dropped when it ends).
    struct IndexScope {
        explicit IndexScope(CImportProtelScm& reader);
        ~IndexScope();
        IndexScope(const IndexScope&) = delete;
        IndexScope& operator=(const IndexScope&) = delete;
        CImportProtelScm& m_Reader;
    };
    // Wires of the page near the point and nodes at it, in design order;
    // through the index while a pass runs, else by a scan.
    std::vector<CTrack*> TracksNear(const CPoint& point) const;
    std::vector<CNode*> NodesAt(const CPoint& point) const;
    // Pads of the page's instances at the point: components' first, then
    // the design's own, each in their order.
    std::vector<CPad*> PadsAt(const CPoint& point) const;
    // ReplaceJunctionNode that keeps the index right.
    void ReplaceJunction(CJunction* junction, CNode* node);
    // A wire of the page that the index knows.
    CTrack* AddPageWire(CNet* net, CConnectPoint* start, CConnectPoint* end, const CPoint& a, const CPoint& b,
                        const CTrackStyle* style);

    CScmItems& Items();
    // The design's nets in design order.
    std::vector<CNet*> Nets() const;
    CNet* FindNet(const CString& name) const;
    CNet* AddNet(const CString& name, bool userDefined);
    // Merges absorbed into survivor (null-safe).
    static void Merge(CNet* survivor, CNet* absorbed);
    // The survivor of two nets: b when only b has a user-defined name.
    static CNet* Survivor(CNet* a, CNet* b);
    // The pads of the components' instances on the page, then of the
    // design's own instances there.
    std::vector<CPad*> PagePads(bool componentsOnly) const;
    std::vector<CSymbolInstance*> PageOwnInstances() const;
    bool HasMark(const CDesignItem* item, int slot) const;
    void SetMark(CDesignItem* item, int slot);
    // Wires of the net on the page, in the net's order.
    std::vector<CTrack*> PageTracks(const CNet* net) const;
    std::vector<CNode*> PageNodes(const CNet* net) const;
    CPoint TrackStart(const CTrack* track) const;
    CPoint TrackEnd(const CTrack* track) const;
    // The position of a wire end: its node's, else the wire's own point.
    CPoint EndItemPosition(const CTrack* track, bool start) const;
    void AddSymbolLines(CSymbol* symbol, const int (*points)[3], int count, int divisor, unsigned colour);
    CSymbol* CreateMirroredPortSymbol(CSymbol* symbol);
    CSymbolInstance* ReplaceInstanceSymbol(CSymbolInstance* instance, CSymbol* symbol);
    bool MapAlphaPadName(CPartPin& pin, const CString& footprint);
    // The page's port and power-object instances, for ConnectPin.
    struct PinPartners {
        std::vector<CSymbolInstance*> ports;
        std::vector<CSymbolInstance*> powers;
    };
    void ConnectPin(CPad* pin, const PinPartners& partners);
    void MergeNetsByBlockPortName(CPad* pad, const CString& name);
    void JoinNetByBlockPortName(CPad* pad, const CString& name);
    bool ConnectBusEndTo(CBus* bus, bool start, CPad* pad, const CString& name);
    bool FindLabelTarget(CScmText* label, CNet*& net, CDesignItem*& item);
    // ConnectBusEntry reusing (and filling) the terminal made for a pending
    // entry before.
    bool ConnectBusEntry(CBus* bus, const CPoint& onBus, const CPoint& other, CBusTerminal** made);
    // Wires ending at the node on the page.
    int CountTracks(const CNode* node) const;
    // Whether a wire or (mask with 16) a bus ends at the node.
    bool HasConnection(const CNode* node, int mask) const;
    // The text of an item's net name or block port name, by kind.
    CString ItemTextString(const CDesignItem* item, int kind) const;

    CPadStyle* m_CrossStyle = nullptr;
    CPadStyle* m_JunctionStyle = nullptr;
    const CLineStyle* m_LineStyles[4] = {};
    const CTrackStyle* m_WireStyles[4] = {};
    const CLineStyle* m_BusLineStyles[4] = {};
    std::vector<CTextStyle*> m_FontStyles;
    std::map<int, CTextStyle*> m_FallbackStyles; // by index: any index may fall back
    CPage* m_Page = nullptr;
    CTypeFontList m_Fonts;
    std::set<CString> m_MissingFonts; // names warned about (21620), upper case
    std::vector<std::unique_ptr<CBusTerminalInfo>> m_BusEntries;
    // The terminal made for a pending entry whose wire was not found yet, so
    // that a later attempt completes it instead of making another.
    std::map<const CBusTerminalInfo*, CBusTerminal*> m_EntryTerminals;
    std::map<CString, CString> m_SubSheetFiles;
    std::map<CString, CString> m_SheetFiles;
    std::map<CString, CString> m_MirroredNames;
    std::map<CString, std::unique_ptr<CDesign>> m_FootprintCache;
    PartMap* m_PartMap = nullptr;
    bool m_OwnsPartMap = false;
    int m_LabelMark = -1;
    int m_PowerMark = -1;
    int m_JunctionMark = -1;
    int m_PortSymbolMark = -1;
    bool m_SheetMode = false;
    bool m_SubSheet = false;
    bool m_PortsAsBlockPorts = false;
    bool m_TemplateMode = false;
    CString m_NetBaseName;
    bool m_UnallocatedWarned = false;
    std::unique_ptr<ScmPageIndex> m_Index;
    int m_IndexDepth = 0;
    int m_PinLogicOffset = 6;
    int m_PinNumberOffset = 15;
};
