/*
 * Chooses the writer for an export type and frames its output with opening, end marker and close.
 * SetSource has to come before a run, since WriteDocument reads the path and type it stores.
 * WriteDocument and ValidateSource both go through WriteOfType, and m_validateOnly tells the two
 * uses apart. The output hooks share m_keepOutputOpen and m_outputOpened, which let several
 * documents follow each other in one file.
 */
#include "padstranslator/export/CExportPads.h"

#include "padstranslator/OrliskStrings.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/LibraryFiles.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/mfc/CException.h"

CExportPads::CExportPads()
    : m_writer(std::make_unique<CExportWriter>()), m_defaultPadStyle(std::make_unique<CPadStyle>()) {
    RegisterOrliskStrings();
    for (int& slot : m_slots) slot = CWorkspace::Allocate();
}

CExportPads::~CExportPads() {
    for (int slot : m_slots) CWorkspace::Free(slot);
    // A writer still open here never reached CloseOutput, so its partial output is dropped.
    if (m_writer->IsOpen()) m_writer->Discard();
}

void CExportPads::SetSource(int exportType, const CString& sourcePath, bool interactive) {
    m_exportType = exportType;
    m_sourcePath = sourcePath;
    m_interactive = interactive;
}

bool CExportPads::WriteDocument() {
    SetMessage(m_sourcePath);
    // Libraries are written in mils until a design writer picks its own units.
    SelectNumberFormat("Thou (Mils)", nullptr);
    return WriteOfType(m_exportType);
}

bool CExportPads::WriteOfType(int exportType) {
    switch (exportType) {
    case ExportPartLibrary: return WritePartLibrary();
    case ExportPcbSymbolLibrary: return WriteDecalLibrary();
    case ExportScmSymbolLibrary: return WriteCaeDecalLibrary();
    case ExportPcbDesign: return WritePcbDesign();
    case ExportScmDesign: return WriteSchematicDesign();
    case ExportProject:
        // A project is handled here only when validating. On a writing run it falls through and is
        // reported as an unknown type, because Run and RunBatch send projects elsewhere.
        if (m_validateOnly) return ExportProjectDirect(m_sourcePath, CString());
        [[fallthrough]];
    default:
        if (!m_validateOnly)
            merrowby::ReportError(IDS_EXPORT_TYPE_UNKNOWN, m_sourcePath, {CString::Formatted("%d", exportType)});
        return false;
    }
}

bool CExportPads::ValidateSource(int exportType, const CString& path) {
    // The flag stays set on return, so later calls on this object remain validate-only until
    // SetValidateOnly(false).
    m_validateOnly = true;
    m_sourcePath = path;
    m_exportType = exportType;
    try {
        return WriteOfType(exportType);
    } catch (CFileException* e) {
        // MFC throws exceptions by pointer, and the handler that ends one must delete it.
        e->Delete();
        return false;
    }
}

bool CExportPads::OpenOutput(const CString& path) {
    // The next document of a shared file returns before the counter reset, so sheet numbers run
    // on.
    if (m_keepOutputOpen && m_outputOpened) return true;
    if (!CSectionExport::OpenOutput(path)) {
        ReportOutputError(m_writer->GetOpenError());
        return false;
    }
    // Sheets are numbered from 1 in every output file.
    m_sheetCounter = 1;
    m_outputOpened = true;
    return true;
}

void CExportPads::CloseOutput() {
    // While the file is shared, the end marker waits for a call made with the flag cleared.
    if (m_keepOutputOpen) return;
    m_writer->WriteToken("*END*       OF ASCII OUTPUT FILE");
    m_writer->EndLine();
    m_writer->Close();
    m_outputOpened = false;
}

void CExportPads::DiscardOutput() {
    m_writer->Discard();
    m_outputOpened = false;
}

void CExportPads::ReportOutputError(const CString& reason) {
    merrowby::ReportError(IDS_TARGET_WRITE_FAILED, m_targetPath, {m_targetPath, reason});
}

bool CExportPads::OpenSource(CLibraryFile& library) const {
    if (library.OpenRead()) return true;
    merrowby::ReportError(IDS_SOURCE_OPEN_FAILED, library.GetErrorLocation(), {m_sourcePath, library.GetErrorText()});
    return false;
}

bool CExportPads::WriteSymbolLibrary(bool caeDecals) {
    CSymbolLibraryFile library(m_sourcePath);
    if (!OpenSource(library)) return false;
    if (!m_validateOnly) {
        POSITION pos = nullptr;
        for (CString name = library.FirstSymbolName(pos); !name.IsEmpty(); name = library.NextSymbolName(pos)) {
            std::unique_ptr<CSymbol> symbol(library.Read(name));
            // An unreadable symbol is skipped and the library still counts as written.
            if (!symbol) continue;
            if (caeDecals) WriteCaeDecal(*symbol);
            else WritePartDecal(*symbol);
        }
    }
    library.Close();
    return true;
}
