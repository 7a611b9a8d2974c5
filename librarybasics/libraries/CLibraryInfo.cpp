/*
 * Sets up and refills the shared file lists through which libraries, technology files, profiles,
 * STEP models, macros and similar files are found. A request by runtime class or by kind is turned
 * into a static list, a registry key and a file extension; the list is then refreshed and cleared
 * of disabled files. GetLibraryList serves the library classes, which take their folders from one
 * common list, and GetFileList serves the other kinds, which load theirs from the registry. The
 * pointers returned lead to statics, so a later request for the same list also changes what an
 * earlier caller holds.
 */
#include "librarybasics/libraries/CLibraryInfo.h"

#include "designbasics/datatypes/CFileTypes.h"
#include "librarybasics/libraries/SettingsNames.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/VariablePaths.h"

#include <array>
#include <unordered_set>

// Source of the folders that GetLibraryList copies into the list of each library class. It is the
// list returned for a null class.
CLibraryList CLibraryInfo::m_LibraryDirList;
CLibraryList CLibraryInfo::m_PartLibraryList;
CLibraryList CLibraryInfo::m_PcbLibraryList;
CLibraryList CLibraryInfo::m_ScmLibraryList;
CLibraryList CLibraryInfo::m_PcbDocLibraryList;
CLibraryList CLibraryInfo::m_ScmDocLibraryList;
CLibraryList CLibraryInfo::m_PackageLibraryList;
// Reached by two routes: GetLibraryList with CObject copies the common folders into it, while
// GetSTEPModelList loads it from the registry. A request by one route can therefore change what
// the other left.
CLibraryList CLibraryInfo::m_STEPModelList;
CLibraryList CLibraryInfo::m_TechnologyList;
CLibraryList CLibraryInfo::m_ProfileList;
CLibraryList CLibraryInfo::m_FormatFileList;
CLibraryList CLibraryInfo::m_ColourFileList;
CLibraryList CLibraryInfo::m_BlockFileList;
CLibraryList CLibraryInfo::m_MacroFileList;
CLibraryList CLibraryInfo::m_ScriptFileList;

namespace {


// Compares for the identical class, not for a base class, so a derived class matches only if it is
// listed itself. That is why the tables below name design, document and library classes one by
// one.
bool IsOneOf(const CRuntimeClass* runtimeClass, std::initializer_list<const CRuntimeClass*> classes) {
    for (const CRuntimeClass* c : classes)
        if (c == runtimeClass) return true;
    return false;
}

// A footprint design: a footprint class, or a plain design read from a file
// whose footprint class this program lacks.
bool IsFootprintDesign(const CDesign* design) {
    if (design->IsKindOf(RUNTIME_CLASS(CPcbSymDesign))) return true;
    return design->GetRuntimeClass() == RUNTIME_CLASS(CDesign) &&
           design->IsMissingClassDerivedFrom(RUNTIME_CLASS(CPcbSymDesign));
}

// A null design counts as not being on the PCB side, so the symbol list getters then give the
// schematic lists.
bool IsPcbSide(const CDesign* design) {
    return design && (design->IsKindOf(RUNTIME_CLASS(CPcbDesign)) || IsFootprintDesign(design));
}

// Gives an empty string when no document template is found for the class, which callers must be
// ready for.
CString DocString(const CRuntimeClass* runtimeClass, CTypedDocTemplate::DocStringIndex index) {
    CString text;
    if (CTypedDocTemplate* docTemplate = CTypedDocTemplate::Find(runtimeClass)) docTemplate->GetDocString(text, index);
    return text;
}

} // namespace

// Library lists of library classes.

CLibraryInfo::ListChoice CLibraryInfo::FindLibraryList(const CRuntimeClass* c) {
    // The three values are the list, the class whose template supplies the extension, and a file
    // type that takes precedence when it is 0 or more. Design, document and library classes of one
    // kind share a row: CPcbSymDesign gives the footprint list with the extension of
    // CPcbSymbolLibrary.
    if (!c) return {&m_LibraryDirList, nullptr, -1};
    if (IsOneOf(c, {RUNTIME_CLASS(CPartDesign), RUNTIME_CLASS(CPartDocument), RUNTIME_CLASS(CPartLibrary)}))
        return {&m_PartLibraryList, RUNTIME_CLASS(CPartLibrary), -1};
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbSymDesign), RUNTIME_CLASS(CPcbSymDocument), RUNTIME_CLASS(CPcbSymbolLibrary)}))
        return {&m_PcbLibraryList, RUNTIME_CLASS(CPcbSymbolLibrary), -1};
    if (IsOneOf(c, {RUNTIME_CLASS(CScmSymDesign), RUNTIME_CLASS(CScmSymDocument), RUNTIME_CLASS(CScmSymbolLibrary)}))
        return {&m_ScmLibraryList, RUNTIME_CLASS(CScmSymbolLibrary), -1};
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbDocSymDesign), RUNTIME_CLASS(CPcbDocSymDocument),
                    RUNTIME_CLASS(CPcbDocSymbolLibrary)}))
        return {&m_PcbDocLibraryList, RUNTIME_CLASS(CPcbDocSymbolLibrary), -1};
    if (IsOneOf(c, {RUNTIME_CLASS(CScmDocSymDesign), RUNTIME_CLASS(CScmDocSymDocument),
                    RUNTIME_CLASS(CScmDocSymbolLibrary)}))
        return {&m_ScmDocLibraryList, RUNTIME_CLASS(CScmDocSymbolLibrary), -1};
    if (c == RUNTIME_CLASS(CPackageLibrary)) return {&m_PackageLibraryList, RUNTIME_CLASS(CPackageLibrary), -1};
    // CObject serves here as the key for STEP models. They have no library class, so the extension
    // comes from the file type table instead of a template.
    if (c == RUNTIME_CLASS(CObject)) return {&m_STEPModelList, nullptr, settings::kSTEPInFileType};
    // A class without a row gets an empty choice, which GetLibraryList turns into null.
    return {};
}

// Sets the shared list up again on each call, so folder and extension changes in the settings take
// effect at the next request. The result is null for a class that has no list.
CLibraryList* CLibraryInfo::GetLibraryList(const CRuntimeClass* libraryClass) {
    ListChoice choice = FindLibraryList(libraryClass);
    if (!choice.list) return nullptr;
    CLibraryList& list = *choice.list;
    // Every library list shares the one folder list of the settings.
    if (libraryClass) list.CopyDirs(*GetLibraryList(nullptr));
    // The second part of the key depends on the class: "Parts" for CPartLibrary, "Directories" for
    // the null class.
    list.Init(libraryClass, CString(settings::kLibraries) + "\\" + GetRegistryKey(libraryClass), settings::kLibraries);
    // The folder list is finished once it is loaded, as it needs no extension and lists no files.
    // Returning here also lets the call above for the null class end after one level.
    if (!libraryClass) {
        list.LoadFromRegistry();
        return &list;
    }
    list.SetExtension(choice.extensionFileType >= 0 ? CFileTypes::GetStoredExtension(choice.extensionFileType)
                                                    : GetExtensionForLibrary(choice.extensionClass));
    // Folders and extension must be in place before the refresh, which lists the files by them.
    // Disabled files can be taken out only afterwards, once they are listed.
    list.Refresh();
    RemoveDisabledFiles(list);
    return &list;
}

CLibraryList* CLibraryInfo::GetSymbolLibraryList(CDesign* design) {
    return GetLibraryList(IsPcbSide(design) ? RUNTIME_CLASS(CPcbSymbolLibrary) : RUNTIME_CLASS(CScmSymbolLibrary));
}

CLibraryList* CLibraryInfo::GetDocSymbolLibraryList(CDesign* design) {
    return GetLibraryList(IsPcbSide(design) ? RUNTIME_CLASS(CPcbDocSymbolLibrary)
                                            : RUNTIME_CLASS(CScmDocSymbolLibrary));
}

// Shows a library class's list with the folders of another list, for example one being edited.
// Fetching own first fills it with the common folders, which the copy then replaces, so the effect
// lasts until the next GetLibraryList call for that class copies the common ones in again.
void CLibraryInfo::RefreshLibraryList(CLibraryList* list, const CRuntimeClass* libraryClass) {
    CLibraryList* own = GetLibraryList(libraryClass);
    if (!own || !list) return;
    own->CopyDirs(*list);
    own->Refresh();
    // The refresh lists disabled files again, so they have to be removed after each one.
    RemoveDisabledFiles(*own);
}

// Passes new template extensions to the static lists at once, for callers that already hold one.
// No refresh is made here; GetLibraryList does that at the next request.
void CLibraryInfo::OnChangeLibraryExtensions() {
    m_PackageLibraryList.SetExtension(GetExtensionForLibrary(RUNTIME_CLASS(CPackageLibrary)));
    m_PartLibraryList.SetExtension(GetExtensionForLibrary(RUNTIME_CLASS(CPartLibrary)));
    m_PcbDocLibraryList.SetExtension(GetExtensionForLibrary(RUNTIME_CLASS(CPcbDocSymbolLibrary)));
    m_PcbLibraryList.SetExtension(GetExtensionForLibrary(RUNTIME_CLASS(CPcbSymbolLibrary)));
    m_ScmDocLibraryList.SetExtension(GetExtensionForLibrary(RUNTIME_CLASS(CScmDocSymbolLibrary)));
    m_ScmLibraryList.SetExtension(GetExtensionForLibrary(RUNTIME_CLASS(CScmSymbolLibrary)));
}

const CRuntimeClass* CLibraryInfo::GetClassForExtension(const CString& extension) {
    // An empty extension would otherwise match every class without a template.
    if (extension.IsEmpty()) return nullptr;
    // Letter case is ignored. If two classes share an extension, the first in this order wins, so
    // a package library comes before a part library.
    for (const CRuntimeClass* c :
         {RUNTIME_CLASS(CPackageLibrary), RUNTIME_CLASS(CPartLibrary), RUNTIME_CLASS(CPcbDocSymbolLibrary),
          RUNTIME_CLASS(CPcbSymbolLibrary), RUNTIME_CLASS(CScmDocSymbolLibrary), RUNTIME_CLASS(CScmSymbolLibrary)})
        if (GetExtensionForLibrary(c).CompareNoCase(extension) == 0) return c;
    return nullptr;
}

CString CLibraryInfo::GetRegistryKey(const CRuntimeClass* c) {
    // These names are part of the registry keys the lists are set up with. Renaming one would
    // leave whatever is stored under the old name unread.
    if (!c) return "Directories";
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbSymDesign), RUNTIME_CLASS(CPcbSymbolLibrary)})) return "PcbFootprints";
    if (IsOneOf(c, {RUNTIME_CLASS(CScmSymDesign), RUNTIME_CLASS(CScmSymbolLibrary)})) return "ScmSymbols";
    if (IsOneOf(c, {RUNTIME_CLASS(CPartDesign), RUNTIME_CLASS(CPartLibrary)})) return "Parts";
    if (IsOneOf(c, {RUNTIME_CLASS(CScmDocSymDesign), RUNTIME_CLASS(CScmDocSymbolLibrary)})) return "ScmDocSymbols";
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbDocSymDesign), RUNTIME_CLASS(CPcbDocSymbolLibrary)})) return "PcbDocSymbols";
    if (c == RUNTIME_CLASS(CPackageLibrary)) return "Packages";
    if (c == RUNTIME_CLASS(CObject)) return "STEPModels";
    return CString();
}

CString CLibraryInfo::GetExtensionForLibrary(const CRuntimeClass* libraryClass) {
    return DocString(libraryClass, CTypedDocTemplate::filterExt);
}

CString CLibraryInfo::GetFilterForLibrary(const CRuntimeClass* libraryClass) {
    return DocString(libraryClass, CTypedDocTemplate::filterName);
}

CString CLibraryInfo::GetListTypeKey(EListType type) {
    // Indexed by the value of EListType, so the order here must follow the enum. Value 2 gives
    // "Profile"; 0, negative values and anything from 9 up give "Libraries".
    static const std::array<const char*, 9> kKeys = {"Libraries",  "Technology", "Profile",
                                                      "FormatFiles", "BlockFiles", "ColourFiles",
                                                      "STEPModels", "Macros",     "Scripts"};
    int index = static_cast<int>(type);
    return index > 0 && index < static_cast<int>(kKeys.size()) ? kKeys[static_cast<std::size_t>(index)] : kKeys[0];
}

// File lists of the other kinds.

CString CLibraryInfo::BaseKeyFor(const CString& key) {
    // A kind named here is its own base key, and any other key falls back to the libraries key:
    // "Macros" gives "Macros", "Parts" gives kLibraries.
    for (const char* own : {"Technology", "Profile", "FormatFiles", "BlockFiles", "ColourFiles", "STEPModels", "Macros",
                            "Scripts"})
        if (key == own) return key;
    return settings::kLibraries;
}

// Common path of the lists that belong to no library class. request.list must not be null. Unlike
// GetLibraryList it copies no common folders: the list loads from the registry under its own key,
// and only then is it given the extension and refreshed.
CLibraryList* CLibraryInfo::GetFileList(const FileListRequest& request) {
    CLibraryList& list = *request.list;
    list.Init(nullptr, CString(settings::kLibraries) + "\\" + request.key, request.baseKey);
    list.LoadFromRegistry();
    list.SetExtension(request.extension);
    list.Refresh();
    RemoveDisabledFiles(list);
    return &list;
}

CLibraryList* CLibraryInfo::GetSTEPModelList() {
    return GetFileList({&m_STEPModelList, "STEPModels", "", CFileTypes::GetStoredExtension(settings::kSTEPInFileType)});
}

// One list serves every format file type. Asking for another type changes the extension and lists
// the files again, so results of two types cannot be held side by side.
CLibraryList* CLibraryInfo::GetFormatFileList(int fileType) {
    return GetFileList({&m_FormatFileList, "FormatFiles", "", CFileTypes::GetStoredExtension(fileType)});
}

CLibraryList* CLibraryInfo::GetColourFileList(int fileType) {
    return GetFileList({&m_ColourFileList, "ColourFiles", "", CFileTypes::GetStoredExtension(fileType)});
}

CLibraryList* CLibraryInfo::GetBlockFileList() {
    return GetFileList({&m_BlockFileList, "BlockFiles", BaseKeyFor("BlockFiles"),
                        GetExtensionForLibrary(RUNTIME_CLASS(CScmBlockDocument))});
}

// Handles macros and scripts only and gives null for other types, which callers must check.
// Scripts pass "*" where macros take a stored extension.
CLibraryList* CLibraryInfo::GetList(int type) {
    if (type == eMacros)
        return GetFileList({&m_MacroFileList, "Macros", BaseKeyFor("Macros"), CFileTypes::GetStoredExtension(settings::kMacroFileType)});
    if (type == eScripts) return GetFileList({&m_ScriptFileList, "Scripts", BaseKeyFor("Scripts"), "*"});
    return nullptr;
}

// Boards, schematics and parts share m_TechnologyList, and the class decides only the extension. A
// list fetched for a board is therefore changed when one for a schematic is requested.
CLibraryList* CLibraryInfo::GetTechnologyList(const CRuntimeClass* runtimeClass) {
    return GetFileList({&m_TechnologyList, "Technology", BaseKeyFor("Technology"),
                        GetExtensionForLibrary(FindClassFor(runtimeClass, "Technology"))});
}

// Fills the same list as the overload above, but chooses the extension from the design itself and
// also turns on the names-only flag.
CLibraryList* CLibraryInfo::GetTechnologyList(CDesign* design) {
    CLibraryList* list = GetFileList({&m_TechnologyList, "Technology", BaseKeyFor("Technology"),
                                      GetExtensionForLibrary(GetDesignClass(design, "Technology"))});
    list->m_bNamesOnly = true;
    return list;
}

CLibraryList* CLibraryInfo::GetProfileList(const CRuntimeClass* runtimeClass) {
    return GetFileList({&m_ProfileList, "Profile", BaseKeyFor("Profile"),
                        GetExtensionForLibrary(FindClassFor(runtimeClass, "Profile"))});
}

CLibraryList* CLibraryInfo::GetProfileList(CDesign* design) {
    return GetFileList({&m_ProfileList, "Profile", BaseKeyFor("Profile"),
                        GetExtensionForLibrary(GetDesignClass(design, "Profile"))});
}

// Lists the files again with the folders and extension left by the last GetFormatFileList call,
// without reading the registry.
void CLibraryInfo::RefreshFormatFileList() {
    m_FormatFileList.Refresh();
    RemoveDisabledFiles(m_FormatFileList);
}

void CLibraryInfo::RefreshColourFileList() {
    m_ColourFileList.Refresh();
    RemoveDisabledFiles(m_ColourFileList);
}

void CLibraryInfo::RefreshSTEPModelList() {
    m_STEPModelList.Refresh();
    RemoveDisabledFiles(m_STEPModelList);
}

// Technology and profile classes.

const CRuntimeClass* CLibraryInfo::FindClassFor(const CRuntimeClass* c, const CString& key) {
    // Any key other than "Profile" is taken as a request for the technology class.
    bool profile = key == "Profile";
    // Panels have a profile class of their own but share the technology class of boards.
    if (IsOneOf(c, {RUNTIME_CLASS(CPanelDocument), RUNTIME_CLASS(CPanelProfileDocument)}))
        return profile ? RUNTIME_CLASS(CPanelProfileDocument) : RUNTIME_CLASS(CPcbTechDocument);
    // Footprints, documentation symbols and packages have no files of their own here and use those
    // of boards; the schematic row below treats its symbols and blocks alike.
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbDocument), RUNTIME_CLASS(CPcbTechDocument), RUNTIME_CLASS(CPcbProfileDocument),
                    RUNTIME_CLASS(CPcbDesign), RUNTIME_CLASS(CPcbSymDocument), RUNTIME_CLASS(CPcbSymbolLibrary),
                    RUNTIME_CLASS(CPcbSymDesign), RUNTIME_CLASS(CPcbDocSymDocument), RUNTIME_CLASS(CPcbDocSymDesign),
                    RUNTIME_CLASS(CPcbDocSymbolLibrary), RUNTIME_CLASS(CPackageLibrary)}))
        return profile ? RUNTIME_CLASS(CPcbProfileDocument) : RUNTIME_CLASS(CPcbTechDocument);
    if (IsOneOf(c, {RUNTIME_CLASS(CScmDocument), RUNTIME_CLASS(CScmBlockDocument), RUNTIME_CLASS(CScmTechDocument),
                    RUNTIME_CLASS(CScmProfileDocument), RUNTIME_CLASS(CScmDesign), RUNTIME_CLASS(CScmSymDocument),
                    RUNTIME_CLASS(CScmSymbolLibrary), RUNTIME_CLASS(CScmSymDesign), RUNTIME_CLASS(CScmDocSymDocument),
                    RUNTIME_CLASS(CScmDocSymDesign), RUNTIME_CLASS(CScmDocSymbolLibrary)}))
        return profile ? RUNTIME_CLASS(CScmProfileDocument) : RUNTIME_CLASS(CScmTechDocument);
    // Part classes are not listed above, so they arrive here together with null and unknown
    // classes. The key no longer matters: CPartLibrary with "Profile" also gives
    // CPartTechDocument.
    return RUNTIME_CLASS(CPartTechDocument);
}

// Differs from FindClassFor in its symbol rows and its fallback. Symbol classes lead to a symbol
// document whatever the key: CPcbSymbolLibrary with "Technology" gives CPcbSymDocument here but
// CPcbTechDocument there.
const CRuntimeClass* CLibraryInfo::FindClassForDef(const CRuntimeClass* c, const CString& key) {
    bool profile = key == "Profile";
    if (IsOneOf(c, {RUNTIME_CLASS(CPanelDocument), RUNTIME_CLASS(CPanelProfileDocument)}))
        return profile ? RUNTIME_CLASS(CPanelProfileDocument) : RUNTIME_CLASS(CPcbTechDocument);
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbDocument), RUNTIME_CLASS(CPcbTechDocument), RUNTIME_CLASS(CPcbProfileDocument),
                    RUNTIME_CLASS(CPcbDesign)}))
        return profile ? RUNTIME_CLASS(CPcbProfileDocument) : RUNTIME_CLASS(CPcbTechDocument);
    if (IsOneOf(c, {RUNTIME_CLASS(CPcbSymDocument), RUNTIME_CLASS(CPcbSymbolLibrary), RUNTIME_CLASS(CPcbSymDesign),
                    RUNTIME_CLASS(CPcbDocSymDocument), RUNTIME_CLASS(CPcbDocSymDesign),
                    RUNTIME_CLASS(CPcbDocSymbolLibrary)}))
        return RUNTIME_CLASS(CPcbSymDocument);
    if (IsOneOf(c, {RUNTIME_CLASS(CScmDocument), RUNTIME_CLASS(CScmBlockDocument), RUNTIME_CLASS(CScmTechDocument),
                    RUNTIME_CLASS(CScmProfileDocument), RUNTIME_CLASS(CScmDesign)}))
        return profile ? RUNTIME_CLASS(CScmProfileDocument) : RUNTIME_CLASS(CScmTechDocument);
    if (IsOneOf(c, {RUNTIME_CLASS(CScmSymDocument), RUNTIME_CLASS(CScmSymbolLibrary), RUNTIME_CLASS(CScmSymDesign),
                    RUNTIME_CLASS(CScmDocSymDocument), RUNTIME_CLASS(CScmDocSymDesign),
                    RUNTIME_CLASS(CScmDocSymbolLibrary)}))
        return RUNTIME_CLASS(CScmSymDocument);
    // Parts need a row of their own in this table, because its fallback is the schematic pair and
    // not the part technology class.
    if (IsOneOf(c, {RUNTIME_CLASS(CPartDocument), RUNTIME_CLASS(CPartTechDocument), RUNTIME_CLASS(CPartDesign),
                    RUNTIME_CLASS(CPartLibrary)}))
        return RUNTIME_CLASS(CPartTechDocument);
    return profile ? RUNTIME_CLASS(CScmProfileDocument) : RUNTIME_CLASS(CScmTechDocument);
}

// Starts from a live design and tests with IsKindOf, so derived design classes match too, unlike
// in the tables above, which want the exact class.
const CRuntimeClass* CLibraryInfo::GetDesignClass(CDesign* design, const CString& key) {
    bool profile = key == "Profile";
    if (design && design->IsKindOf(RUNTIME_CLASS(CPcbDesign))) {
        if (!profile) return RUNTIME_CLASS(CPcbTechDocument);
        // Panel designs are reached through the CPcbDesign test as well, so helper functions tell
        // them apart. Only the profile depends on it, as the technology class was already returned
        // for both.
        return IsPanelDesign(design) || IsPanelProfile(design) ? RUNTIME_CLASS(CPanelProfileDocument)
                                                               : RUNTIME_CLASS(CPcbProfileDocument);
    }
    // Part designs get the technology class even when a profile is asked for.
    if (design && design->IsKindOf(RUNTIME_CLASS(CPartDesign))) return RUNTIME_CLASS(CPartTechDocument);
    // A null design and any kind not matched above are treated as schematics.
    return profile ? RUNTIME_CLASS(CScmProfileDocument) : RUNTIME_CLASS(CScmTechDocument);
}
