/*
 * Offers the STEP model files of a folder by running one wildcard search for each STEP extension,
 * and walks the enabled folders of the STEP model list.
 */
#include "librarybasics/controls/StepModelFolders.h"

#include "designbasics/datatypes/CFileTypes.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/mfc/CComboBox.h"
#include "platform/wistram/CFileFinder.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/TextUtilities.h"

namespace {
// The file type of STEP models read in.
constexpr int kStepModelFileType = 30;
} // namespace

void ListStepModelsInFolder(const CString& folder, const CComboBox& combo, const std::function<void(const CString& name)>& add) {
    CString expanded = ExpandVariables(folder);
    if (expanded.IsEmpty()) return;
    // The closing separator marks the whole text as a folder: "lib/step" becomes "lib/step/", so
    // that SetFileName adds "*" and does not replace "step".
    const char last = expanded[expanded.GetLength() - 1];
    if (last != '\\' && last != '/') expanded += "/";
    CString extension;
    int pos = 0;
    for (bool more = CFileTypes::FirstExtension(kStepModelFileType, extension, pos); more;
         more = CFileTypes::NextExtension(kStepModelFileType, extension, pos)) {
        // Mid(1) below drops the leading character, so ".stp" gives the pattern "*.stp". A shorter
        // extension would leave nothing to search for.
        if (extension.GetLength() < 2) continue;
        CFilePath pattern(expanded);
        pattern.SetFileName("*");
        pattern.SetExtension(extension.Mid(1));
        CFileFinder finder(pattern.GetPath(), true, false);
        for (CString file = finder.FirstFile(); !file.IsEmpty(); file = finder.NextFile()) {
            if (!CLibraryInfo::IsFileEnabled(file)) continue;
            const CString name = CFilePath(file).GetFileNameAndExtension();
            // The combo is asked anew for each file, so when add puts the name into it, a file
            // matched by two extensions is offered once.
            if (!name.IsEmpty() && combo.FindStringExact(-1, name) < 0) add(name);
        }
    }
}

void ForEachStepModelFolder(const std::function<void(const CString& folder)>& visit) {
    // This is the shared list, filled again by each GetSTEPModelList call, so visit should not
    // fetch it while the walk is running.
    CLibraryList* list = CLibraryInfo::GetSTEPModelList();
    if (!list) return;
    int pos = 0;
    for (CString folder = list->FirstEnabledDir(pos); !folder.IsEmpty(); folder = list->NextEnabledDir(pos)) visit(folder);
}
