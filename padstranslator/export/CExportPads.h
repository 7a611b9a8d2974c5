#pragma once

#include "padstranslator/export/CExport.h"
#include "padstranslator/export/CExportWriter.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLayer;
class CLibraryFile;
class CLineStyle;
class CPcbComponent;
class CScmComponent;
class CComponentLibrary;
class CFreeCopper;
class CFreePad;
class CFreeText;
class CShape;
class CSymbol;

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
    void SetLayerNumber(const CLayer* layer, int number) { m_layerNumbers[layer] = number; }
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
    void WriteCaeDecalLabels(const CSymbol& symbol, const CPoint& origin);
    void WriteCaeDecalTextSizes(const CSymbol& symbol);
    void WriteCaeDecalPin(const CFreePad& pad, const CPoint& origin);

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
    // PADS layer numbers of the layers of a design being written; library
    // layers carry none.
    std::unordered_map<const CLayer*, int> m_layerNumbers;
    // Whether a cut-out is preceded by a line-item header of its own: only
    // where pieces are line items; inside a decal the cut-outs are pieces
    // counted in the decal's head.
    bool m_cutoutHeaders = false;
    int m_electricalLayerCount = 0;
    int m_arcAnglePrecision = 10;

    // Units state.
    bool m_nativeUnits = false;
    CString m_unitsWord = "MILS";
    int m_decimals = 2;
    double m_unitsPerUserUnit = 2540.0;
    int m_lineItemCounter = 0;
};
