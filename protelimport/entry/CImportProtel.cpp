/*
 * Finds the reader for a file by walking an ordered table of mask bits and reader codes, creating
 * each allowed reader through CReaderTable and asking it to check the content. One candidate
 * exists at a time and this object owns it: a new try closes and deletes the one before, and the
 * destructor deletes the last. A class library exception from a reader counts as a refusal and the
 * search goes on.
 */
#include "protelimport/entry/CImportProtel.h"

#include "protelimport/entry/CReaderTable.h"

#include "designbasics/datatypes/DataTypes.h"
#include "platform/dovecrest/CImport.h"
#include "platform/mfc/CException.h"

namespace {

// The detection steps: the mask bits that allow a step and the codes it
// tries, in order.
struct DetectionStep {
    UINT bits;
    // Places left out are zero, which Detect takes as the end of the list: {2} is stored as 2, 0,
    // 0.
    int codes[3];
};

const DetectionStep kSteps[] = {
    {DataType::Pcb, {1}},
    {DataType::Scm, {3, 4, 6}},
    {DataType::PcbSymLib | DataType::PcbDocLib, {2}},
    {DataType::PcbNetlist, {5}},
    {DataType::CompLib | DataType::PcbSymLib | DataType::PcbDocLib, {1}},
    {DataType::CompLib | DataType::ScmSymLib | DataType::ScmDocLib, {3, 4}},
};

} // namespace

CImportProtel::~CImportProtel() {
    delete m_Candidate;
}

void CImportProtel::DropCandidate() {
    if (!m_Candidate) return;
    m_Candidate->Close();
    delete m_Candidate;
    m_Candidate = nullptr;
}

bool CImportProtel::Detect(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle) {
    try {
        for (const DetectionStep& step : kSteps) {
            if ((mask & step.bits) == 0) continue;
            for (int code : step.codes) {
                if (code == 0) break;
                if (Try(code, path, mask, docTemplate, handle)) {
                    m_Candidate->Close();
                    return true;
                }
            }
        }
    } catch (CException* e) {
        if (m_Candidate) m_Candidate->Close();
        e->Delete();
    }
    return false;
}

bool CImportProtel::Try(int code, const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle) {
    DropCandidate();
    m_Candidate = CReaderTable::Create(code);
    if (!m_Candidate) return false;
    try {
        if (!m_Candidate->IsMyFile(path, mask, docTemplate, handle, true)) return false;
    } catch (CException* e) {
        m_Candidate->Close();
        e->Delete();
        delete m_Candidate;
        // Cleared at once, because the next DropCandidate and the destructor would otherwise
        // delete the reader again.
        m_Candidate = nullptr;
        return false;
    }
    // Written only after the reader has accepted, so a refusal leaves the caller's code as it was.
    if (handle) *static_cast<int*>(handle) = code;
    return true;
}
