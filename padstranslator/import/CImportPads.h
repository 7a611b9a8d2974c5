#pragma once

#include "padstranslator/import/PadsLibrary.h"
#include "platform/corlow/CShape.h"
#include "platform/dovecrest/CSectionImport.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// Reads PADS ASCII library files: part decals (.d) into symbols with pads,
// pad styles, outlines and texts; part types (.p) into components with
// gates, pin names and attributes; CAE decals (.c) into schematic symbols.
// What is read goes into the reader's library (GetLibrary).
//
// Lengths are read in the unit their item names ("I" mils, "M"
// millimetres; mils without a letter and in CAE decals) and rounded half
// away from zero to database units.
class CImportPads : public CSectionImport {
public:
    enum class Kind { None, Decals, PartTypes, CaeDecals };

    CImportPads();
    ~CImportPads() override;

    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    UINT GetImportTypeString() override;
    CImportReader* CreateReader() override;

    // Reads the file into the reader's library; when the design has a
    // path name (the library document the host keeps it in), the library is
    // saved there in the host form, and a failed save is an error.
    MerrowbyResult ImportLibrary(const CString& path, CDesign* design);

    Kind GetKind() const { return m_kind; }
    bool HasHeader() const { return m_hasHeader; }
    PadsLibrary& GetLibrary() { return m_library; }

    // Value readers of the file's items.
    bool ReadLength(int& value) override;
    bool ReadPoint(CPoint& point) override;
    // Arc angles are degrees times the file's divisor; negative is
    // clockwise.
    bool ReadArcAngle(CAngle& angle, bool& negative);

    // Part type text conversions.
    static CString ConvertDescriptionText(const CString& text);
    CString ConvertBarring(const CString& text) const;
    static CString ReferenceFromFamily(const CString& family);

    // The overbar character of names.
    static constexpr char kBarringCharacter = '~';

private:
    using CSectionImport::ReadArcAngle;
    CImportReader& Reader() { return *GetReader(); }

    // Units of one item.
    bool ApplyUnitsLetter(const CString& letter);
    void RestoreUnits();
    // Takes the units letter when the next token is one; else mils.
    bool ReadUnitsLetter();

    // Shapes and layers.
    bool ReadShape(const CString& keyword, CShape& shape, int corners, const CPoint& offset);
    // The outline a copper item holds, open when the shape is.
    static CBoundaryShape Outline(const CShape& shape);
    CLayer* LayerForNumber(int number);
    // A piece or text layer: a PADS layer number, or the word form of a
    // layer named in the file ("ZEZOZU", "ELEC" or "NONELEC", the name).
    bool ReadLayer(CLayer*& layer);
    CLayer* SilkLayer(int side);
    CLayer* ElectricalLayer(const CString& name, int side);

    // Part decals.
    bool ReadPartDecal(bool check);
    bool ReadDecalBody(CSymbol* symbol, int attributes, int labels, int pieces, int texts, int terminals,
                       int stacks, bool newHeader);
    bool SkipPartDecal(int attributes, int labels, int pieces, int texts, int terminals, int stacks);
    bool ReadDecalPieces(CSymbol* symbol, int count);
    bool ReadTexts(CSymbol* symbol, int count);
    bool ReadTerminals(CSymbol* symbol, int count);
    bool ReadPadStacks(CSymbol* symbol, int count);
    bool ReadPadStack(CSymbol* symbol);
    bool ReadDecalAttributes(CSymbol* symbol, int count);
    bool ReadDecalLabels(CSymbol* symbol, int count);
    // The name line of a label: a "Ref.Des." label places the symbol's name.
    bool ReadLabelName(CSymbol* symbol, const CPoint& point, const CAngle& rotation, int height, int width);
    struct StoredStyle {
        CPadStyle* style = nullptr;
        const CLayer* padLayer = nullptr;
    };
    StoredStyle StoreDecalPadStyle(std::unique_ptr<CPadStyle> style);
    const CLayer* NameLayer();
    const CTextStyle* NameStyle();

    // Part types.
    bool ReadPartType(bool check);
    bool ReadPartAttributes(const CString& part, int count);
    bool ReadSpecialPartLine(const CString& suffix, std::vector<CString>& names);
    bool ReadGates(const CString& part, int count);
    bool ReadSignalPins(const CString& part, int count);
    bool SkipPartType(int gates, int signalPins, int pinMapTokens, int attributes);
    bool SkipTokens(int count);

    // CAE decals.
    bool ReadCaeDecal(bool check);
    bool ReadCaeTerminals(CSymbol* symbol, int count, bool extraLine);
    bool ReadCaePieces(CSymbol* symbol, int count);
    bool ReadCaeLabels(CSymbol* symbol, int count);
    bool SkipPieces(int count);
    void PrepareCaeRead();

    void ReadItems(bool (CImportPads::*readItem)(bool));

    PadsLibrary m_library;
    Kind m_kind = Kind::None;
    bool m_hasHeader = false;
    // Database units per length unit of the current item, and its saved value.
    double m_lengthUnit = kMil;
    double m_savedLengthUnit = kMil;
    int m_arcAngleDivisor = 10;
    int m_pointScale = 1;
    int m_bottomLayerNumber = 2;
    int m_padStyleCounter = 1;
    std::map<int, CLayer*> m_layerMap;
    const CLayer* m_allLayersLayer = nullptr;
    const CLayer* m_topPadLayer = nullptr;
    const CLayer* m_bottomPadLayer = nullptr;
    const CLayer* m_nameLayer = nullptr;
    const CTextStyle* m_nameStyle = nullptr;
    const CPadStyle* m_defaultPadStyle = nullptr;

    static constexpr double kMil = 2540.0;
    static constexpr double kMillimetre = 100000.0;
};
