/*
 * Keeps report folder and file name settings in two registry sections, one for designs and one for
 * libraries. Asking for the library section fills it from the design section the first time, so
 * even reading a library template can write to the registry. A stored template takes precedence;
 * otherwise one is derived from the report file type, which designs and libraries share.
 */
#include "designbasics/reports/ReportSettings.h"

#include "platform/wistram/CAppFolder.h"
#include "platform/wistram/CRegistry.h"

namespace {

constexpr const char* kDesignSection = "Reports";
constexpr const char* kLibrarySection = "LibReports";

// The library report settings start as a copy of the design report folder;
// library reports go next to the library unless the user turned that off.
void MakeLibrarySettings() {
    CAppRegistry library(kLibrarySection);
    // FolderType marks the copy as done, so later changes to the design settings no longer reach
    // the library section.
    if (library.HasValue("FolderType")) return;
    CAppRegistry design(kDesignSection);
    CString folderName;
    design.GetValue("FolderName", folderName);
    int folderType = CAppFolder::eDesignFolder;
    bool hasType = design.GetValue("FolderType", folderType);
    bool toLibraryFolder = true;
    design.GetValue("LibraryReportsToLibDirectory", toLibraryFolder);
    // With no FolderType stored and LibraryReportsToLibDirectory false, the type becomes
    // eGivenFolder. Types other than the two design folders are copied unchanged.
    if ((!hasType || folderType == CAppFolder::eDesignFolder || folderType == CAppFolder::eDesignSubFolder) &&
        !toLibraryFolder)
        folderType = CAppFolder::eGivenFolder;
    library.SetValue("FolderName", folderName);
    library.SetValue("FolderType", folderType);
}

} // namespace

CString GetReportsRegistryKey(bool library) {
    if (!library) return kDesignSection;
    MakeLibrarySettings();
    return kLibrarySection;
}

EReportFileTo GetReportFileType() {
    int type = eReportToDesignNameTitle;
    CAppRegistry(kDesignSection).GetValue("ReportFileType", type);
    return static_cast<EReportFileTo>(type);
}

void SetReportFileType(EReportFileTo type) {
    CAppRegistry(kDesignSection).SetValue("ReportFileType", static_cast<int>(type));
}

// The library templates leave out the variant, so several types share one: 0, 3 and 5 all give
// $(LibraryName). A stored number outside 0 to 6 matches no case and gives an empty text.
CString GetDefaultReportFileTemplate(EReportFileTo type, bool library) {
    switch (type) {
    case eReportToDesignName: return library ? "$(LibraryName)" : "$(DesignName)";
    case eReportToReportTitle: return "$(ReportTitle)";
    case eReportToDesignNameTitle: return library ? "$(LibraryName) ($(ReportTitle))" : "$(DesignName) ($(ReportTitle))";
    case eReportToDesignNameVariant: return library ? "$(LibraryName)" : "$(DesignName)$(PRE) - $(Variant)";
    case eReportToDesignNameVariantTitle:
        return library ? "$(LibraryName) ($(ReportTitle))" : "$(DesignName)$(PRE) - $(Variant) ($(ReportTitle))";
    case eReportToVariant: return library ? "$(LibraryName)" : "$(Variant)";
    case eReportToVariantTitle: return library ? "$(ReportTitle)" : "$(Variant) ($(ReportTitle))";
    }
    return CString();
}

CString GetReportFileTemplate(bool library) {
    CString text;
    if (CAppRegistry(GetReportsRegistryKey(library)).GetValue("ReportFileTemplate", text)) return text;
    return GetDefaultReportFileTemplate(GetReportFileType(), library);
}

void SetReportFileTemplate(const CString& text, bool library) {
    CAppRegistry(GetReportsRegistryKey(library)).SetValue("ReportFileTemplate", text);
}
