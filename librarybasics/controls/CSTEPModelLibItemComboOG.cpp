/*
 * Fills the cell from the STEP model folders: Fill ignores its data, and each folder's file names
 * reach AddNameToList with an empty library, so GetLibraryName has nothing to report for these
 * items.
 */
#include "librarybasics/controls/CSTEPModelLibItemComboOG.h"

#include "librarybasics/controls/StepModelFolders.h"

IMPLEMENT_DYNCREATE(CSTEPModelLibItemComboOG, CLibItemComboOG)

CSTEPModelLibItemComboOG::CSTEPModelLibItemComboOG() { SetShowLibName(false); }

void CSTEPModelLibItemComboOG::ListItemsInLibrary(const CString& folder) {
    ListStepModelsInFolder(folder, *this, [this](const CString& name) { AddNameToList(name, CString()); });
}

void CSTEPModelLibItemComboOG::ListAllModels(const CString&) {
    ForEachStepModelFolder([this](const CString& folder) { ListItemsInLibrary(folder); });
}

void CSTEPModelLibItemComboOG::Fill(void*, const CString& text) { ListAllModels(text); }
