#pragma once

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignSpacingRules.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/LibraryComponents.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/SymbolItems.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class CProject;

// What a schematic sheet holds beside the items every schematic has
// (components, symbol instances and their pads, nets, wires, junctions,
// buses and their terminals, texts and drawn shapes of CScmItems):
//
// - part types: per component name its gates (symbols and pin names), the
//   reference prefix, whether it is a schematic-only symbol, and the PCB
//   component (footprint and gate pin map) when it has one;
// - per component (an instance of a part type): its part type, which of
//   its names it shows and which attributes have a display text;
// - per symbol instance: its gate number and whether its pin numbers and
//   pin names show; per pad of an instance its terminal number and where
//   its pin number shows;
// - blocks placed on the sheet and block ports, as groups of drawn items
//   with their pins (CBlockPin nodes);
// - net classes (name and type);
// - the text styles of names, pins and nets, the default line, wire and
//   junction styles, the grids and the bus-entry size;
// - the project the sheet belongs to (none for a sheet on its own).
//
// Lookups by item are by pointer; nothing is ordered by pointer.
// Threads: like the rest of the data model, one thread at a time.

// A part type of a schematic.
class CScmPartType : public CDesignItem {
public:
    explicit CScmPartType(const CString& name) : component(name) {}
    const CString& GetName() const { return component.GetName(); }
    bool IsScmOnly() const { return scmOnly; }

    CScmComponent component;
    std::unique_ptr<CPcbComponent> pcb; // null: no PCB component
    bool scmOnly = false;
};

// The names a component may show, in this order.
enum EComponentName : int { kShowReference = 0, kShowPartName = 1, kShowPackage = 2, kShowSymbolName = 3 };

struct CScmComponentInfo {
    const CScmPartType* partType = nullptr;
    std::array<bool, 4> namesShown{{true, false, false, false}};
    // Per attribute of the component, in attribute order: whether it has a
    // display text.
    std::vector<bool> attributeShown;
};

struct CScmGateInfo {
    int gateNumber = 0;
    bool pinNumbersShown = true; // values of kind 64
    bool pinNamesShown = true;   // values of kind 32
};

struct CScmPadInfo {
    int terminalNumber = 0;
    CValuePositions values;
};

// A pin of a block or block port on a sheet: a node of a net with its
// port number (from 1; 0 for a block port's own pin).
class CBlockPin : public CConnectPoint, public CValuePositions {
public:
    CBlockPin(CDesignItem* owner, int port) : m_owner(owner), m_port(port) {}
    CDesignItem* GetOwner() const { return m_owner; }
    int GetPortIndex() const { return m_port; }

private:
    CDesignItem* m_owner;
    int m_port;
};

// A hierarchical block placed on a sheet: its name, the symbol it is drawn
// with (empty: generated), its placement point, its value positions (8192
// its name, 32768 its contents, 32 its port values), its port names and
// pins, and the drawn items that make its body (shapes and texts of the
// sheet, which the block does not own).
class CSheetBlock : public CDesignItem {
public:
    CString name;
    CString symbolName;
    CPoint placement;
    CValuePositions values;
    std::vector<CString> portNames;
    std::vector<CDesignItem*> members;
    std::vector<std::unique_ptr<CBlockPin>> pins;

    const CString& GetName() const { return name; }
    const CString& GetSymbolName() const { return symbolName; }
    int CountPorts() const { return static_cast<int>(portNames.size()); }
    // Ports count from 1; empty or null outside the range.
    CString GetPortName(int port) const;
    CBlockPin* FindPortPad(int port) const;
};

// A block port of a sheet: where a net leaves the sheet for the block that
// places it. Its name, symbol (empty: generated), placement point, value
// positions (16384 its name), pin and drawn items.
class CBlockPort : public CDesignItem {
public:
    CString name;
    CString symbolName;
    CPoint placement;
    CValuePositions values;
    std::vector<CDesignItem*> members;
    std::unique_ptr<CBlockPin> pin;

    const CString& GetName() const { return name; }
    const CString& GetSymbolName() const { return symbolName; }
};

struct CScmSheetSettings {
    const CTextStyle* textStyle = nullptr;
    const CTextStyle* symbolNameStyle = nullptr;
    const CTextStyle* pinNameStyle = nullptr;
    const CTextStyle* pinNumberStyle = nullptr;
    const CTextStyle* netNameStyle = nullptr;
    const CLineStyle* lineStyle = nullptr;
    const CTrackStyle* wireStyle = nullptr;
    const CPadStyle* junctionStyle = nullptr;
    int workingGrid = 0;
    int screenGrid = 0;
    int busEntrySize = 0;
};

class CScmSheetDesign : public CScmDesign {
public:
    CScmSheetDesign();
    ~CScmSheetDesign() override;

    CScmSheetSettings& Settings() { return m_settings; }
    const CScmSheetSettings& Settings() const { return m_settings; }
    // The file name the sheet's document has (with extension, no folder).
    const CString& GetDocumentFileName() const { return m_documentFileName; }
    void SetDocumentFileName(const CString& name) { m_documentFileName = name; }

    CProject* GetProject() const { return m_project; }
    void SetProject(CProject* project) { m_project = project; }

    CScmPartType* NewPartType(const CString& name);
    CScmPartType* FindPartType(const CString& name) const;
    const std::vector<std::unique_ptr<CScmPartType>>& PartTypes() const { return m_partTypes; }

    // Styles and symbols of the sheet, in the order added.
    std::vector<std::unique_ptr<CPadStyle>>& PadStyles() { return m_padStyles; }
    const std::vector<std::unique_ptr<CPadStyle>>& PadStyles() const { return m_padStyles; }
    std::vector<std::unique_ptr<CLineStyle>>& LineStyles() { return m_lineStyles; }
    const std::vector<std::unique_ptr<CLineStyle>>& LineStyles() const { return m_lineStyles; }
    std::vector<std::unique_ptr<CTrackStyle>>& WireStyles() { return m_wireStyles; }
    const std::vector<std::unique_ptr<CTrackStyle>>& WireStyles() const { return m_wireStyles; }
    std::vector<std::unique_ptr<CTypeFont>>& Fonts() { return m_fonts; }
    std::vector<std::unique_ptr<CNetClass>>& NetClasses() { return m_netClasses; }
    const std::vector<std::unique_ptr<CNetClass>>& NetClasses() const { return m_netClasses; }

    CScmComponentInfo& ComponentInfo(const CComponent* component) { return m_componentInfo[component]; }
    const CScmComponentInfo* FindComponentInfo(const CComponent* component) const;
    CScmGateInfo& GateInfo(const CSymbolInstance* instance) { return m_gateInfo[instance]; }
    const CScmGateInfo* FindGateInfo(const CSymbolInstance* instance) const;
    CScmPadInfo& PadInfo(const CPad* pad) { return m_padInfo[pad]; }
    const CScmPadInfo* FindPadInfo(const CPad* pad) const;
    // Net labels (texts of kind 3 on a node) that are hidden.
    void SetLabelShown(const CScmText* label, bool shown);
    bool IsLabelShown(const CScmText* label) const;

    CSheetBlock* NewBlock();
    const std::vector<std::unique_ptr<CSheetBlock>>& Blocks() const { return m_blocks; }
    CBlockPort* NewBlockPort();
    const std::vector<std::unique_ptr<CBlockPort>>& BlockPorts() const { return m_blockPorts; }

    // The gate letters of a gate index: A .. Z, then AA, AB, ...
    static CString GateString(int index);
    // The net label of a node (its text of kind 3); null when none.
    const CScmText* FindNetLabel(const CNode* node);

private:
    CScmSheetSettings m_settings;
    CString m_documentFileName;
    CProject* m_project = nullptr;
    std::vector<std::unique_ptr<CScmPartType>> m_partTypes;
    std::vector<std::unique_ptr<CPadStyle>> m_padStyles;
    std::vector<std::unique_ptr<CLineStyle>> m_lineStyles;
    std::vector<std::unique_ptr<CTrackStyle>> m_wireStyles;
    std::vector<std::unique_ptr<CTypeFont>> m_fonts;
    std::vector<std::unique_ptr<CNetClass>> m_netClasses;
    std::unordered_map<const CComponent*, CScmComponentInfo> m_componentInfo;
    std::unordered_map<const CSymbolInstance*, CScmGateInfo> m_gateInfo;
    std::unordered_map<const CPad*, CScmPadInfo> m_padInfo;
    std::unordered_map<const CScmText*, bool> m_labelShown;
    std::vector<std::unique_ptr<CSheetBlock>> m_blocks;
    std::vector<std::unique_ptr<CBlockPort>> m_blockPorts;
};
