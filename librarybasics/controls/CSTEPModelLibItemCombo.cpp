/*
 * Walks the enabled STEP model folders and hands each file name straight to AddNameToList with an
 * empty library, so the name filter and the item counts still apply although no item index is
 * filled.
 */
#include "librarybasics/controls/CSTEPModelLibItemCombo.h"

#include "librarybasics/controls/StepModelFolders.h"

IMPLEMENT_DYNCREATE(CSTEPModelLibItemCombo, CLibItemCombo)

CSTEPModelLibItemCombo::CSTEPModelLibItemCombo() { SetShowLibName(false); }

void CSTEPModelLibItemCombo::ListItemsInLibrary(const CString& folder) {
    ListStepModelsInFolder(folder, *this, [this](const CString& name) { AddNameToList(name, CString()); });
}

void CSTEPModelLibItemCombo::ListAllModels(const CString&) {
    ForEachStepModelFolder([this](const CString& folder) { ListItemsInLibrary(folder); });
}

void CSTEPModelLibItemCombo::Fill(void*, const CString& text) { ListAllModels(text); }
