#pragma once

#include "protelimport/QuillsbyApi.h"
#include "protelimport/schematic/CImportProtelScm.h"
#include "protelimport/schematic/CImportScmV5.h"

#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// The reader of Protel project files (reader code 6): a "[Design]" line and
// then key=value lines, of which each "DocumentPath" naming a ".schdoc"
// file is a sheet of the project. Every sheet is read by a record schematic
// reader onto a page of its own in one schematic design ("Sheet1",
// "Sheet2", ...), and the connectivity between the pages is resolved once
// at the end.
//
// A sheet that a sheet symbol of an earlier sheet brought in already is not
// read again, and a sub-sheet whose file the project read already is not
// read twice: the readers share one record of the files read.
//
// Everything runs on the calling thread.
class QUILLSBY_API CImportProjectConfig : public CImportProtelScm {
    DECLARE_DYNAMIC(CImportProjectConfig)
public:
    CImportProjectConfig();
    ~CImportProjectConfig() override;

    UINT GetImportTypeString() override { return 21614; }
    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    CString GetProduct() override { return "Altium/Protel"; }
    CString GetFormat() override { return m_Format; }
    CString GetVersion() override { return m_Version; }

    // The sheet paths found, in file order, as written.
    const std::vector<CString>& GetSheetPaths() const { return m_SheetPaths; }
    // The full path of a sheet path of the project (a Windows path taken
    // from the project file's folder).
    CString FullSheetPath(const CString& sheet) const;

private:
    void ReadSheetPaths();
    bool ImportSheets();
    void FinishProject();

    std::vector<CString> m_SheetPaths;
    CString m_Version;
    CString m_Format;
    std::shared_ptr<CImportScmV5::SharedState> m_Shared;
};
