// Enabled and disabled files and folders of the library settings.

#include "librarybasics/libraries/CLibraryInfo.h"

#include "librarybasics/libraries/SettingsNames.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/VariablePaths.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Settings names are compared without regard to case; so are the keys here.
std::string Folded(const CString& text) {
    std::string out(text.str());
    for (char& ch : out) ch = FoldCase(ch);
    return out;
}

// The names of a section whose normalised form is key: every spelling under
// which the settings may hold the same file or folder.
std::vector<CString> SpellingsOf(CRegistry& registry, const CString& key, CString (*normalise)(const CString&)) {
    std::vector<CString> found;
    std::string folded = Folded(key);
    CStringList names;
    registry.GetValueNames(names);
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        if (Folded(normalise(name)) == folded) found.push_back(name);
    }
    return found;
}

bool Disables(const CRegistry& registry, const CString& name) {
    int value = 0;
    return registry.GetValue(name, value) && value != 0;
}

} // namespace

bool CLibraryInfo::IsFileEnabled(const CString& path) {
    CAppRegistry registry(settings::kDisabledFiles);
    for (const CString& name : SpellingsOf(registry, NormaliseFilePath(path), &NormaliseFilePath))
        if (Disables(registry, name)) return false;
    return true;
}

void CLibraryInfo::EnableFile(const CString& path, bool enable) {
    CString key = NormaliseFilePath(path);
    CAppRegistry registry(settings::kDisabledFiles);
    if (!enable) {
        registry.SetValue(key, 1);
        return;
    }
    for (const CString& name : SpellingsOf(registry, key, &NormaliseFilePath)) registry.DeleteValue(name);
}

void CLibraryInfo::RemoveDisabledFiles(CLibraryList& list) {
    // The settings are read once; the list is then filtered in one pass.
    CAppRegistry registry(settings::kDisabledFiles);
    CStringList names;
    registry.GetValueNames(names);
    std::unordered_set<std::string> disabled;
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        if (Disables(registry, name)) disabled.insert(Folded(NormaliseFilePath(name)));
    }
    if (disabled.empty()) return;
    // The list's paths are normalised already.
    list.RemoveFilesIf([&](const CString& path) { return disabled.count(Folded(path)) > 0; });
}

CString CLibraryInfo::GetDisabledFoldersSection(EListType type) {
    return CAutoFileList::GetDisabledFoldersRegistry() + "_" + GetListTypeKey(type);
}

bool CLibraryInfo::IsFolderEnabled(const CString& folder, EListType type) {
    return CAutoFileList::CheckIfFolderEnabled(folder, GetDisabledFoldersSection(type));
}

void CLibraryInfo::EnableFolder(const CString& folder, bool enable, EListType type) {
    CString key = CAutoFileList::NormaliseFolder(folder);
    CAppRegistry typed(GetDisabledFoldersSection(type));
    CAppRegistry plain(CAutoFileList::GetDisabledFoldersRegistry());
    if (enable) {
        for (const CString& name : SpellingsOf(typed, key, &CAutoFileList::NormaliseFolder)) typed.DeleteValue(name);
        for (const CString& name : SpellingsOf(plain, key, &CAutoFileList::NormaliseFolder)) plain.DeleteValue(name);
        return;
    }
    // Other spellings of a folder named through variables are dropped, so
    // that one value holds its state; without such, an entry of the older
    // plain section goes instead.
    bool otherSpellings = false;
    if (folder.Find(GetExpandVariableChar()) >= 0) {
        for (const CString& name : SpellingsOf(typed, key, &CAutoFileList::NormaliseFolder)) {
            if (Folded(name) == Folded(key)) continue;
            typed.DeleteValue(name);
            otherSpellings = true;
        }
        if (!otherSpellings)
            for (const CString& name : SpellingsOf(plain, key, &CAutoFileList::NormaliseFolder)) plain.DeleteValue(name);
    }
    typed.SetValue(key, 1);
}
