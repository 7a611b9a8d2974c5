#pragma once

#include "designbasics/outlines/CTypedItemPtrList.h"
#include "librarybasics/CaddlestoneApi.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

class CDesign;
class CPart;
class CPartBody;
class CPartLibrary;
class CSymbol;

// One category of the host's part browser. GetPartCategoryList makes them
// with new; the list they are put in owns them from then on.
struct CADDLESTONE_API tag_CPartCategory {
    CString name;
    char split = 0;      // 0 when none is stored
    CString filterName;
    CString filter;
    int numPins = -1;    // -1 when none is stored
};

// The suite's owning pointer list (Fenmarch's template).
using CPartCategoryList = CTypedItemPtrList<tag_CPartCategory*>;

// Where the library folders and files in use, the user's defaults and the
// host's library hooks are kept. Only static members; no object holds state.
//
// The lists are statics of the library, from its loading to its unloading.
// Every getter reads the settings and scans the folders again and returns
// the same list object: callers never own a list and do not keep one across
// another call that re-reads it. User-interface thread only: nothing here is
// locked.
class CADDLESTONE_API CLibraryInfo {
public:
    enum EListType {
        eLibraries = 0,
        eTechnology = 1,
        eProfile = 2,
        eFormatFiles = 3,
        eBlockFiles = 4,
        eColourFiles = 5,
        eSTEPModels = 6,
        eMacros = 7,
        eScripts = 8,
    };

    using AddPartToLibraryProc = bool (*)(CPart* part, bool, bool& flag, CPartBody* body);
    using AddSymbolToLibraryProc = bool (*)(CSymbol* symbol, bool, bool& flag);
    using FindSymbolInOpenLibraryProc = CDesign* (*)(const CString& name);
    using FindPartInOpenLibraryProc = CPart* (*)(const CString& name);
    using GetOpenPartLibraryProc = CPartLibrary* (*)();

    CLibraryInfo() {}
    ~CLibraryInfo() {}
    CLibraryInfo(const CLibraryInfo&) {}
    CLibraryInfo& operator=(const CLibraryInfo&) { return *this; }

    // Library lists of library classes.
    static CLibraryList* GetLibraryList(const CRuntimeClass* libraryClass);
    static CLibraryList* GetSymbolLibraryList(CDesign* design);
    static CLibraryList* GetDocSymbolLibraryList(CDesign* design);
    static void RefreshLibraryList(CLibraryList* list, const CRuntimeClass* libraryClass);
    static void OnChangeLibraryExtensions();
    static const CRuntimeClass* GetClassForExtension(const CString& extension);
    static CString GetRegistryKey(const CRuntimeClass* libraryClass);
    static CString GetExtensionForLibrary(const CRuntimeClass* libraryClass);
    static CString GetFilterForLibrary(const CRuntimeClass* libraryClass);
    static CString GetListTypeKey(EListType type);

    // Enabled files and folders.
    static bool IsFileEnabled(const CString& path);
    static void EnableFile(const CString& path, bool enable);
    static bool IsFolderEnabled(const CString& folder, EListType type);
    static void EnableFolder(const CString& folder, bool enable, EListType type);
    static CString GetDisabledFoldersSection(EListType type);

    // File lists of the other kinds.
    static CLibraryList* GetSTEPModelList();
    static CLibraryList* GetFormatFileList(int fileType);
    static CLibraryList* GetColourFileList(int fileType);
    static CLibraryList* GetBlockFileList();
    static CLibraryList* GetList(int type);
    static CLibraryList* GetTechnologyList(const CRuntimeClass* runtimeClass);
    static CLibraryList* GetTechnologyList(CDesign* design);
    static CLibraryList* GetProfileList(const CRuntimeClass* runtimeClass);
    static CLibraryList* GetProfileList(CDesign* design);
    static void RefreshFormatFileList();
    static void RefreshColourFileList();
    static void RefreshSTEPModelList();

    // The document class of the technology or profile files that belong to
    // a class: FindClassFor for the extension, FindClassForDef for the name
    // under which its default is stored. key is "Technology" or "Profile".
    static const CRuntimeClass* FindClassFor(const CRuntimeClass* runtimeClass, const CString& key);
    static const CRuntimeClass* FindClassForDef(const CRuntimeClass* runtimeClass, const CString& key);
    static const CRuntimeClass* GetDesignClass(CDesign* design, const CString& key);

    // Default files and folders.
    static CString GetDefaultLibrary(const CRuntimeClass* libraryClass);
    static void SetDefaultLibrary(const CRuntimeClass* libraryClass, const CString& name);
    static CString GetDefaultLibraryDir(const CRuntimeClass* libraryClass);
    static CString GetDefaultTechnology(const CRuntimeClass* runtimeClass, bool expand);
    static CString GetDefaultTechnologyDir(const CRuntimeClass* runtimeClass);
    static void SetDefaultTechnology(const CRuntimeClass* runtimeClass, const CString& path);
    static CString GetDefaultProfile(const CRuntimeClass* runtimeClass, bool expand);
    static CString GetDefaultProfileDir(const CRuntimeClass* runtimeClass);
    static void SetDefaultProfile(const CRuntimeClass* runtimeClass, const CString& path);
    static CString GetDefaultBlockFile();
    static CString GetDefaultBlockFileDir();
    static CString GetDefaultMacroFile();
    static CString GetDefaultMacroFileDir();
    static void SetDefaultMacroFile(const CString& path);
    static CString GetDefaultScriptFile();
    static CString GetDefaultScriptFileDir();
    static void SetDefaultScriptFile(const CString& path);
    static CString GetDefaultFormatFile(int fileType);
    static CString GetDefaultFormatFileDir();
    static void SetDefaultFormatFile(int fileType, const CString& path);
    static CString GetDefaultColourFile(int fileType);
    static CString GetDefaultColourFileDir(int fileType);
    static void SetDefaultColourFile(int fileType, const CString& path);
    static CString GetDefaultSTEPModel();
    static CString GetDefaultSTEPModelDir();
    static void SetDefaultSTEPModel(const CString& path);

    // Preferences.
    static bool GetCloseDialogOnEdit();
    static void SetCloseDialogOnEdit(bool close);
    static bool GetUseFloatingLibraryManager();
    static void SetUseFloatingLibraryManager(bool floating);

    // Part categories of the part browser.
    static void GetPartCategoryList(CRuntimeClass* runtimeClass, CPartCategoryList& list);
    static void SetPartCategoryList(CRuntimeClass* runtimeClass, CPartCategoryList& list);

    // Hooks the host installs; null until then and after an uninstall.
    static void SetAddPartToLibraryProc(AddPartToLibraryProc proc);
    static AddPartToLibraryProc GetAddPartToLibraryProc();
    static void SetAddSymbolToLibraryProc(AddSymbolToLibraryProc proc);
    static AddSymbolToLibraryProc GetAddSymbolToLibraryProc();
    static void SetFindSymbolInOpenLibraryProc(FindSymbolInOpenLibraryProc proc);
    static FindSymbolInOpenLibraryProc GetFindSymbolInOpenLibraryProc();
    static void SetFindPartInOpenLibraryProc(FindPartInOpenLibraryProc proc);
    static FindPartInOpenLibraryProc GetFindPartInOpenLibraryProc();
    static void SetGetOpenPartLibraryProc(GetOpenPartLibraryProc proc);
    static GetOpenPartLibraryProc GetGetOpenPartLibraryProc();

    static AddPartToLibraryProc m_AddPartToLibraryProc;
    static AddSymbolToLibraryProc m_AddSymbolToLibraryProc;
    static FindSymbolInOpenLibraryProc m_FindSymbolInOpenLibraryProc;
    static FindPartInOpenLibraryProc m_FindPartInOpenLibraryProc;
    static GetOpenPartLibraryProc m_GetOpenPartLibraryProc;

    static CLibraryList m_LibraryDirList;
    static CLibraryList m_PartLibraryList;
    static CLibraryList m_PcbLibraryList;
    static CLibraryList m_ScmLibraryList;
    static CLibraryList m_PcbDocLibraryList;
    static CLibraryList m_ScmDocLibraryList;
    static CLibraryList m_PackageLibraryList;
    static CLibraryList m_STEPModelList;
    static CLibraryList m_TechnologyList;
    static CLibraryList m_ProfileList;
    static CLibraryList m_FormatFileList;
    static CLibraryList m_ColourFileList;
    static CLibraryList m_BlockFileList;
    static CLibraryList m_MacroFileList;
    static CLibraryList m_ScriptFileList;

private:
    struct ListChoice {
        CLibraryList* list = nullptr;
        const CRuntimeClass* extensionClass = nullptr;
        int extensionFileType = -1; // used instead of the class when >= 0
    };
    static ListChoice FindLibraryList(const CRuntimeClass* libraryClass);

    struct FileListRequest {
        CLibraryList* list;
        CString key;           // the section is "Libraries\" + key
        CString baseKey;
        CString extension;
    };
    static CLibraryList* GetFileList(const FileListRequest& request);
    static CString BaseKeyFor(const CString& key);
    static void RemoveDisabledFiles(CLibraryList& list);

    // Stored defaults: the per-file-type and per-class sections.
    static CString FileTypeSection(const CString& typeKey, int fileType);
    static CString ClassSection(const CString& typeKey, const CRuntimeClass* runtimeClass);
    struct DefaultLookup {
        CString section;            // where value "Current" is stored
        CLibraryList* list = nullptr;
        EListType type = eLibraries;
        bool expand = false;
    };
    static CString GetDefaultFile(const DefaultLookup& lookup);
    static CString GetDefaultDir(const DefaultLookup& lookup);
    static void StoreDefault(const CString& section, const CString& path);
};
