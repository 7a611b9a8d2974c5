#pragma once

#include "platform/dovecrest/CSectionImport.h"


// Imports a board outline from a STEP file into an open PCB design. Every
// planar face of the model, projected onto the chosen plane, gives a
// candidate board (its outermost outline with the others as cut-outs); the
// largest candidate that no earlier one covers becomes a new board of the
// design. Boards the design had before stay.
//
// The file is read once by the check with content and once by the read.
// Threads: the user-interface thread (a modal job).
class CImportSTEPBoard : public CSectionImport {
    DECLARE_DYNAMIC(CImportSTEPBoard)
public:
    CImportSTEPBoard();
    ~CImportSTEPBoard() override;

    // Without checkContent every file is taken; with it a file the kernel
    // cannot read as STEP is declined (a CFileException).
    bool IsMyFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle,
                  bool checkContent) override;
    void ReadImport() override;
    void SetRange() override { CProgressDialog::SetRange(1); }
    CImportDialog* GetImportDialog() override;

    // The face choice of the read (0 XY, 1 XZ, 2 YZ).
    int GetFaceChoice() const { return m_faceChoice; }

    // A model point in millimetres projected onto the face choice, in
    // design units (rounded half away from zero); (0, 0) for an unknown
    // choice.
    static CPoint Project(double x, double y, double z, int faceChoice);

private:
    // Set when the options dialog goes (it hands over its choice).
    int m_faceChoice = 0;
};
