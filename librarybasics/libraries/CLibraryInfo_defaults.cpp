// The user's default files and folders and the two preferences.

#include "librarybasics/libraries/CLibraryInfo.h"

#include "designbasics/datatypes/CFileTypes.h"
#include "designbasics/designhelpers/SendToAllInstances.h"
#include "librarybasics/libraries/SettingsNames.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/TextUtilities.h"

namespace {


// An absent value comes back as an empty string, which the callers below take as "no default
// stored".
CString ReadString(const CString& section, const char* name) {
    CString value;
    CAppRegistry(section).GetValue(name, value);
    return value;
}

// The result of GetValue is ignored on purpose: value starts as absent and keeps that unless the
// settings hold something.
bool ReadBool(const char* name, bool absent) {
    bool value = absent;
    CAppRegistry(settings::kLibraries).GetValue(name, value);
    return value;
}

// Raises the list's ignore-case option for a lookup of a stored path and
// puts it back after.
class IgnoreCaseWhile {
public:
    // Accepts a null list and then does nothing. The previous state is remembered instead of
    // assuming false, so nested use on one list restores the outer state.
    explicit IgnoreCaseWhile(CLibraryList* list) : m_list(list), m_previous(list && list->m_bIgnoreCase) {
        if (m_list) m_list->m_bIgnoreCase = true;
    }
    ~IgnoreCaseWhile() {
        if (m_list) m_list->m_bIgnoreCase = m_previous;
    }
    // Not copyable, since a second object would put the option back a second time, possibly while
    // another lookup still needs it.
    IgnoreCaseWhile(const IgnoreCaseWhile&) = delete;
    IgnoreCaseWhile& operator=(const IgnoreCaseWhile&) = delete;

private:
    CLibraryList* m_list;
    bool m_previous;
};

// Each text serves twice: as the section name below the libraries section and as the key
// FindClassForDef receives.
const char* const kTechnology = "Technology";
const char* const kProfile = "Profile";

} // namespace

CString CLibraryInfo::FileTypeSection(const CString& typeKey, int fileType) {
    // A file type without a description keeps its default in the section of
    // its kind, where the setters of such kinds write it.
    CString description = CFileTypes::GetDescription(fileType);
    CString section = CString(settings::kLibraries) + "\\" + typeKey;
    return description.IsEmpty() ? section : section + "\\" + description;
}

// The class passed in is first mapped by FindClassForDef, so classes that map to the same one
// share a default. The result is dereferenced at once, so the mapping has to yield a class.
CString CLibraryInfo::ClassSection(const CString& typeKey, const CRuntimeClass* runtimeClass) {
    return CString(settings::kLibraries) + "\\" + typeKey + "\\" + FindClassForDef(runtimeClass, typeKey)->m_lpszClassName;
}

// What is stored is the path as CFilePath gives it back, which need not be the caller's spelling.
void CLibraryInfo::StoreDefault(const CString& section, const CString& path) {
    CAppRegistry(section).SetValue(settings::kCurrent, CFilePath(path).GetPath());
}

// Returns empty when nothing is stored or when the list does not know the stored path; no other
// file is substituted. Without a list the stored path is returned unchecked. Variables are
// expanded last, because the lookup works on the path as stored.
CString CLibraryInfo::GetDefaultFile(const DefaultLookup& lookup) {
    CString path = ReadString(lookup.section, settings::kCurrent);
    if (lookup.list && !path.IsEmpty()) {
        IgnoreCaseWhile option(lookup.list);
        // The stored spelling is kept; the list only says whether it is in use.
        if (lookup.list->Find(path, true).IsEmpty()) path.Empty();
    }
    return lookup.expand ? ExpandVariables(path) : path;
}

// Unlike GetDefaultFile, this one has a fallback: a folder that is missing, not in the list or
// disabled for this type is replaced by the list's first enabled folder. Without a list the stored
// folder is returned as it is, even when empty.
CString CLibraryInfo::GetDefaultDir(const DefaultLookup& lookup) {
    CString folder = CFilePath(ReadString(lookup.section, settings::kCurrent)).GetDirectory();
    if (lookup.list) {
        IgnoreCaseWhile option(lookup.list);
        // The order matters for cost and meaning: the settings of disabled folders are read only
        // for a folder that is not empty and is in the list.
        if (folder.IsEmpty() || !lookup.list->FindDir(folder, false) || !IsFolderEnabled(folder, lookup.type))
            folder = lookup.list->FirstEnabledDir();
    }
    return lookup.expand ? ExpandVariables(folder) : folder;
}

// Default library of a library class.

CString CLibraryInfo::GetDefaultLibrary(const CRuntimeClass* libraryClass) {
    // The stored path is returned without a check against any list, and it sits under its own
    // value name, not the one GetDefaultFile reads.
    return ReadString(CString(settings::kLibraries) + "\\" + GetRegistryKey(libraryClass), settings::kCurrentLibrary);
}

void CLibraryInfo::SetDefaultLibrary(const CRuntimeClass* libraryClass, const CString& name) {
    CAppRegistry(CString(settings::kLibraries) + "\\" + GetRegistryKey(libraryClass))
        .SetValue(settings::kCurrentLibrary, CFilePath(name).GetPath());
}

CString CLibraryInfo::GetDefaultLibraryDir(const CRuntimeClass* libraryClass) {
    CString folder = CFilePath(GetDefaultLibrary(libraryClass)).GetDirectory();
    // The fallback asks with a null class, so it is the same for every library class. A stored
    // folder is not tested for being in use.
    if (folder.IsEmpty()) folder = GetLibraryList(nullptr)->FirstDir();
    return folder;
}

// Technology and profile files of a document class.

CString CLibraryInfo::GetDefaultTechnology(const CRuntimeClass* runtimeClass, bool expand) {
    // The braces fill DefaultLookup in member order: section, list, type, expand. The list is
    // fetched anew on each call, so the check reflects the folders as they are now.
    return GetDefaultFile({ClassSection(kTechnology, runtimeClass), GetTechnologyList(runtimeClass), eTechnology, expand});
}

CString CLibraryInfo::GetDefaultTechnologyDir(const CRuntimeClass* runtimeClass) {
    // Expansion is fixed to true here, so callers get a folder with its variables resolved,
    // whichever form the settings hold.
    return GetDefaultDir({ClassSection(kTechnology, runtimeClass), GetTechnologyList(runtimeClass), eTechnology, true});
}

void CLibraryInfo::SetDefaultTechnology(const CRuntimeClass* runtimeClass, const CString& path) {
    // Compared unexpanded, in the form the settings hold, and without regard to case, so setting
    // the same file again neither writes nor notifies. A stored path that is no longer in the list
    // reads as empty here, so choosing it again is written and announced.
    if (path.CompareNoCase(GetDefaultTechnology(runtimeClass, false)) == 0) return;
    // Stored before the message goes out, so that an instance that reads the default on receipt
    // finds the new one.
    StoreDefault(ClassSection(kTechnology, runtimeClass), path);
    // Other instances get the class by its name: an address means nothing there.
    SendToAllInstances("DefaultTechnologyFileChanged",
                       const_cast<CRuntimeClass*>(FindClassForDef(runtimeClass, kTechnology)));
}

CString CLibraryInfo::GetDefaultProfile(const CRuntimeClass* runtimeClass, bool expand) {
    return GetDefaultFile({ClassSection(kProfile, runtimeClass), GetProfileList(runtimeClass), eProfile, expand});
}

CString CLibraryInfo::GetDefaultProfileDir(const CRuntimeClass* runtimeClass) {
    return GetDefaultDir({ClassSection(kProfile, runtimeClass), GetProfileList(runtimeClass), eProfile, true});
}

// Writes every time: there is no comparison with the old value and no message to other instances,
// as SetDefaultTechnology has.
void CLibraryInfo::SetDefaultProfile(const CRuntimeClass* runtimeClass, const CString& path) {
    StoreDefault(ClassSection(kProfile, runtimeClass), path);
}

// Block, macro and script files.

CString CLibraryInfo::GetDefaultBlockFile() {
    // Block files have one fixed document class, so the section is found through it and the caller
    // passes none.
    return GetDefaultFile({ClassSection("BlockFiles", RUNTIME_CLASS(CScmBlockDocument)), GetBlockFileList(), eBlockFiles, true});
}

CString CLibraryInfo::GetDefaultBlockFileDir() {
    return GetDefaultDir({ClassSection("BlockFiles", RUNTIME_CLASS(CScmBlockDocument)), GetBlockFileList(), eBlockFiles, true});
}

CString CLibraryInfo::GetDefaultMacroFile() {
    return GetDefaultFile({FileTypeSection("Macros", settings::kMacroFileType), GetList(eMacros), eMacros, true});
}

CString CLibraryInfo::GetDefaultMacroFileDir() {
    return GetDefaultDir({FileTypeSection("Macros", settings::kMacroFileType), GetList(eMacros), eMacros, true});
}

void CLibraryInfo::SetDefaultMacroFile(const CString& path) {
    StoreDefault(FileTypeSection("Macros", settings::kMacroFileType), path);
}

CString CLibraryInfo::GetDefaultScriptFile() {
    return GetDefaultFile({FileTypeSection("Scripts", settings::kScriptFileType), GetList(eScripts), eScripts, true});
}

CString CLibraryInfo::GetDefaultScriptFileDir() {
    return GetDefaultDir({FileTypeSection("Scripts", settings::kScriptFileType), GetList(eScripts), eScripts, true});
}

void CLibraryInfo::SetDefaultScriptFile(const CString& path) {
    StoreDefault(CString(settings::kLibraries) + "\\Scripts", path);
}

// Format and colour files.

CString CLibraryInfo::GetDefaultFormatFile(int fileType) {
    CLibraryList* list = GetFormatFileList(fileType);
    // Variables in the path stay unexpanded; a caller that opens the file has to expand them.
    return GetDefaultFile({FileTypeSection("FormatFiles", fileType), list, eFormatFiles, false});
}

// Takes no file type: list and section both use the one fixed type, so a default stored for
// another format file type does not affect this folder.
CString CLibraryInfo::GetDefaultFormatFileDir() {
    CLibraryList* list = GetFormatFileList(settings::kFormatFileType);
    return GetDefaultDir({FileTypeSection("FormatFiles", settings::kFormatFileType), list, eFormatFiles, false});
}

void CLibraryInfo::SetDefaultFormatFile(int fileType, const CString& path) {
    StoreDefault(FileTypeSection("FormatFiles", fileType), path);
}

CString CLibraryInfo::GetDefaultColourFile(int fileType) {
    // Checked against the colour list as it stands, by file name.
    CString path = ReadString(FileTypeSection("ColourFiles", fileType), settings::kCurrent);
    // An empty path leaves before the lookup, so the list is searched only for a real name.
    if (path.IsEmpty()) return path;
    IgnoreCaseWhile option(&m_ColourFileList);
    // No scan happens here, so the answer depends on an earlier call having filled the list; while
    // it is empty, every stored default reads as none.
    return m_ColourFileList.Find(path, false).IsEmpty() ? CString() : path;
}

CString CLibraryInfo::GetDefaultColourFileDir(int fileType) {
    CString folder = CFilePath(ReadString(FileTypeSection("ColourFiles", fileType), settings::kCurrent)).GetDirectory();
    // Here the list is fetched through GetColourFileList, unlike in GetDefaultColourFile, and it
    // is used without a null test.
    CLibraryList* list = GetColourFileList(fileType);
    IgnoreCaseWhile option(list);
    // Only membership counts: a disabled folder that is in the list is returned, and the fallback
    // is the first folder, enabled or not.
    if (folder.IsEmpty() || !list->FindDir(folder, false)) folder = list->FirstDir();
    return folder;
}

void CLibraryInfo::SetDefaultColourFile(int fileType, const CString& path) {
    StoreDefault(FileTypeSection("ColourFiles", fileType), path);
}

// STEP models: the model and its folder come from one section, the one
// SetDefaultSTEPModel writes.

CString CLibraryInfo::GetDefaultSTEPModel() {
    CLibraryList* list = GetSTEPModelList();
    return GetDefaultFile({CString(settings::kLibraries) + "\\STEPModels", list, eSTEPModels, false});
}

CString CLibraryInfo::GetDefaultSTEPModelDir() {
    CLibraryList* list = GetSTEPModelList();
    return GetDefaultDir({CString(settings::kLibraries) + "\\STEPModels", list, eSTEPModels, false});
}

void CLibraryInfo::SetDefaultSTEPModel(const CString& path) {
    StoreDefault(CString(settings::kLibraries) + "\\STEPModels", path);
}

// Preferences.

bool CLibraryInfo::GetCloseDialogOnEdit() {
    // True until the user has stored a choice.
    return ReadBool(settings::kCloseOnEdit, true);
}

void CLibraryInfo::SetCloseDialogOnEdit(bool close) {
    CAppRegistry(settings::kLibraries).SetValue(settings::kCloseOnEdit, close);
}

bool CLibraryInfo::GetUseFloatingLibraryManager() {
    // False until the user has stored a choice.
    return ReadBool(settings::kFloatingManager, false);
}

void CLibraryInfo::SetUseFloatingLibraryManager(bool floating) {
    CAppRegistry(settings::kLibraries).SetValue(settings::kFloatingManager, floating);
}
