#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/dovecrest/CImport.h"

#include <memory>
#include <string>

class CFile;

// The reader of Protel binary footprint libraries (reader code 2). It writes
// the library out as a PCB ASCII library, record by record, into a
// temporary file of its own and has the PCB ASCII reader read that file in
// library mode into the same design.
class QUILLSBY_API CImportFootprints : public CImport {
    DECLARE_DYNAMIC(CImportFootprints)
public:
    CImportFootprints();
    ~CImportFootprints() override;

    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    void Close() override;
    void SetRange() override;
    int GetLineNumber() override { return 0; }
    CImportDialog* GetCreateDesignDialog(const CString& name) override;
    void CreateEssentialLayers() override;

    // The PCB ASCII text of a binary library read from its start; a library
    // cut short gives the records read so far. progress gets the byte
    // position after the board text and after each footprint.
    static std::string Convert(CFile& library, const std::function<void(std::uint64_t)>& progress = {});

protected:
    // Reads the converted text file into the design; the result is the
    // inner reader's.
    virtual MerrowbyResult ImportConverted(const CString& path);

private:
    std::unique_ptr<CFile> m_file;
};
