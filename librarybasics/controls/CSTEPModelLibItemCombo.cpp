#include "librarybasics/controls/CSTEPModelLibItemCombo.h"

#include "designbasics/datatypes/CFileTypes.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/wistram/CFileFinder.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/TextUtilities.h"

IMPLEMENT_DYNCREATE(CSTEPModelLibItemCombo, CLibItemCombo)

namespace {
// The file type of STEP models read in.
constexpr int kStepModelFileType = 30;
} // namespace

CSTEPModelLibItemCombo::CSTEPModelLibItemCombo() { SetShowLibName(false); }

void CSTEPModelLibItemCombo::ListItemsInLibrary(const CString& folder) {
    CString expanded = ExpandVariables(folder);
    if (expanded.IsEmpty()) return;
    const char last = expanded[expanded.GetLength() - 1];
    if (last != '\\' && last != '/') expanded += "/";
    CString extension;
    int pos = 0;
    for (bool more = CFileTypes::FirstExtension(kStepModelFileType, extension, pos); more;
         more = CFileTypes::NextExtension(kStepModelFileType, extension, pos)) {
        if (extension.GetLength() < 2) continue;
        CFilePath pattern(expanded);
        pattern.SetFileName("*");
        pattern.SetExtension(extension.Mid(1));
        CFileFinder finder(pattern.GetPath(), true, false);
        for (CString file = finder.FirstFile(); !file.IsEmpty(); file = finder.NextFile()) {
            if (!CLibraryInfo::IsFileEnabled(file)) continue;
            const CString name = CFilePath(file).GetFileNameAndExtension();
            if (!name.IsEmpty() && FindStringExact(-1, name) < 0) AddNameToList(name, CString());
        }
    }
}

void CSTEPModelLibItemCombo::ListAllModels(const CString&) {
    CLibraryList* list = CLibraryInfo::GetSTEPModelList();
    if (!list) return;
    int pos = 0;
    for (CString folder = list->FirstEnabledDir(pos); !folder.IsEmpty(); folder = list->NextEnabledDir(pos))
        ListItemsInLibrary(folder);
}

void CSTEPModelLibItemCombo::Fill(void*, const CString& text) { ListAllModels(text); }
