/*
 * Runs a copy job that writes symbols into a library opened by path. Start stores the job's
 * settings and shows the progress dialog, and OnProcess picks the loop for a design or for a
 * source library by which of the two pointers is set. Both loops pass each symbol through Confirm
 * and WriteSymbol, which also fill the log. The yes-to-all and no-to-all answers live in members,
 * so one answer holds for the symbols that follow. The target stays open in m_target until
 * SaveAndClose saves it and sets the pointer to null.
 */
#include "librarybasics/libraries/CSymbolToLibrary.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/ClosingLibrary.h"
#include "librarybasics/libraries/OverwriteQuestion.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAppError.h"

#include <memory>

CSymbolToLibrary::CSymbolToLibrary(CWnd* parent) : CProgressDialog(parent) {}

// SaveAndClose does nothing on a null pointer, which is what a finished loop leaves, so this
// matters when a loop was left before its end.
CSymbolToLibrary::~CSymbolToLibrary() {
    SaveAndClose(m_target);
}

int CSymbolToLibrary::AddDesignToLibrary(CDesign* design, CString libraryPath, CRuntimeClass* libraryClass,
                                         bool yesToAll) {
    return Start(design, nullptr, CopyTarget{libraryPath, libraryClass, yesToAll});
}

int CSymbolToLibrary::AddLibraryToLibrary(CSymbolLibrary* source, CString libraryPath, CRuntimeClass* libraryClass,
                                          bool yesToAll) {
    return Start(nullptr, source, CopyTarget{libraryPath, libraryClass, yesToAll});
}

int CSymbolToLibrary::Start(CDesign* design, CSymbolLibrary* source, const CopyTarget& target) {
    m_design = design;
    m_sourceLibrary = source;
    m_libraryPath = target.path;
    m_libraryClass = target.libraryClass;
    m_yesToAll = target.yesToAll;
    return DoModal(100);
}

void CSymbolToLibrary::OnProcess() {
    SetWindowText(IDS_ADD_SYMBOLS_TO_LIBRARY);
    if (m_design) DoDesignToLibrary();
    else if (m_sourceLibrary) DoLibraryToLibrary();
}

// The result and go answer different questions: false stops the whole job, while true with go
// false just keeps the library's symbol. After "no to all", a name the library holds is logged as
// kept without a question, but a new name is still written, because Contains is tested first. A
// cancelled symbol is not logged.
bool CSymbolToLibrary::Confirm(CSymbolLibrary& library, const CString& name, bool& yesToAll, bool& noToAll,
                               bool& go) {
    go = true;
    if (yesToAll || !library.Contains(name)) return true;
    go = false;
    if (noToAll) {
        m_log.push_back("kept " + name);
        return true;
    }
    OverwriteAnswers answers{yesToAll, noToAll, false};
    go = ConfirmOverwrite(IDS_SYMBOL_EXISTS_OVERWRITE, name, answers);
    yesToAll = answers.yesToAll;
    noToAll = answers.noToAll;
    if (!go && !answers.cancel) m_log.push_back("kept " + name);
    return !answers.cancel;
}

void CSymbolToLibrary::WriteSymbol(CSymbolLibrary& library, CDesign& symbol) {
    if (library.Write(&symbol)) {
        m_log.push_back("written " + symbol.GetName());
        return;
    }
    // Each symbol that cannot be written is reported; the job goes on.
    const CString reason = CAppError::GetLastErrorText();
    m_log.push_back("failed " + symbol.GetName() + ": " + reason);
    CAppError::ReportError(IDS_SYMBOL_NOT_WRITTEN, symbol.GetName(), library.GetPathName(), reason);
}

bool CSymbolToLibrary::AddSymbolToLibrary(CSymbolLibrary* library, CSymbol* symbol, bool pcb, bool& yesToAll,
                                          bool& noToAll) {
    // A null argument counts as nothing to do, not as a cancel, so a caller's loop goes on.
    if (!library || !symbol) return true;
    bool go = false;
    if (!Confirm(*library, symbol->GetName(), yesToAll, noToAll, go)) return false;
    if (!go) return true;
    // Each symbol gets a design of its own, prepared with units and, where needed, layers before
    // Unpack fills it. It is freed on return.
    std::unique_ptr<CDesign> scratch(pcb ? static_cast<CDesign*>(new CPcbSymDesign) : new CScmSymDesign);
    if (m_design) {
        scratch->Frame().SetUserUnits(m_design->GetUnitName(), 1.0);
        scratch->Frame().SetUnitPrecision(m_design->GetUnitPrecision());
        scratch->SetUnits(m_design->GetUnitName(), m_design->GetUnitPrecision());
    }
    constexpr int kBoardItemSymbol = 7;
    if (pcb && m_design && symbol->GetSymbolType() == kBoardItemSymbol) {
        scratch->Frame().m_bFilling = scratch->Frame().m_bFillingFromLibrary = true;
        // The layers are added in the design's own order.
        for (const auto& [name, type] : m_design->Frame().LayerOrder()) scratch->Frame().AddLayer(name, type);
    }
    scratch->Unpack(symbol);
    WriteSymbol(*library, *scratch);
    return true;
}

void CSymbolToLibrary::DoDesignToLibrary() {
    const bool pcb = m_design->IsLayeredDesign();
    m_target = CSymbolLibrary::Open(m_libraryPath);
    if (!m_target) {
        CAppError::ReportLastError();
        return;
    }
    // Document symbols are chosen just when the library class is the document class for this kind
    // of design. A layered design with CScmDocSymbolLibrary therefore gives its ordinary symbols.
    const bool docSymbols = m_libraryClass == (pcb ? RUNTIME_CLASS(CPcbDocSymbolLibrary) : RUNTIME_CLASS(CScmDocSymbolLibrary));
    std::vector<CSymbol*> symbols;
    POSITION pos = nullptr;
    for (CSymbol* symbol = m_design->FirstSymbol(pos); symbol; symbol = m_design->NextSymbol(pos))
        if (symbol->IsDocSymbol() == docSymbols) symbols.push_back(symbol);
    // The symbols are gathered first because the progress range needs their number.
    SetRange(static_cast<int>(symbols.size()), 0, 0, 1);
    for (CSymbol* symbol : symbols) {
        StepIt();
        // The step was already counted, so the progress stays in line with the range when a symbol
        // is skipped.
        if (symbol->GetVersion() == -1) continue;
        if (!AddSymbolToLibrary(m_target, symbol, pcb, m_yesToAll, m_noToAll)) break;
    }
    // A cancel also arrives here, so symbols written before it are still saved.
    SaveAndClose(m_target);
}

void CSymbolToLibrary::DoLibraryToLibrary() {
    m_target = CSymbolLibrary::Open(m_libraryPath);
    if (!m_target) {
        CAppError::ReportLastError();
        return;
    }
    std::vector<CString> names;
    int pos = 0;
    for (CString name = m_sourceLibrary->FirstSymbolName(pos); !name.IsEmpty(); name = m_sourceLibrary->NextSymbolName(pos))
        names.push_back(name);
    SetRange(static_cast<int>(names.size()), 0, 0, 1);
    for (const CString& name : names) {
        StepIt();
        std::unique_ptr<CDesign> symbol(m_sourceLibrary->Read(name));
        if (!symbol) continue;
        bool go = false;
        // The question and the log use the name inside the symbol read, not the name it was listed
        // under. The symbol is already a design, so it is written without a scratch copy.
        if (!Confirm(*m_target, symbol->GetName(), m_yesToAll, m_noToAll, go)) break;
        if (go) WriteSymbol(*m_target, *symbol);
    }
    SaveAndClose(m_target);
}
