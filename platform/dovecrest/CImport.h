#pragma once

#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CPoint.h"
#include "platform/stannard/CProgressDialog.h"

#include <functional>
#include <memory>
#include <vector>

class CBus;
class CPad;
class CPage;
class CPart;
class CSymbolInstance;
class CComponent;
class CDesignItem;
class CJunction;
class CNode;
class CSymbol;
class CTrack;
class CTypeFont;
class CDesign;
class CException;
class CImportDialog;
class CPartMapList;
class CReportFile;
class CSymbol;
class CTextStyle;
class CTypedDocTemplate;

// The base of every importer: a progress job that reads one file into a
// design. A reader overrides the hooks (IsMyFile, ReadImport and those it
// needs); the drivers (IsValidFile, OpenDesign, Transfer, Import) run them.
//
// The drivers catch every exception that escapes a read (file exceptions of
// the class library, the standard library's invalid-argument and allocation
// failures, anything else) and report it as an error naming the file and the
// current line; the result then stays as it was and what was read stays in
// the design. A CUserException (the user stopped the job) ends the read
// quietly.
class CImport : public CProgressDialog {
    DECLARE_DYNAMIC(CImport)
public:
    // bars: the progress bars of the job (1 or 2).
    explicit CImport(int bars = 1);
    ~CImport() override;

    // True when the reader takes the file; a reader's CFileException (its
    // way of declining) gives false.
    bool IsValidFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle);
    // Reads the file into the design (null: a new design of the reader's
    // document kind that the import owns and drops at its end).
    MerrowbyResult OpenDesign(const CString& path, CDesign* design, UINT mask, void*& handle, CReportFile* report);
    // Brings data of the file into an existing design; with layerMappingOnly
    // no dialog is shown and the reader only collects the file's layers.
    MerrowbyResult Transfer(const CString& path, CDesign* design, UINT mask, bool layerMappingOnly,
                            const CString& name, CMapStringToString* layerMap);
    // Reads the file into an open design (a netlist into a board).
    MerrowbyResult Import(const CString& path, CDesign* design, UINT mask, CReportFile* report);

    // Reader hooks.
    virtual void Close() {}
    virtual CPartMapList* GetPartMappings() { return nullptr; }
    virtual void SetPartMappings(CPartMapList* /*maps*/) {}
    virtual CMapStringToString* GetLayerMappings() { return m_LayerMap; }
    // The string id of the progress window's title; 0 for none.
    virtual UINT GetImportTypeString() { return m_TitleId; }
    // True when the file is the reader's, setting the document template of
    // what it makes; declines by throwing a CFileException.
    virtual bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                          bool checkContent) = 0;
    // Reads the file into m_Design; sets m_Result to MerrowbyComplete when
    // it has read all of it.
    virtual void ReadImport() = 0;
    // Prepares the progress bar before the read.
    virtual void SetRange() { CProgressDialog::SetRange(100); }
    // The line that messages name; 0 where none applies.
    virtual int GetLineNumber() { return 0; }
    virtual CImportDialog* GetImportDialog() { return nullptr; }
    virtual CString GetProduct() { return CString(); }
    virtual CString GetFormat() { return CString(); }
    virtual CString GetVersion() { return CString(); }
    // The dialog in which the user sets up the new design; null for none.
    virtual CImportDialog* GetCreateDesignDialog(const CString& /*name*/) { return nullptr; }
    virtual void CreateEssentialLayers() {}
    // Moves the design's contents where the host expects them.
    virtual void ShiftIfNeccessary() {}
    virtual CPoint GetOrigin() { return CPoint(); }
    // A new component of the design; null when it cannot be made.
    virtual CComponent* AddComponent(const CString& part, const CString& name, const CString& footprint);
    // Reports an exception of the class library that ended a read and
    // frees it.
    virtual void HandleError(CException* e);

    using CProgressDialog::SetRange;

    // Messages: a string-table text (%1 .. %9 from the inserts) with the file
    // and the current line. After an error a reader stops; after a warning
    // it goes on.
    template <typename... Inserts>
    void Error(UINT id, const Inserts&... inserts) {
        Report(ImportMessage::kError, id, {Insert(inserts)...});
    }
    template <typename... Inserts>
    void Warning(UINT id, const Inserts&... inserts) {
        Report(ImportMessage::kWarning, id, {Insert(inserts)...});
    }
    // An error whose text is given whole (an exception's own message).
    void ErrorText(const CString& text);
    void Report(ImportMessage::Kind kind, UINT id, const std::vector<CString>& inserts);

    const std::vector<ImportMessage>& GetMessages() const { return m_Messages; }
    bool HasError() const { return m_ErrorFlag; }
    bool WasCancelled() const { return m_Cancelled; }

    // Post-import tidying runs unless turned off (a project import tidies
    // once after all its sheets).
    void SetDoPostImportTidy(bool tidy) { m_DoPostImportTidy = tidy; }
    bool GetDoPostImportTidy() const { return m_DoPostImportTidy; }
    void SetGeneratingLayerMapping(bool generating) { m_LayerMappingOnly = generating; }
    bool IsGeneratingLayerMapping() const { return m_LayerMappingOnly; }

    // The design a document class holds: the host's design class for it.
    static CDesign* NewDesignFor(const CTypedDocTemplate* docTemplate);

    // State the readers use.
    CDesign* m_Design = nullptr;
    UINT m_Mask = 0;
    CString m_Path;
    // Design units per unit of the file's lengths.
    double m_LengthUnit = 1.0;
    CReportFile* m_Report = nullptr;
    MerrowbyResult m_Result = MerrowbyNone;
    // String ids of the progress title and of the type of file read.
    UINT m_TitleId = 0;
    UINT m_TypeStringId = 0;
    bool m_LayerMappingOnly = false;
    CMapStringToString* m_LayerMap = nullptr;
    // The design name asked for by Transfer.
    CString m_DesignName;
    // The per-page name workspace slot; -1 when not allocated.
    int m_PageNameWs = -1;
    // Flags that sub-readers OR into their caller's; bit 0 of the first is
    // set when a routed track was added.
    BYTE m_ImportFlags[2] = {0, 0};
    bool m_ErrorFlag = false;

    // Design helpers of the readers (CImport_design.cpp).
    // Sets the component's first instance at the position, placed.
    void PlaceComponent(CComponent* component, const CPoint& position);
    // Gives every instance of the footprint the pads of the footprint that
    // it lacks (by name), at the footprint's positions.
    void TopUpMissingPads(CSymbol* footprint);
    // Hands a finished footprint to the host's library set (the installed
    // library sink; headless, the footprint stays in the design and is
    // listed). libraryMode: the footprint comes from a footprint library.
    // False when the sink refused it (its reason is then reported).
    bool AddSymbolToLibrary(CSymbol* footprint, bool libraryMode);
    // The pad count of the design's footprint of that name; -1 unknown.
    int GetFootprintPadCount(const CString& footprint) const;
    // The design's text style of that height and stroke width, made when
    // missing.
    CTextStyle* FindTextStyle(int height, int width);
    // The names of the footprints handed to the library set, in order.
    const std::vector<CString>& GetLibraryFootprints() const { return m_LibraryFootprints; }

    // Where the host takes footprints for its library set: answers false,
    // with a reason, when it cannot keep one. Process-wide and unguarded,
    // like the message listener.
    using LibrarySink = std::function<bool(CDesign& design, CSymbol& footprint, bool libraryMode, CString& reason)>;
    static LibrarySink SetLibrarySink(LibrarySink sink);

protected:
    // Runs the read as the progress job.
    void OnProcess() override;

private:
    // The shared steps of the drivers after the file was accepted.
    MerrowbyResult Run(const CString& path, CDesign* design, UINT mask, CTypedDocTemplate* docTemplate);
    bool AcceptFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle);
    bool RunDialog(CImportDialog* dialog);

    static CString Insert(const CString& text) { return text; }
    static CString Insert(const char* text) { return CString(text); }
    static CString Insert(int value) { return CString::Formatted("%d", value); }
    static CString Insert(long value) { return CString::Formatted("%ld", value); }
    static CString Insert(unsigned value) { return CString::Formatted("%u", value); }
    static CString Insert(double value) { return CString::Formatted("%g", value); }

    std::vector<ImportMessage> m_Messages;
    std::vector<CString> m_LibraryFootprints;
    std::unique_ptr<CDesign> m_OwnedDesign;
    bool m_DoPostImportTidy = true;
    bool m_Cancelled = false;

public:
    // Schematic helpers of the framework (CImport_schematic.cpp).
    // Joins two buses whose lines meet end to end within tolerance: the
    // survivor holds both lines, both sets of net names and the free ends'
    // nodes; the other is left for the caller to delete. False, both
    // untouched, when they do not meet.
    static bool TryAndJoinBusses(CBus* first, CBus* second, CBus*& survivor, int tolerance);
    // Puts the node in the junction's place: the node joins the junction's
    // net, wires and buses ending at the junction end at the node, the
    // junction's texts pass to the node, and the junction is deleted.
    void ReplaceJunctionNode(CJunction* junction, CNode* node);
    // The same where the caller knows every wire that ends at the junction
    // (those whose ends stand at its position): only those are looked at.
    void ReplaceJunctionNode(CJunction* junction, CNode* node, const std::vector<CTrack*>& wires);
    static void SetSymbolType(CSymbol* symbol, int type);
    // The design's font of that name, added when missing.
    const CTypeFont* FindFont(const CString& name);
    // The delete function of workspace slots that hold heap texts
    // (CString*).
    static void DeleteWorkspaceStrings(int slot, CDesignItem* item);

public:
    // Placement and parts of the schematic readers (CImport_parts.cpp).
    // Places the instance at the point on the page as it is turned and
    // mirrored: one pad for each pad of its symbol where the instance puts
    // it (name, style, attributes and texts), and the symbol's attribute
    // positions carried along.
    void PlaceSymbolInstance(CSymbolInstance* instance, const CPoint& point, CPage* page);
    // Hands a finished part to the host's part library (the installed part
    // sink; headless, the part stays in the design and is listed). False
    // when the sink refused it (its reason is then reported).
    bool AddPartToLibrary(CPart* part, bool libraryMode);
    // Gives the part's body a pin for each pad number from 1 to its pin
    // count that no pin of the body or its gates lands on, so that every
    // pad of its footprint belongs to a pin (named by the number when
    // numbered is set).
    void InsertMissingPartPins(CPart* part, bool numbered);
    // The names of the parts handed to the part library, in order.
    const std::vector<CString>& GetLibraryParts() const { return m_LibraryParts; }
    using PartSink = std::function<bool(CDesign& design, CPart& part, bool libraryMode, CString& reason)>;
    static PartSink SetPartSink(PartSink sink);

private:
    std::vector<CString> m_LibraryParts;

public:
    // Hierarchy of a schematic (CImport_hierarchy.cpp). ResolveHierarchy
    // forgets the links of block instances' pads; ResolveHierarchical-
    // Connectivity links each pad of a block instance that has a pin name
    // to the block port of that name (attribute 47, without regard to case)
    // on the page whose sheet name is the block's name
    // (CPad::GetHierConnectedPad).
    void ResolveHierarchy();
    void ResolveHierarchicalConnectivity();
    // Joins the nets of a block terminal and its port unless both carry
    // names of their own (those are the reader's to reconcile).
    void JoinHierarchicalNets(CPad* terminal, CPad* port);
    // Takes over the messages of a reader this one ran (a sub-sheet's),
    // without reporting them again.
    void TakeMessages(const CImport& child);

public:
    // Netlist helpers of the framework (CImport_netlist.cpp).
    // The pad of the component's instances named pin (exactly, else without
    // regard to case); null when none.
    static CPad* FindCompPin(CComponent* component, const CString& pin);
    // The pad of the instance named by the number, else its number-th pad
    // (from 1); null when none.
    static CPad* FindSymPin(CSymbolInstance* instance, int number);
    // Warns of each board net that holds one pin only; the number warned.
    int ReportSinglePinNets();
};
