#pragma once

#include "platform/corlow/CArea.h"
#include "platform/corlow/CAssocPart.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/corlow/CBlock.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CDesignStyles.h"
#include "platform/corlow/DesignFrame.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <memory>
#include <vector>

class CDesignDocument;
class CColourSet;
class CSelectionOverview;
struct CDesignDefaults;
struct CDesignDisplay;
struct CLayerSpan;

// An assembly variant of a design.
class CVariant {
public:
    explicit CVariant(const CString& name) : m_name(name) {}
    const CString& GetName() const { return m_name; }
    // The name the host shows for the design as a whole, without a variant.
    static CString GetMasterName();

private:
    CString m_name;
};

// The name and type of an attribute that design items may carry; id is the
// fixed meaning that the program gives some attributes (DesignAttributeIds.h),
// 0 for the user's own.
struct CAttributeName {
    CString name;
    int type = 0;
    int id = 0;
    const CString& GetName() const { return name; }
    // The string-table id of the name of an attribute with a fixed meaning.
    static UINT GetStringId(int id);
    // The host's flags of the name (0x1 hidden from lists, 0x80 a hyperlink).
    int flags = 0;
    int GetFlags() const { return flags; }
};

class CBlockInstance;
class CComponent;
class CLayer;
class CNet;
class CPage;
class CPart;
class CSymbol;
class CPcbItems;
class CSymbolInstance;
class CDesignItem;
class CPartRep;
class CLibraryList;
class CBlock;
class CStringList;
class CScmItems;
class CDesignBitmaps;
class CNetStylesTable;

// A design of the host: a board, a schematic, a symbol or a part, held by a
// document of the host (or by none while it is being built).
class CDesign : public CObject {
    DECLARE_DYNAMIC(CDesign)
public:
    CDesign();
    ~CDesign() override;
    CDesign(const CDesign&) = delete;
    CDesign& operator=(const CDesign&) = delete;

    CDesignDocument* GetDocument() const { return m_document; }
    void SetDocument(CDesignDocument* document) { m_document = document; }

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetPathName() const { return m_pathName; }
    void SetPathName(const CString& path, int = 0) { m_pathName = path; }

    // True for a symbol or part design that was opened from a library.
    bool FromLibrary() const { return m_fromLibrary; }
    void SetFromLibrary(bool fromLibrary) { m_fromLibrary = fromLibrary; }

    // A design read from a file whose class this program lacks keeps the
    // class it was written as.
    void SetMissingClass(CRuntimeClass* runtimeClass) { m_missingClass = runtimeClass; }
    bool IsMissingClassDerivedFrom(const CRuntimeClass* base) const;

    // The extension of the design's files, with its point.
    virtual CString GetDefaultFileExtension() const { return CString(); }

    // Variants, in the order added; the design owns them.
    CVariant* AddVariant(const CString& name);
    CVariant* FirstVariant(POSITION& pos) const;
    CVariant* NextVariant(POSITION& pos) const;
    CVariant* FindVariant(const CString& name) const;
    int GetVariantCount() const { return static_cast<int>(m_variants.size()); }
    CVariant* GetCurrentVariant() const { return m_currentVariant; }
    void SetCurrentVariant(CVariant* variant) { m_currentVariant = variant; }
    // The variant the user chose for output, null when none was chosen.
    CVariant* GetOutputVariant() const { return m_outputVariant; }
    void SetOutputVariant(CVariant* variant) { m_outputVariant = variant; }
    // True when the design is set to show no variant at all.
    bool IsNoVariant() const { return m_noVariant; }
    void SetNoVariant(bool noVariant) { m_noVariant = noVariant; }

    // Attribute names of the design (compared without regard to case) and the
    // values the design itself holds.
    void AddAttributeName(const CString& name, int type, int id = 0);
    const CAttributeName* FindAttributeName(const CString& name) const;
    // The first attribute name with that fixed meaning; null when none.
    const CAttributeName* FindAttributeName(int id) const;
    void SetAttributeValue(const CString& name, const CString& value);
    bool GetAttributeValue(const CString& name, CString& value) const;
    // The attribute names in the order added.
    std::vector<CString> AttributeNamesInOrder() const;

    const CString& GetUnitName() const { return m_unitName; }
    int GetUnitPrecision() const { return m_unitPrecision; }
    void SetUnits(const CString& name, int precision);

    // Symbols and components, owned by the design, in the order made.
    CSymbol* NewSymbol(const CString& name, int symbolType = 0);
    CComponent* NewComponent(const CString& name);
    // The components in the order made.
    int GetComponentCount() const { return static_cast<int>(m_components.size()); }
    CComponent* GetComponentAt(int index) const { return m_components.at(static_cast<std::size_t>(index)).get(); }

    // The board items (layers, pads, vias, nets, line work), made on first use.
    CPcbItems& PcbItems();
    bool HasPcbItems() const { return m_pcbItems != nullptr; }
    // Parts, owned by the design.
    CPart* NewPart(const CString& name);

    // True for designs with layers (boards).
    virtual bool IsLayeredDesign() const { return false; }


    // Nets, block instances, pages and layers, owned by the design in the
    // order made.
    CNet* NewNet(const CString& name, bool userDefinedName = true);
    CNet* FirstNet(POSITION& pos) const;
    CNet* NextNet(POSITION& pos) const;
    CBlockInstance* NewBlockInstance(CBlockInstance* parent = nullptr);
    CPage* NewPage();
    CLayer* NewLayer(const CString& name);
    // Symbol instances of the design itself (no component's).
    CSymbolInstance* NewSymbolInstance(CSymbol* symbol);
    CSymbolInstance* FirstSymbolInstance(POSITION& pos) const;
    CSymbolInstance* NextSymbolInstance(POSITION& pos) const;

    // A symbol or part design read from a library: the version of the item
    // and, for a symbol, its type and pads.
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    int GetSymbolType() const { return m_symbolType; }
    void SetSymbolType(int type) { m_symbolType = type; }
    std::vector<CString>& PadNames() { return m_padNames; }
    const std::vector<CString>& PadNames() const { return m_padNames; }

    // Associated parts: in a board or schematic the running totals of what
    // its components bring along; in a symbol design the symbol's own.
    CAssocPartList& AssocParts() { return m_assocParts; }
    CAssocPart* FindAssocPart(const CString& name) const { return m_assocParts.FindAssocPart(name); }
    CAssocPart* AddAssocPart(const CString& name, int quantity) { return m_assocParts.AddAssocPart(name, quantity); }
    bool DeleteAssocPart(CAssocPart* entry) { return m_assocParts.DeleteAssocPart(entry); }
    CAssocPart* FirstAssocPart(POSITION& pos) const { return m_assocParts.FirstAssocPart(pos); }
    CAssocPart* NextAssocPart(POSITION& pos) const { return m_assocParts.NextAssocPart(pos); }
    // Set while associated parts are not to be counted (the design counts
    // them itself, or is being built by a reader).
    bool m_bSuppressAssocParts = false;

    // Parts (CDesign_library.cpp). Names are compared without regard to case.
    CPart* FindPart(const CString& name) const;
    // The part from the part library file, copied into the design; the
    // design's own part when it has one. Null, with the last error set, when
    // the library does not hold it or cannot be read.
    CPart* AddPart(const CString& name, const CString& libraryFile);
    // A copy of the part with a copy of its body, owned by the design; the
    // design's own part of that name when it has one already.
    CPart* AddPart(const CPart* part);
    // Frees the part; false when the design does not hold it or a component
    // still uses it.
    bool DeletePart(CPart* part);
    bool DeletePart(const CString& name);
    bool IsPartInUse(const CPart* part) const;
    CPart* FirstPart(POSITION& pos) const;
    CPart* NextPart(POSITION& pos) const;
    // 0 when the two names name one part, else their order.
    static int ComparePartNames(const CString& a, const CString& b);
    static int CompareSymbolNames(const CString& a, const CString& b);

    // Symbols: component symbols (footprints, gates) and document symbols
    // (frames, title blocks) apart. The forms with a library load the symbol
    // into the design when the design lacks it.
    CSymbol* FindSymbol(const CString& name) const;
    CSymbol* FindDocSymbol(const CString& name) const;
    CSymbol* FindDocSymbol(const CString& name, const CString& libraryFile);
    CSymbol* FindDocSymbol(const CString& name, CLibraryList* libraries);
    // The symbol from a symbol library file, loaded as a component symbol or
    // a document symbol; null, with the last error set, when it cannot be.
    CSymbol* LoadSymbol(const CString& name, const CString& libraryFile, bool docSymbol);
    // Frees a symbol no instance uses; false otherwise.
    bool DeleteSymbol(CSymbol* symbol);
    bool DeleteDocSymbol(CSymbol* symbol) { return symbol && symbol->IsDocSymbol() && DeleteSymbol(symbol); }
    bool IsSymbolInUse(const CSymbol* symbol) const;
    CSymbol* FirstSymbol(POSITION& pos) const;
    CSymbol* NextSymbol(POSITION& pos) const;

    // Symbol instances: of a component when the owner is one, else the
    // design's own (document symbols). Null, with the last error set, when
    // the pin limit does not allow it.
    CSymbolInstance* AddSymbolInstance(CSymbol* symbol, CDesignItem* owner);

    // Components (CDesign_components.cpp).
    CComponent* FindComponent(const CString& name) const;
    CComponent* FirstComponent(POSITION& pos) const;
    CComponent* NextComponent(POSITION& pos) const;
    bool DeleteComponent(CComponent* component);
    // A component of the part on a schematic: one instance per gate of the
    // representation, each drawn with the symbol that gates names for it
    // (when given and not empty) or the gate's default symbol, found in the
    // design or loaded from the first symbol library of the list holding it.
    // A missing symbol leaves its gate out when allowMissing, else fails.
    CComponent* AddComponent(const CString& name, CPart* part, const CPartRep* rep, CLibraryList* symbolLibraries,
                             bool allowMissing, CStringList* gates);
    // A component of the part on a board, drawn with the footprint (the
    // part's default when empty), found in the design or loaded from
    // libraryFile when that is given. A missing footprint leaves the
    // component without an instance when allowMissing, else fails.
    CComponent* AddComponent(const CString& name, CPart* part, const CPartRep* rep, const CString& libraryFile,
                             const CString& footprint, bool allowMissing, CPage* page);
    // True when the last component or instance was refused because the
    // design would hold more pins than its limit.
    bool PinLimitExceeded() const { return m_pinLimitExceeded; }
    // The most pins the design may hold; 0 for no limit.
    void SetPinLimit(int pins) { m_pinLimit = pins; }
    int GetPinLimit() const { return m_pinLimit; }
    int CountPins() const;

    // The block information of a schematic block: its name and ports. Null
    // until CreateBlockInfo makes it.
    CBlock* CreateBlockInfo();
    CBlock* GetBlockInfo() const { return m_blockInfo.get(); }
    // The blocks a schematic defines for its block instances, owned by the
    // design in the order made.
    CBlock* NewBlock(const CString& name);
    CBlock* FirstBlock(POSITION& pos) const;
    CBlock* NextBlock(POSITION& pos) const;

    // Text styles and the defaults of component names, made on first use.
    CDesignStyles& Styles();

private:
    std::unique_ptr<CDesignStyles> m_styles;
    // The components by lower-case name, in the order made, so that
    // FindComponent answers without a walk over a large board.
    std::unordered_map<std::string, std::vector<CComponent*>> m_componentIndex;

private:
    bool AllowPins(int pins);
    void AdoptAttributes(const CDesignItem& item, const CString& owner);
    CSymbol* AdoptSymbol(const CDesign& symbolDesign, bool docSymbol);

    int m_version = 0;
    int m_symbolType = 0;
    std::vector<CString> m_padNames;
    int m_pinLimit = 0;
    bool m_pinLimitExceeded = false;
    std::unique_ptr<CBlock> m_blockInfo;
    std::vector<std::unique_ptr<CBlock>> m_blockDefinitions;

private:
    CDesignDocument* m_document = nullptr;
    CString m_name;
    CString m_pathName;
    bool m_fromLibrary = false;
    CRuntimeClass* m_missingClass = nullptr;
    std::vector<std::unique_ptr<CVariant>> m_variants;
    CVariant* m_currentVariant = nullptr;
    CVariant* m_outputVariant = nullptr;
    bool m_noVariant = false;
    std::vector<CAttributeName> m_attributeNames;
    std::map<CString, CString> m_attributeValues; // by lower-case name
    CString m_unitName = "mm";
    int m_unitPrecision = 2;
    std::vector<std::unique_ptr<CSymbol>> m_symbols;
    std::vector<std::unique_ptr<CComponent>> m_components;
    std::unique_ptr<CPcbItems> m_pcbItems;
    std::vector<std::unique_ptr<CPart>> m_parts;
    CAssocPartList m_assocParts;
    std::vector<std::unique_ptr<CNet>> m_nets;
    std::vector<std::unique_ptr<CBlockInstance>> m_blocks;
    std::vector<std::unique_ptr<CPage>> m_pages;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    std::vector<std::unique_ptr<CSymbolInstance>> m_ownInstances;

public:
    // The schematic items (styles, wires, junctions, buses, texts, shapes),
    // made on first use.
    CScmItems& ScmItems();
    bool HasScmItems() const { return m_scmItems != nullptr; }
    // Frees one of the design's own symbol instances; false when it is not
    // one.
    bool DeleteSymbolInstance(CSymbolInstance* instance);
    // The pages in the order made.
    CPage* FirstPage(POSITION& pos) const;
    CPage* NextPage(POSITION& pos) const;
    // The block instances in the order made.
    CBlockInstance* FirstBlockInstance(POSITION& pos) const;
    CBlockInstance* NextBlockInstance(POSITION& pos) const;

    // A symbol design read from a library: the attributes of each pad (name,
    // value), by the pad's index in PadNames (shorter when pads have none).
    std::vector<std::vector<std::pair<CString, CString>>>& PadAttributes() { return m_padAttributes; }
    const std::vector<std::vector<std::pair<CString, CString>>>& PadAttributes() const { return m_padAttributes; }

private:
    std::unique_ptr<CScmItems> m_scmItems;
    std::vector<std::vector<std::pair<CString, CString>>> m_padAttributes;

public:
    // Sets the flags of an attribute name of the design; false when the
    // design has no such name.
    bool SetAttributeNameFlags(const CString& name, int flags) {
        for (CAttributeName& attribute : m_attributeNames)
            if (attribute.name.CompareNoCase(name) == 0) {
                attribute.flags = flags;
                return true;
            }
        return false;
    }

    // Board areas of the design itself (no symbol instance's), rule check
    // areas (where other spacing and width rules apply; owned too) and the
    // origin of the design's coordinates, all in the order added.
    CArea* AddArea();
    CArea* FirstArea(POSITION& pos) const;
    CArea* NextArea(POSITION& pos) const;
    CArea* AddRuleCheckArea();
    // The flag is the host's (all areas, also hidden ones) and is not
    // looked at.
    CArea* FirstRuleCheckArea(POSITION& pos, bool = true) const;
    CArea* NextRuleCheckArea(POSITION& pos, bool = true) const;
    const CPoint& GetCoordinateOriginPosition() const { return m_coordinateOrigin; }
    void SetCoordinateOriginPosition(const CPoint& origin) { m_coordinateOrigin = origin; }

private:
    std::vector<std::unique_ptr<CArea>> m_designAreas;
    std::vector<std::unique_ptr<CArea>> m_ruleCheckAreas;
    CPoint m_coordinateOrigin;

public:
    // The bitmaps of the design and their instances, made on first use.
    CDesignBitmaps& Bitmaps();
    bool HasBitmaps() const { return m_bitmaps != nullptr; }
    // The title of the design's summary (its document shows it).
    const CString& GetSummaryTitle() const { return m_summaryTitle; }
    void SetSummaryTitle(const CString& title) { m_summaryTitle = title; }

private:
    std::unique_ptr<CDesignBitmaps> m_bitmaps;
    CString m_summaryTitle;

public:
    // Pages by name (CDesign_hierarchy.cpp): the first page of that name,
    // compared without regard to case; null when none.
    CPage* FindPage(const CString& name) const;
    // A new page of that name; the second argument is the host's (a page
    // instance) and is not used.
    CPage* AddPage(const CString& name, void* = nullptr);
    // A block instance of the block drawn with the symbol, named name.
    CBlockInstance* AddBlockInstance(const CString& name, CBlock* block, CSymbol* symbol);
    CBlockInstance* FindBlockInstance(const CString& name) const;
    // Frees a net of the design: its nodes leave it first.
    bool DeleteNet(CNet* net);
    // Frees every net without a node, connection or other member; the
    // number freed.
    int DeleteEmptyNets();
    // The net styles of a board (CNetStyles.h): the entries, the switch
    // that puts them in use and the defaults, made on first use.
    CNetStylesTable& NetStyles();
    bool HasNetStyles() const { return m_netStyles != nullptr; }

private:
    std::shared_ptr<CNetStylesTable> m_netStyles;

public:
    // Undo levels (CDesign_undo.cpp): the changes recorded between
    // StartUndoLevel and EndUndoLevel (an inner pair joins the outer one)
    // are one undoable step, described by the string id; Undo takes the
    // last step back, its last change first. Code that changes the design
    // inside a level records how to take each change back; outside a level
    // nothing is recorded.
    void StartUndoLevel(UINT descriptionId, int type);
    void EndUndoLevel(UINT descriptionId);
    bool IsRecordingUndo() const;
    void RecordUndo(std::function<void()> undo);
    int CountUndoSteps() const;
    // The description of the last step; 0 when there is none.
    UINT GetUndoDescription() const;
    // False when there is no step.
    bool Undo();

private:
    struct UndoSteps;
    std::shared_ptr<UndoSteps> m_undo;

public:
    // A coordinate as the user reads it (CDesign_units.cpp): measured from
    // the coordinate origin, in the design's unit with its precision
    // ("12.50"), the unit's name after it when withUnits ("12.50mm"). An
    // unknown unit name reads as millimetres.
    CString DsuXToString(int x, bool withUnits) const;
    CString DsuYToString(int y, bool withUnits) const;

public:
    // Display (CDesign_display.cpp, CDesignDisplay.h): the design colours,
    // the selection and the defaults of new items, made on first use.
    CColourSet* GetDesignColours();
    CSelectionOverview* GetSelectionOverview();
    CDesignDefaults* GetDesignDefaults();
    // The layers in the design's order (a board's layer order, else the
    // order made), and the board's via spans (composite ones only when
    // asked).
    CLayer* FirstLayer(POSITION& pos) const;
    CLayer* NextLayer(POSITION& pos) const;
    CLayerSpan* FirstLayerSpan(POSITION& pos, bool composite) const;
    CLayerSpan* NextLayerSpan(POSITION& pos, bool composite) const;

private:
    std::shared_ptr<CDesignDisplay> m_display;

public:
    // The frame an editor shows (origins, grids, layers, units, drawing,
    // library item summary), made on first use (CDesign_frame.cpp).
    CDesignFrame& Frame();
    const CDesignFrame& Frame() const;
    // The library file an editor design was loaded from, compared without
    // regard to case; the window title; the name proposed for a first save.
    const CString& GetLibraryName() const { return m_libraryName; }
    void SetLibraryName(const CString& name) { m_libraryName = name; }
    const CString& GetTitle() const { return m_title; }
    void SetTitle(const CString& title) { m_title = title; }
    const CString& GetDefaultFileName() const { return m_defaultFileName; }
    void SetDefaultFileName(const CString& name) { m_defaultFileName = name; }
    // Technology: the files and designs whose technology the design took, in
    // order (an empty name for the default technology), and the file it
    // records as its own.
    void AddTechnology(const CString& technologyFile);
    void AddTechnology(const CDesign* technology);
    const std::vector<CString>& GetTechnologySources() const { return m_technologySources; }
    void SetTechnologyFile(const CString& path) { m_technologyFile = path; }
    const CString& GetTechnologyFile() const { return m_technologyFile; }
    // Empties the frame and the technology; Reset also forgets the file.
    void DeleteContents();
    void Reset();
    // Takes a design symbol's name, type, version, pads, attributes and
    // associated parts into this symbol design, as a library stores them.
    void Unpack(const CSymbol* symbol);
    // Asks the design's views to redraw; the number of times asked.
    void UpdateAllViews(void*, LPARAM, void*) { ++m_redrawCount; }
    int GetRedrawCount() const { return m_redrawCount; }

private:
    std::unique_ptr<CDesignFrame> m_frame;
    CString m_libraryName;
    CString m_title;
    CString m_defaultFileName;
    std::vector<CString> m_technologySources;
    CString m_technologyFile;
    int m_redrawCount = 0;
};

class CPcbDesign : public CDesign {
    DECLARE_DYNAMIC(CPcbDesign)
public:
    bool IsLayeredDesign() const override { return true; }
    CString GetDefaultFileExtension() const override { return ".pcb"; }
};

class CScmDesign : public CDesign {
    DECLARE_DYNAMIC(CScmDesign)
public:
    CString GetDefaultFileExtension() const override { return ".sch"; }
};

class CSymbolDesign : public CDesign {
    DECLARE_DYNAMIC(CSymbolDesign)
public:
    CString GetDefaultFileExtension() const override { return ".sym"; }
};

class CPartDesign : public CDesign {
    DECLARE_DYNAMIC(CPartDesign)
public:
    CString GetDefaultFileExtension() const override { return ".prt"; }
};
