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

class CBaseDesign;
class CBlock;
class CDesignShape;
class CGate;
class CPad;
class CPart;
class CPartBody;
class CScmText;
class CSymbol;
class CSymbolInstance;

// The reader of the older Protel text schematics (reader code 3): a header
// line "Protel for Windows - Schematic ..." and then sections, each a
// keyword line followed by blank-separated fields, texts with blanks between
// apostrophes. It reads the font table, the organisation block, the library
// of component definitions (parts, their sub-part symbols and pins) and the
// sheet's drawing, wiring, part instances and sheet symbols; each sheet
// symbol's file is read onto a page of its own by a child reader.
//
// Every count, index and width code from the file is checked before use: a
// width code outside 0 to 3 ends the read (an invalid-argument exception the
// framework reports with file and line), and a block that runs into the end
// of the file fails its component instead of being taken as complete.
//
// Everything runs on the calling thread.
class QUILLSBY_API CImportScm : public CImportProtelScm {
    DECLARE_DYNAMIC(CImportScm)
public:
    static constexpr const char* kHeader = "Protel for Windows - Schematic";

    CImportScm();
    ~CImportScm() override;

    UINT GetImportTypeString() override { return 21615; }
    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    CString GetProduct() override { return m_SubSheet ? CString() : CString("Altium/Protel"); }
    CString GetFormat() override { return m_Format; }
    CString GetVersion() override { return m_Version; }

    // The format and version of a header line (see the .cpp); the version
    // is left alone when the line has no "-".
    static void ParseHeader(const CString& line, CString& format, CString& version);

    // What the readers of one hierarchy share: the parts made under a
    // stand-in name (renamed at the end), the kept drawings of known parts'
    // sub-parts ("%d_%d": component number, sub-part from 0), and the part
    // bodies that are power parts (a lone hidden pin).
    struct Shared {
        std::map<CString, CPart*> renamedParts;
        std::map<CString, CSymbol*> variantSymbols;
        std::set<const CPartBody*> powerParts;
        // The files being read, the top sheet's and its sub-sheets' down to
        // the one reading now (full paths in lower case): a sheet symbol
        // naming one of them would read it into itself without end.
        std::set<CString> openSheets;
    };
    const std::shared_ptr<Shared>& GetShared() const { return m_Shared; }

protected:
    // --- Fields of the current line (CImportScm.cpp) ---
    bool ReadInt(int& value);
    // 0 or 1; any other value fails.
    bool ReadFlag(bool& value);
    // 0 to 3; another code throws std::invalid_argument.
    bool ReadWidthCode(int& code);
    bool ReadColour(unsigned& colour);
    // Quarter turns, in the design's angle.
    bool ReadOrientation(int& quarters);
    bool ReadText(CString& text);
    // The style of a font index counted from 1.
    bool ReadFontStyle(CTextStyle*& style);
    bool Skip(int count = 1);
    // The first token of the current line (empty when none).
    CString Keyword();
    // Moves to the next line that holds more than blanks; false at the end.
    bool Next();
    static bool Is(const CString& keyword, const char* word) { return keyword.CompareNoCase(word) == 0; }
    static CAngle Quarters(int quarters);

    // The error of a record or section that failed without one of its own.
    void ReportFailure(const CString& keyword, std::size_t messagesBefore);

    // --- Sections (CImportScm.cpp) ---
    bool ReadFontTable();
    bool ReadOrganization();
    bool ReadTemplate();
    bool ReadSheet();
    bool ReadSheetRecord(const CString& keyword);
    void SetDesignAttribute(const CString& name, const CString& value);

    // --- Shape readers (CImportScm_drawing.cpp); target null draws on the
    // page ---
    bool ReadShape(const CString& keyword, CBaseDesign* target);
    static bool IsShapeKeyword(const CString& keyword);
    bool ReadArc(CBaseDesign* target);
    bool ReadLineRecord(CBaseDesign* target);
    bool ReadRectangle(CBaseDesign* target);
    bool ReadPolygon(CBaseDesign* target);
    bool ReadPolyline(CBaseDesign* target);
    bool ReadEllipse(CBaseDesign* target);
    bool ReadEllipticalArc(CBaseDesign* target);
    bool ReadLabel(CBaseDesign* target);
    bool ReadTextFrame();
    bool ReadPoints(std::vector<CPoint>& points);
    // The points joined in order (closed when asked); empty for none.
    static CShape PointsOutline(const std::vector<CPoint>& points, bool closed);
    // The fields a label and a net label share: point, orientation, colour,
    // font index, one ignored field and the text.
    struct TextFields {
        CPoint at;
        int orientation = 0;
        unsigned colour = 0;
        CTextStyle* style = nullptr;
        CString text;
    };
    bool ReadTextFields(TextFields& fields);
    void AddShape(CBaseDesign* target, const CShape& shape, const CLineStyle* style, unsigned colour);
    CDesignShape* AddFilledShape(CBaseDesign* target, const CShape& shape, const CLineStyle* style, unsigned colour,
                                 unsigned fillColour, bool filled);

    // --- Wiring (CImportScm_wiring.cpp) ---
    bool ReadBus();
    bool ReadWire();
    bool ReadBusEntry();
    bool ReadJunction();
    bool ReadNetLabel();
    bool ReadPort();
    bool ReadPowerObject();
    // The net of the name, made when missing.
    CNet* NamedNet(const CString& name);
    void IndexPads(CSymbolInstance* instance);

    // --- Library (CImportScm_library.cpp) ---
    bool ReadLibrary();
    bool ReadComponent(int number);
    struct ComponentHeader {
        int subParts = 0;
        CString description;
        CString footprints[4];
        CString prefix;
        CString partType;
        std::vector<CString> aliases;
    };
    bool ReadComponentHeader(ComponentHeader& header);
    bool ReadKnownPart(CPart* known, int number, int subParts);
    bool ReadNewPart(const ComponentHeader& header);
    // The objects of a sub-part drawing up to "End<word>Part"; symbol null
    // for a variant until its first line (made then). False, with the
    // error given, when an object fails or the end of the file comes first.
    bool ReadPartBlock(CSymbol*& symbol, CGate* gate, const char* word, const CString& variantName);
    bool SkipPartBlock(const char* word);
    bool ReadPin(CSymbol* symbol, CGate* gate, int& counter);
    bool SymbolsEqual(CSymbol* a, CSymbol* b);
    static bool PadsEqual(const CPad* a, const CPad* b);
    static bool ShapesEqual(const CDesignShape* a, const CDesignShape* b);
    static bool TextsEqual(const CScmText* a, const CScmText* b);
    bool AddAliasPartToLibrary(CPart* alias, CPart* source);
    // The line where the current component started, for its messages.
    int m_ComponentLine = 0;

    // --- Part instances and sheet symbols (CImportScm_sheets.cpp) ---
    bool ReadPartInstance();
    bool ReadSheetSymbol();
    bool ReadSheetNet(CBlock* block, CSymbol* symbol, const CPoint& size);
    void ImportSubSheets();
    // The full path of a sheet file in lower case, for openSheets.
    static CString SheetKey(const CString& path);
    void RenameClashingParts();
    CString FreeComponentName(const CString& stem, const CString& partName, int subPart) const;
    CPart* ChoosePart(CPart* known, const CString& partType);

    std::shared_ptr<Shared> m_Shared;
    CString m_Version;
    CString m_Format;
    bool m_LibraryRead = false;
    int m_FontCounter = 1;
    // The part whose library component is being read.
    CPart* m_CurrentPart = nullptr;
};
