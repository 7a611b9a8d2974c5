#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

#include <functional>
#include <vector>

// An ordered list of folders, each enabled or not, and the files with the
// list's extensions found in them. The folders are kept in a settings
// section (Init, LoadFromRegistry, Save); the files come from scanning the
// folders (Refresh) and are never stored.
//
// Settings of a section: "Count" (int), then per folder i from 0 "Dir%d" (the
// folder as the user gave it) and "Enabled%d" (int, absent: enabled).
//
// The base key given to Init names the kind of file the list holds, the type
// key of its disabled-folders section: a folder is enabled in the list only
// when its own flag is set and the section
// GetDisabledFoldersRegistry() + "_" + base key does not disable it. An
// empty base key takes the last part of the list's section instead.
//
// Scanning: folders in stored order (a folder given twice is scanned once),
// only enabled ones, not recursive; a missing folder gives no files. Files of
// a folder come in name order without regard to case. Extensions match
// without regard to case; "*" matches every file, no extension no file.
// Paths handed out are normalised (NormaliseFilePath): variables expanded,
// slashes.
//
// Used on one thread at a time; the caller guards a shared list.
class CAutoFileList : public CObject {
    DECLARE_DYNAMIC(CAutoFileList)
public:
    struct Folder {
        CString path; // as given
        bool enabled = true;
    };

    CAutoFileList() = default;

    // Makes this the list of a settings section: forgets the files, the
    // extension and the walk; keeps the folders (LoadFromRegistry reads them).
    void Init(const CRuntimeClass* runtimeClass, const CString& section, const CString& baseKey);
    const CRuntimeClass* GetRuntimeClassOfList() const { return m_class; }
    const CString& GetSection() const { return m_section; }
    const CString& GetBaseKey() const { return m_baseKey; }

    // Reads the folders of the section (none when it stores none); false
    // when the section holds no folder list.
    bool LoadFromRegistry();
    // Writes the folders into the section; false when the settings cannot be
    // written.
    bool Save() const;

    // Extensions separated by ';', each with or without its point or a
    // leading '*' (".stp;.step", "*.pcb", "*").
    void SetExtension(const CString& extensions);
    const CString& GetExtension() const { return m_extension; }

    // Scans the enabled folders anew.
    void Refresh();

    // The files, walked from First with Next; an empty path at the end.
    CString First();
    CString Next();
    int GetCount() const { return static_cast<int>(m_files.size()); }
    // The files of the last scan, in order, without disturbing a walk.
    const std::vector<CString>& GetFiles() const { return m_files; }
    // Takes the file out of the list (the file itself stays); false when the
    // list does not hold it. A walk goes on with the file after it.
    bool Delete(const CString& path);
    // Takes out, in one pass, every file the test accepts; the number taken.
    int RemoveFilesIf(const std::function<bool(const CString& path)>& test);

    // The file of the list that the path names: with fullPath the whole
    // normalised path must match, else the file name and extension alone
    // (the first such file). Empty when there is none.
    CString Find(const CString& path, bool fullPath) const;
    // The first file whose name, with or without its extension, is name.
    CString GetFullFileName(const CString& name) const;

    // Folders: FirstDir and NextDir walk all of them, the Enabled forms only
    // the enabled ones; each gives the folder as stored, empty at the end.
    int GetDirCount() const { return static_cast<int>(m_folders.size()); }
    CString FirstDir() const;
    CString FirstDir(int& pos) const;
    CString NextDir(int& pos) const;
    CString FirstEnabledDir() const;
    CString FirstEnabledDir(int& pos) const;
    CString NextEnabledDir(int& pos) const;
    bool IsDirEnabled(int index) const;
    // True when the list holds the folder (any spelling of it); with
    // enabledOnly it must be enabled too.
    bool FindDir(const CString& folder, bool enabledOnly) const;
    // Inserts a folder before index (at the end when index is out of range);
    // a folder the list holds already is not added again. False then.
    bool InsertDir(const CString& folder, int index, bool enabled = true);
    bool RemoveDir(const CString& folder);
    // Replaces the folders with those of the other list.
    void CopyDirs(const CAutoFileList& other);
    const std::vector<Folder>& GetDirs() const { return m_folders; }

    // A folder in the form in which folders are compared and stored as
    // settings names: normalised, without a closing separator.
    static CString NormaliseFolder(const CString& folder);

    // The disabled-folders sections: GetDisabledFoldersRegistry() alone and
    // with "_" and a type key. A folder is enabled unless the section holds a
    // non-zero int value named by the folder (any spelling).
    static CString GetDisabledFoldersRegistry();
    static bool CheckIfFolderEnabled(const CString& folder, const CString& section);
    // The disabled-folders section that governs this list.
    CString GetDisabledFoldersSection() const;

    // The first option: names only. A display name is then the file name
    // without folder and extension, else the whole path.
    bool m_bNamesOnly = false;
    // The second option: ignore case. Find and FindDir then compare paths
    // without regard to case, as stored settings from the Windows world may
    // spell them; else exactly.
    bool m_bIgnoreCase = false;
    // The enumeration flag: when 1, First and Next pass over files that
    // have gone from the disk since the last scan (a long scan opens every
    // file it is given); when 0 they give every file of the last scan.
    BYTE m_bCheckExists = 0;

    CString GetDisplayName(const CString& path) const;

private:
    CString NextFrom(std::size_t index);
    bool SamePath(const CString& a, const CString& b) const;

    const CRuntimeClass* m_class = nullptr;
    CString m_section;
    CString m_baseKey;
    CString m_extension;
    std::vector<CString> m_extensions; // lower case, with the point; "*" any
    std::vector<Folder> m_folders;
    std::vector<CString> m_files;
    std::size_t m_next = 0; // the walk's next file
};
