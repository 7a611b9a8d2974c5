#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CString.h"
#include "platform/stannard/CProgressDialog.h"

class CLibraryList;
class CWnd;

// Lists the items of a library list, or of one library, into a library item
// control (a CLibItemCombo, CLibItemComboOG or CLibItemListBox; other windows are left
// alone). A list longer than the scan threshold, with no library given,
// runs as the progress job CFillLibList when progress is allowed.
CADDLESTONE_API void ScanLibraries(CWnd* control, CLibraryList* list, const CString& library, bool forceLibNames,
                                   bool progressAllowed);

// One library into the control, with or without library names shown.
void ListLibraryIntoControl(CWnd* control, const CString& library, bool showNames);

// The library scan as a progress job: one step per file of the list, the
// file's name as the message.
class CADDLESTONE_API CFillLibList : public CProgressDialog {
public:
    CFillLibList(CWnd* control, CLibraryList* list, const CString& library, bool forceLibNames);
    void OnProcess() override;

private:
    CWnd* m_control;
    CLibraryList* m_list;
    CString m_library;
    bool m_forceLibNames;
};
