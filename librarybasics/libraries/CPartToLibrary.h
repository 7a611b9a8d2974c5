#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"
#include "librarybasics/libraries/OverwriteQuestion.h"
#include "platform/stannard/CProgressDialog.h"

class CDesign;
class CPart;
class CPartBody;
class CPartLibrary;

// Copies every part of a design or of another part library into a part
// library as a progress job, asking before it replaces a part the library
// holds. Parts of a group are written together, sharing the first one's
// body. A part is replaced in one step: a write that fails, also when tried
// again on the library opened anew, leaves the library's part as it was,
// and the job stops with "Error writing part - giving up".
class CADDLESTONE_API CPartToLibrary : public CProgressDialog {
public:
    explicit CPartToLibrary(CWnd* parent = nullptr);
    ~CPartToLibrary() override;

    // Run the job over the design's parts or the library's, in order; the
    // progress dialog's result.
    int AddDesignToLibrary(CDesign* design, CString libraryPath, CRuntimeClass* libraryClass, bool yesToAll);
    int AddLibraryToLibrary(CPartLibrary* source, CString libraryPath, CRuntimeClass* libraryClass, bool yesToAll);
    // Adds one part to the open library; false when the user cancelled.
    // written tells whether the part was written (a part kept is not).
    bool AddPartToLibrary(CPartLibrary* library, CPart* part, bool& yesToAll, bool& written, bool& noToAll,
                          bool inGroup, CPartBody* body);

    void OnProcess() override;

    // What the job did, part by part: "written NAME", "kept NAME", "failed
    // NAME".
    const std::vector<CString>& GetLog() const { return m_log; }

private:
    int Start(CDesign* design, CPartLibrary* source, const CopyTarget& target);
    struct Outcome {
        bool stop = false;
        bool failed = false;
        bool written = false;
    };
    bool AddPart(CPartLibrary& library, CPart* part, bool& written, bool inGroup, CPartBody* body, bool& attempted);
    bool DoAddPart(CPart* part, bool inGroup, CPartBody* body, Outcome& outcome);
    // Writes the parts of one group: the first alone, the rest in its group
    // with its body.
    bool WriteGroup(const std::vector<CPart*>& group, Outcome& outcome);
    void DoDesignToLibrary();
    void DoLibraryToLibrary();

    CDesign* m_design = nullptr;
    CPartLibrary* m_sourceLibrary = nullptr;
    CString m_libraryPath;
    CRuntimeClass* m_libraryClass = nullptr;
    bool m_yesToAll = false;
    int m_slot = -1;
    bool m_groupMode = false;
    bool m_noToAll = false;
    CPartLibrary* m_target = nullptr; // open while the job runs
    std::vector<CString> m_log;
};
