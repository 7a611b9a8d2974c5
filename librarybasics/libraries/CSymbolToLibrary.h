#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"
#include "librarybasics/libraries/OverwriteQuestion.h"
#include "platform/stannard/CProgressDialog.h"

#include <vector>

class CDesign;
class CSymbol;
class CSymbolLibrary;

// Copies the symbols of a design (its footprints or schematic symbols, or
// its document symbols into a document-symbol library) or of another symbol
// library into a symbol library as a progress job, asking before it
// replaces a symbol the library holds. A symbol that cannot be written is
// reported, naming the symbol and the library, and the job goes on.
class CADDLESTONE_API CSymbolToLibrary : public CProgressDialog {
public:
    explicit CSymbolToLibrary(CWnd* parent = nullptr);
    ~CSymbolToLibrary() override;

    int AddDesignToLibrary(CDesign* design, CString libraryPath, CRuntimeClass* libraryClass, bool yesToAll);
    int AddLibraryToLibrary(CSymbolLibrary* source, CString libraryPath, CRuntimeClass* libraryClass,
                            bool yesToAll);
    // Adds one symbol of the design to the open library; false when the
    // user cancelled.
    bool AddSymbolToLibrary(CSymbolLibrary* library, CSymbol* symbol, bool pcb, bool& yesToAll, bool& noToAll);
    // The design whose units symbols added one by one take.
    void SetDesign(CDesign* design) { m_design = design; }

    void OnProcess() override;

    // What the job did, symbol by symbol: "written NAME", "kept NAME",
    // "failed NAME: reason".
    const std::vector<CString>& GetLog() const { return m_log; }

private:
    int Start(CDesign* design, CSymbolLibrary* source, const CopyTarget& target);
    // False when the user cancelled; go tells whether to write the item.
    bool Confirm(CSymbolLibrary& library, const CString& name, bool& yesToAll, bool& noToAll, bool& go);
    void WriteSymbol(CSymbolLibrary& library, CDesign& symbol);
    void DoDesignToLibrary();
    void DoLibraryToLibrary();

    CDesign* m_design = nullptr;
    CSymbolLibrary* m_sourceLibrary = nullptr;
    CString m_libraryPath;
    CRuntimeClass* m_libraryClass = nullptr;
    bool m_yesToAll = false;
    bool m_noToAll = false;
    CSymbolLibrary* m_target = nullptr; // open while the job runs
    std::vector<CString> m_log;
};
