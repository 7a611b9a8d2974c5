#pragma once

#include "protelimport/QuillsbyApi.h"
#include "protelimport/schematic/CImportProtelScm.h"

#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CBlock;
class CBlockInstance;
class CComponent;
class CPage;
class CComponentInfo;
class CGate;
class CPart;
class CPartBody;
class CShape;
class CSymbol;
class CSymbolInstance;
class CTextStyle;
struct CValuePosition;

// The reader of Protel record schematics (reader code 4): a header line and
// then one record a line, each a run of "|KEY=VALUE" pairs naming its kind
// under "RECORD". Owned records (pins, drawing, texts) name the component
// record they belong to by its record index ("OWNERINDEX").
//
// The sheet is read in two passes over the same line reader: the first
// builds the parts, gates, symbols and pins from the component records and
// what they own, and places the components; the second reads the sheet's
// wires, buses, junctions, labels, ports, power objects and free drawing.
// The connectivity finishing of the base then turns them into nets.
//
// Numbers that index or size something (owner indexes, point and font
// numbers, point counts) are checked before use: one outside what a file
// can hold is the record's illegal-data error, never an allocation.
//
// Everything runs on the calling thread.
class QUILLSBY_API CImportScmV5 : public CImportProtelScm {
    DECLARE_DYNAMIC(CImportScmV5)
public:
    static constexpr const char* kHeader = "|HEADER=Protel for Windows - Schematic Capture Ascii File";
    // The largest point, font or owner number a record may give.
    static constexpr int kMaxNumber = 1000000;

    CImportScmV5();
    ~CImportScmV5() override;

    UINT GetImportTypeString() override { return 21615; }
    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    CString GetProduct() override { return m_SubSheet ? CString() : CString("Altium/Protel"); }
    CString GetFormat() override { return m_Format; }
    CString GetVersion() override { return m_Version; }
    bool ReadLength(int& value) override;
    bool ReadRotation(CAngle& angle) override;
    // The line messages name: the reader's, or the line of the record they
    // belong to while it is finished after its last line was read.
    int GetLineNumber() override;

    // --- Tokenizer and values (CImportScmV5.cpp) ---
    bool NextKey(CString& key);
    bool ReadString(CString& value);
    bool ReadBool(bool& value);
    bool ReadInt(int& value);
    bool ReadDouble(double& value);
    int LengthFromText(const CString& text) const;
    // The record index of the current line.
    int RecordIndex();

    // What the passes made, for callers and tests.
    const std::vector<std::unique_ptr<CComponentInfo>>& Owners() const { return m_Owners; }
    int GetSystemFont() const { return m_SystemFont; }
    const CString& GetTitleSheetName() const { return m_TitleSheetName; }

    // The state several readers of one import share (a sub-sheet reader is
    // lent its parent's): the gate count of each part made, and the parts
    // and gates rebuilt in this import.
    struct SharedState {
        std::map<const CPart*, int> gateCounts;
        std::set<const CPart*> doneParts;
        std::set<const CGate*> doneGates;
        // The instances of each block name (CImportScmV5_sheets.cpp).
        std::map<CString, int> blockUses;
        // The page each sheet file (full path, lower case) was read onto,
        // so that no file is read twice in one import.
        std::map<CString, CPage*> sheetPages;
    };
    std::shared_ptr<SharedState> GetSharedState() const { return m_Shared; }

    // --- Sheet symbols and sub-sheets (CImportScmV5_sheets.cpp) ---
    // Reads the queued sheet files onto pages of their own, depth first.
    void ImportSubSheets();
    // Checks (and repairs) that each block terminal and the port inside its
    // sheet are on one net or bus.
    void CheckBlockConnectivity();
    static CString BlockDescription(const CBlockInstance* instance);
    // Remembers that the file was read onto the page.
    void NoteSheetFile(const CString& path, CPage* page);
    void SetSharedState(std::shared_ptr<SharedState> shared) { m_Shared = std::move(shared); }

protected:
    // Keys every owned or free record may carry.
    struct OwnerKeys {
        int index = -1;
        int partId = -1;
        int displayMode = 0;
    };
    // Numbered point lists of polylines, wires and buses.
    struct PointList {
        std::vector<int> x;
        std::vector<int> y;
    };
    // Keys of the texts and parameters.
    struct TextKeys {
        OwnerKeys owner;
        CPoint location;
        CString text;
        CString name;
        int orientation = 0;
        int fontId = 0;
        bool hidden = false;
        int justification = -1;
        int cornerY = -1;
        bool hasUniqueId = false;
    };
    // Where an owned drawing record goes: the symbol, or the design itself
    // (target null) for a free record.
    struct DrawTarget {
        bool take = false;
        CSymbol* symbol = nullptr;
    };

    // --- Passes (CImportScmV5.cpp) ---
    bool RunPass(bool first);
    bool Dispatch(int kind);
    // Whether a record line follows the current one (the reader's place
    // is kept).
    bool RecordsFollow();
    // Reads the rest of the record and ignores it.
    void SkipRecord();
    // A failed record: the message of its kind, with file and line; false
    // for the pass.
    bool Fail();

    // Common keys of owned records; true when the key was one of them. A
    // value outside what a file can hold sets bad.
    bool ReadOwnerKey(const CString& key, OwnerKeys& owner, bool& bad);
    bool ReadLocationKey(const CString& key, CPoint& location, const char* prefix = "LOCATION");
    // "X%d", "Y%d" and their "_FRAC" keys, and "LOCATIONCOUNT"; bad set for
    // a number outside 1 to kMaxNumber.
    bool ReadPointKey(const CString& key, PointList& points, bool& bad);
    // A "_FRAC" value added to the length held.
    void AddFraction(int& length);
    bool IsOwnerIndexValid(int index) const;
    CComponentInfo* OwnerEntry(int index) const;
    CPart* OwnerPart(const CComponentInfo* entry) const;
    int GateCount(const CPart* part) const;
    bool IsPartDone(const CPart* part) const;
    bool IsGateDone(const CPart* part, int gate) const;
    CSymbol* OwnerSymbol(CPart* part, int partId, int displayMode) const;
    DrawTarget ResolveOwner(const OwnerKeys& owner);
    CPoint ToOwnerPoint(int index, const CPoint& point) const;
    CAngle ToOwnerAngle(int index, const CAngle& angle) const;

    // --- Components, parts and placement (CImportScmV5_components.cpp) ---
    bool ReadComponent();
    bool ReadTemplate();
    bool ReadImplementation();
    void FinishCurrentPart();
    bool AllGatesDone(const CPart* part) const;
    bool PlaceComponents();
    static CString GateSymbolName(const CString& part, int partCount, int gate);
    static CString AlternateName(const CString& symbol, int mode);
    CString UnusedComponentName(const CString& stem) const;
    // The component's instance n (from 0); null beyond its last.
    static CSymbolInstance* NthInstance(const CComponent* component, int n);
    void RebuildGate(CPart* part, int partId, int displayMode);

    // --- Pins (CImportScmV5_pins.cpp) ---
    bool ReadPin();
    struct PinLook {
        CPoint base;
        int length = 0;
        int conglomerate = 0;
        unsigned colour = 0;
        int innerEdge = 0;
        int outerEdge = 0;
        CString number;
        CString name;
    };
    void DrawPin(CSymbol* symbol, const CString& padName, const PinLook& pin);

    // --- Drawing (CImportScmV5_drawing.cpp) ---
    bool ReadIeeeSymbol();
    bool ReadPolyline(bool closed);
    bool ReadEllipse();
    bool ReadRoundRectangle();
    bool ReadEllipticalArc();
    bool ReadArc();
    bool ReadStraightLine();
    bool ReadRectangle();
    bool ReadImage();
    // Keys of the drawing records; each record reads the ones it uses.
    struct DrawKeys {
        OwnerKeys owner;
        CPoint location;
        CPoint corner;
        unsigned colour = 0;
        unsigned areaColour = 0;
        int lineWidth = 0;
        int lineStyle = 0;
        bool solid = false;
        int radius = 0;
        int secondaryRadius = 0;
        int cornerXRadius = 0;
        int cornerYRadius = 0;
        CAngle startAngle;
        CAngle endAngle;
        int orientation = 0;
        int symbol = 1;
        double scale = 1;
        CString fileName;
        PointList points;
    };
    // Reads the keys of a drawing record; false when a value cannot be read
    // or an index is out of range (the record's error is then given).
    // owned: the record names an owner (wiring records read theirs and
    // leave it).
    bool ReadDrawKeys(DrawKeys& keys, bool owned = true);
    // A drawing record's keys and where it goes; its points are converted
    // to the owner's when it draws into a symbol. False when a value cannot
    // be read.
    bool ReadDrawing(DrawKeys& keys, DrawTarget& target);
    // The document shape added to the symbol, or to the page when the
    // symbol is null.
    void AddDrawing(CSymbol* symbol, const CShape& shape, const CLineStyle* style, unsigned colour, bool filled,
                    const unsigned* fillColour);
    // Design units per thou.
    int Thou() const;
    void AddImage(CSymbol* symbol, const CString& file, const CPoint& location, const CPoint& corner,
                  const CAngle& angle);

    // --- Texts and parameters (CImportScmV5_texts.cpp) ---
    bool ReadSheetHeader();
    void AddFontStyle(int n, int size, const CString& name, bool italic, bool bold);
    bool ReadTextKey(const CString& key, TextKeys& keys, bool& bad, bool& failed);
    // Every key of a text record, the font the sheet's system font until one is named.
    void ReadTextKeys(TextKeys& keys, bool& bad, bool& failed);
    bool ReadLabel();
    bool ReadParameter();
    bool SpecialStringAttribute(const CString& text, CString& attribute, int& kind) const;
    static bool Justification(int value, int& alignment, int& vertical);
    void SetDesignator(CComponentInfo* entry, int index, const CString& text);
    CValuePosition* SymbolPosition(CSymbol* symbol, int kind, const CString& name, const CPoint& at,
                                   CTextStyle* style, bool& made);

    // --- Wiring (CImportScmV5_wiring.cpp) ---
    bool ReadWire();
    bool ReadBus();
    bool ReadBusEntry();
    bool ReadJunction();
    bool ReadNetLabel();
    bool ReadPowerPort();
    bool ReadPort();

    // --- Sheet symbols (CImportScmV5_sheets.cpp) ---
    bool ReadSheetSymbol();
    bool ReadSheetEntry();
    bool ReadSheetName();
    bool ReadSheetFileName();

    // The outline through the listed points; false when there are none.
    static bool PointsShape(const PointList& points, CShape& shape);

    CString m_Line;
    int m_LinePos = -1;
    bool m_AtEnd = false;
    int m_CurrentPartId = -1;
    int m_SystemFont = 1;
    int m_LineOffset = 2;
    std::vector<std::unique_ptr<CComponentInfo>> m_Owners;
    CPart* m_CurrentPart = nullptr;
    bool m_Phase1 = false;
    CAngle m_CompAngle;
    bool m_CompMirrored = false;
    bool m_SkipOwnedParameters = true;
    std::shared_ptr<SharedState> m_Shared;
    CString m_TitleSheetName = "TitleSheet1";
    CString m_Version;
    CString m_Format;
    // The record kind being read, for its error message.
    int m_RecordKind = -1;
    bool m_EmptyLinesWarned = false;
    // The line messages name instead of the reader's (0: the reader's).
    int m_MessageLine = 0;
    // The sheet symbol being read: its block, document symbol, top-left
    // corner and size.
    CBlock* m_Block = nullptr;
    CSymbol* m_BlockSymbol = nullptr;
    CPoint m_BlockOrigin;
    CPoint m_BlockSize;
};
