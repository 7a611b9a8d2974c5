/*
 * Fills a library item control either from one named library or from the enabled files of a
 * library list. ScanLibraries picks the route: a named library goes straight to
 * ListLibraryIntoControl, a short list is walked in place, and a long one is handed to a modal job
 * whose OnProcess makes the same walk with progress steps. Both walks use the list's own
 * First/Next position, so nothing called inside them may restart that list.
 */
#include "librarybasics/controls/LibraryScan.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/controls/CLibItemCombo.h"
#include "librarybasics/controls/CLibItemComboOG.h"
#include "librarybasics/controls/CLibItemListBox.h"
#include "librarybasics/controls/ControlSettings.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/wistram/CFilePath.h"

void ListLibraryIntoControl(CWnd* control, const CString& library, bool showNames) {
    if (!control) return;
    if (control->IsKindOf(RUNTIME_CLASS(CLibItemListBox))) {
        auto* listBox = static_cast<CLibItemListBox*>(control);
        // The name switch is set before the listing in each branch, so that it is already in force
        // when the items are added.
        listBox->SetShowLibName(showNames);
        listBox->ListItemsInLibrary(library);
    } else if (control->IsKindOf(RUNTIME_CLASS(CLibItemCombo))) {
        auto* combo = static_cast<CLibItemCombo*>(control);
        combo->SetShowLibName(showNames);
        combo->ListItemsInLibrary(library);
    } else if (control->IsKindOf(RUNTIME_CLASS(CLibItemComboOG))) {
        auto* combo = static_cast<CLibItemComboOG*>(control);
        combo->SetShowLibName(showNames);
        combo->ListItemsInLibrary(library);
    }
}

void ScanLibraries(CWnd* control, CLibraryList* list, const CString& library, bool forceLibNames, bool progressAllowed) {
    // Without a list a named library can still be shown, but there is no count to judge by, so
    // names appear only when forced.
    if (!list) {
        if (!library.IsEmpty()) ListLibraryIntoControl(control, library, forceLibNames);
        return;
    }
    list->m_bCheckExists = 1;
    const int threshold = ControlSettings::ScanProgressThreshold();
    if (library.IsEmpty() && list->GetCount() > threshold && progressAllowed) {
        CFillLibList job(control, list, library, forceLibNames);
        job.DoModal(100);
        return;
    }
    // Names matter when items can come from several files: a list of 3 with no library given shows
    // them, a library named beside the same list does not unless forced.
    const bool showNames = forceLibNames || (list->GetCount() > 1 && library.IsEmpty());
    if (!library.IsEmpty()) {
        ListLibraryIntoControl(control, library, showNames);
        return;
    }
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next())
        if (CLibraryInfo::IsFileEnabled(file)) ListLibraryIntoControl(control, file, showNames);
}

CFillLibList::CFillLibList(CWnd* control, CLibraryList* list, const CString& library, bool forceLibNames)
    : CProgressDialog(control ? control->GetParentWnd() : nullptr, 1), m_control(control), m_list(list),
      m_library(library), m_forceLibNames(forceLibNames) {}

void CFillLibList::OnProcess() {
    SetWindowText(static_cast<UINT>(IDS_SCANNING_LIBRARIES));
    // Only the count is tested here, because ScanLibraries starts this job only when no library is
    // named.
    const bool showNames = m_forceLibNames || m_list->GetCount() > 1;
    SetRange(m_list->GetCount(), 0, 0, 1);
    m_list->m_bCheckExists = 1;
    for (CString file = m_list->First(); !file.IsEmpty(); file = m_list->Next()) {
        SetMessage(CFilePath(file).GetFileName());
        if (CLibraryInfo::IsFileEnabled(file)) ListLibraryIntoControl(m_control, file, showNames);
        // Disabled files take a step too, since the range was set from the count of the whole
        // list.
        StepIt();
    }
}
