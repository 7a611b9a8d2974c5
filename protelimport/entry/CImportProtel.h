#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

class CImport;
class CTypedDocTemplate;

// The format detector: tries the readers that the data-type mask allows, in
// a fixed order, and answers with the first that takes the file. Readers
// decline by throwing a file exception from IsMyFile.
class QUILLSBY_API CImportProtel {
public:
    CImportProtel() = default;
    virtual ~CImportProtel();
    CImportProtel(const CImportProtel&) = delete;
    CImportProtel& operator=(const CImportProtel&) = delete;

    // True when a reader takes the file: its code is then stored in the
    // handle block (an int), the template is the one of the document kind
    // it makes, and the reader has closed the file again. Exceptions other
    // than the class library's pass through.
    bool Detect(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle);

private:
    // Tries the reader of a code as the new candidate; true when it takes
    // the file.
    bool Try(int code, const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle);
    void DropCandidate();

    CImport* m_Candidate = nullptr;
};
