/*
 * Keeps an ordered list of folders from the settings and the files found in them. Init names the
 * settings section, LoadFromRegistry reads the folders, SetExtension chooses the file types and
 * Refresh then scans the disk. Walking, finding and removing work on the scanned list, so changes
 * to folders or extensions show up only after another Refresh. A folder counts as enabled when its
 * own flag is set and the shared disabled-folders section does not name it. Folders are compared
 * by a normalised key but stored as they were given.
 */
#include "platform/wistram/CAutoFileList.h"

#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/VariablePaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CAutoFileList, CObject)

namespace {

CString FolderKey(const CString& folder) {
    return CAutoFileList::NormaliseFolder(folder);
}

std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& ch : out) ch = FoldCase(ch);
    return out;
}

// A file name with its case-folded form, sorted by the folded form and then
// by bytes, so the order does not depend on the file system.
struct SortedName {
    std::string folded;
    std::string name;
    bool operator<(const SortedName& other) const {
        // "B.lib" and "b.LIB" fold to the same text, so the bytes decide and "B.lib" comes first.
        int order = folded.compare(other.folded);
        return order != 0 ? order < 0 : name < other.name;
    }
};

// The names of a disabled-folders section that disable, as folder keys.
std::unordered_set<std::string> DisabledFolderKeys(const CString& section) {
    std::unordered_set<std::string> keys;
    CAppRegistry registry(section);
    CStringList names;
    registry.GetValueNames(names);
    for (POSITION pos = names.GetHeadPosition(); pos;) {
        const CString& name = names.GetNext(pos);
        int value = 0;
        // A folder listed with the value 0 is not disabled; the name alone is not enough.
        if (registry.GetValue(name, value) && value != 0) keys.insert(Folded(FolderKey(name).str()));
    }
    return keys;
}

} // namespace

// Drops the files and extensions of an earlier use but leaves the folders, which LoadFromRegistry
// replaces.
void CAutoFileList::Init(const CRuntimeClass* runtimeClass, const CString& section, const CString& baseKey) {
    m_class = runtimeClass;
    m_section = section;
    m_baseKey = baseKey;
    m_extension.Empty();
    m_extensions.clear();
    m_files.clear();
    m_next = 0;
}

bool CAutoFileList::LoadFromRegistry() {
    // Cleared before the count is read, so a false result leaves an empty list and not the old
    // folders.
    m_folders.clear();
    CAppRegistry registry(m_section);
    int count = 0;
    if (!registry.GetValue("Count", count)) return false;
    for (int i = 0; i < count; ++i) {
        CString path;
        // Gaps are closed up: with a count of 3 and no Dir1, Dir0 and Dir2 become folders 0 and 1.
        if (!registry.GetValue(CString::Formatted("Dir%d", i), path) || path.IsEmpty()) continue;
        int enabled = 1;
        registry.GetValue(CString::Formatted("Enabled%d", i), enabled);
        // Disabled folders are kept too, so that Save can write them back.
        m_folders.push_back(Folder{path, enabled != 0});
    }
    return true;
}

bool CAutoFileList::Save() const {
    CAppRegistry registry(m_section);
    // Folders of an earlier, longer list must not stay behind.
    int stored = 0;
    // Must be read before the new count is written below, as it tells how far the old entries
    // reach.
    registry.GetValue("Count", stored);
    bool ok = true;
    for (std::size_t i = 0; i < m_folders.size(); ++i) {
        int index = static_cast<int>(i);
        // The write stands before "&& ok", so the remaining values are still written after one has
        // failed.
        ok = registry.SetValue(CString::Formatted("Dir%d", index), m_folders[i].path) && ok;
        ok = registry.SetValue(CString::Formatted("Enabled%d", index), m_folders[i].enabled ? 1 : 0) && ok;
    }
    // With 5 folders stored and 3 now, this deletes the entries numbered 3 and 4.
    for (int i = static_cast<int>(m_folders.size()); i < stored; ++i) {
        registry.DeleteValue(CString::Formatted("Dir%d", i));
        registry.DeleteValue(CString::Formatted("Enabled%d", i));
    }
    return registry.SetValue("Count", static_cast<int>(m_folders.size())) && ok;
}

// Splits a list such as "*.LIB; txt" at the semicolons into ".lib" and ".txt". The text as given
// is kept beside the parts.
void CAutoFileList::SetExtension(const CString& extensions) {
    m_extension = extensions;
    m_extensions.clear();
    std::string_view text = extensions;
    while (!text.empty()) {
        std::size_t end = text.find(';');
        std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        CString one(part);
        one.Trim();
        // Has to come before the stars are trimmed, which would leave "*" empty and turn "*.*"
        // into ".*".
        if (one == "*" || one == "*.*") {
            m_extensions.emplace_back("*");
            continue;
        }
        one.TrimLeft("*");
        if (one.IsEmpty()) continue;
        if (one[0] != '.') one = "." + one;
        // Lower case, because Refresh compares these with folded file extensions.
        m_extensions.push_back(one.MakeLower());
    }
}

// Rebuilds the file list and sets the walk back to the start. Files follow the order of the
// folders and are sorted by name within each one. Without any extension set, the list stays empty.
void CAutoFileList::Refresh() {
    m_files.clear();
    m_next = 0;
    if (m_extensions.empty()) return;
    bool any = std::find(m_extensions.begin(), m_extensions.end(), CString("*")) != m_extensions.end();
    std::unordered_set<std::string> disabled = DisabledFolderKeys(GetDisabledFoldersSection());
    std::unordered_set<std::string> scanned;
    std::vector<SortedName> names;
    for (const Folder& folder : m_folders) {
        if (!folder.enabled) continue;
        CString key = FolderKey(folder.path);
        std::string folded = Folded(key.str());
        // The insert fails for a key already scanned, so a folder entered twice gives its files
        // once, at its first place.
        if (disabled.count(folded) || !scanned.insert(folded).second) continue;
        names.clear();
        std::error_code ec;
        // The error code keeps a missing or unreadable folder from throwing; it adds no files and
        // the scan goes on with the next folder.
        for (fs::directory_iterator it(key.str(), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            std::string name = it->path().filename().string();
            if (!any) {
                std::size_t dot = name.rfind('.');
                if (dot == std::string::npos) continue;
                // The extension runs from the last dot: "a.tar.gz" is matched as ".gz". Names
                // without a dot are taken only when "*" is set.
                std::string extension = Folded(std::string_view(name).substr(dot));
                if (std::find(m_extensions.begin(), m_extensions.end(), CString(extension)) == m_extensions.end())
                    continue;
            }
            std::string folded = Folded(name);
            names.push_back(SortedName{std::move(folded), std::move(name)});
        }
        std::sort(names.begin(), names.end());
        std::string prefix = key.str();
        // The root folder already ends in a slash and must not get a second one.
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        for (const SortedName& n : names) m_files.emplace_back(prefix + n.name);
    }
}

// Gives the first usable file at or after index and leaves m_next just behind it. An empty result
// means the end of the list.
CString CAutoFileList::NextFrom(std::size_t index) {
    for (m_next = index; m_next < m_files.size(); ++m_next) {
        const CString& path = m_files[m_next];
        if (m_bCheckExists) {
            std::error_code ec;
            // A file that has vanished since the scan is passed over but stays in the list.
            if (!fs::is_regular_file(path.str(), ec)) continue;
        }
        // The return skips the loop's own increment; without this step Next would give the same
        // file again.
        ++m_next;
        return path;
    }
    return CString();
}

CString CAutoFileList::First() {
    return NextFrom(0);
}

CString CAutoFileList::Next() {
    return NextFrom(m_next);
}

// Takes the file off the list only; nothing on disk changes.
bool CAutoFileList::Delete(const CString& path) {
    CString key = NormaliseFilePath(path);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        if (m_files[i] != key) continue;
        m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(i));
        // Later files have moved down by one. After First has given file 0, m_next is 1; deleting
        // file 0 sets it to 0, where the former file 1 now stands.
        if (i < m_next) --m_next;
        return true;
    }
    return false;
}

// Packs the kept files to the front in one pass, in their old order, and returns how many went.
// The test must not touch this list, whose entries are being moved while it runs.
int CAutoFileList::RemoveFilesIf(const std::function<bool(const CString& path)>& test) {
    std::size_t before = m_files.size();
    std::size_t nextKept = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        // Notes where the next file of the walk will end up. With A, B, C, D and C next, removing
        // B leaves one file kept at this point, so the walk goes on at index 1, again C.
        if (i == m_next) nextKept = kept;
        if (test(m_files[i])) continue;
        if (kept != i) m_files[kept] = std::move(m_files[i]);
        ++kept;
    }
    // A walk that had reached the end never meets its index in the loop and is put at the new end.
    if (m_next >= m_files.size()) nextKept = kept;
    m_files.resize(kept);
    m_next = nextKept;
    return static_cast<int>(before - kept);
}

bool CAutoFileList::SamePath(const CString& a, const CString& b) const {
    return m_bIgnoreCase ? EqualNoCase(a, b) : a == b;
}

CString CAutoFileList::Find(const CString& path, bool fullPath) const {
    if (path.IsEmpty()) return CString();
    if (fullPath) {
        CString key = NormaliseFilePath(path);
        for (const CString& file : m_files)
            if (SamePath(file, key)) return file;
        return CString();
    }
    // Only the name counts here, so of files with the same name in several folders the earliest in
    // the list wins.
    CString name = CFilePath(path).GetFileNameAndExtension();
    for (const CString& file : m_files)
        if (SamePath(CFilePath(file).GetFileNameAndExtension(), name)) return file;
    return CString();
}

// Accepts the name with or without its extension and ignores case whatever m_bIgnoreCase says.
CString CAutoFileList::GetFullFileName(const CString& name) const {
    if (name.IsEmpty()) return CString();
    for (const CString& file : m_files) {
        CFilePath parts(file);
        if (EqualNoCase(parts.GetFileNameAndExtension(), name) || EqualNoCase(parts.GetFileName(), name))
            return file;
    }
    return CString();
}

CString CAutoFileList::FirstDir() const {
    int pos = 0;
    return FirstDir(pos);
}

CString CAutoFileList::FirstDir(int& pos) const {
    pos = 0;
    return NextDir(pos);
}

// pos is the index of the folder to give next and is moved on by the call. An empty result can
// mark the end because loading and InsertDir both refuse empty paths.
CString CAutoFileList::NextDir(int& pos) const {
    if (pos < 0 || pos >= GetDirCount()) return CString();
    return m_folders[static_cast<std::size_t>(pos++)].path;
}

CString CAutoFileList::FirstEnabledDir() const {
    int pos = 0;
    return FirstEnabledDir(pos);
}

CString CAutoFileList::FirstEnabledDir(int& pos) const {
    pos = 0;
    return NextEnabledDir(pos);
}

CString CAutoFileList::NextEnabledDir(int& pos) const {
    if (pos < 0) return CString();
    // Read once for the whole search but anew on each call, so a change in the settings takes
    // effect during a walk.
    std::unordered_set<std::string> disabled = DisabledFolderKeys(GetDisabledFoldersSection());
    while (pos < GetDirCount()) {
        // pos also moves past the folders that are skipped, so the next call does not test them
        // again.
        const Folder& folder = m_folders[static_cast<std::size_t>(pos++)];
        if (folder.enabled && !disabled.count(Folded(FolderKey(folder.path).str()))) return folder.path;
    }
    return CString();
}

bool CAutoFileList::IsDirEnabled(int index) const {
    if (index < 0 || index >= GetDirCount()) return false;
    const Folder& folder = m_folders[static_cast<std::size_t>(index)];
    return folder.enabled && CheckIfFolderEnabled(folder.path, GetDisabledFoldersSection());
}

bool CAutoFileList::FindDir(const CString& folder, bool enabledOnly) const {
    if (folder.IsEmpty()) return false;
    CString key = FolderKey(folder);
    for (int i = 0; i < GetDirCount(); ++i) {
        if (!SamePath(FolderKey(m_folders[static_cast<std::size_t>(i)].path), key)) continue;
        // A disabled match does not end the search, as a later entry may name the same folder and
        // be enabled.
        if (!enabledOnly || IsDirEnabled(i)) return true;
    }
    return false;
}

// The new folder is refused when its key is already in the list, even if it is spelled
// differently, as with a trailing slash.
bool CAutoFileList::InsertDir(const CString& folder, int index, bool enabled) {
    if (folder.IsEmpty()) return false;
    CString key = FolderKey(folder);
    for (const Folder& existing : m_folders)
        if (FolderKey(existing.path) == key) return false;
    // An index that is negative or too large means the end of the list.
    std::size_t at = index < 0 || index > GetDirCount() ? m_folders.size() : static_cast<std::size_t>(index);
    m_folders.insert(m_folders.begin() + static_cast<std::ptrdiff_t>(at), Folder{folder, enabled});
    return true;
}

bool CAutoFileList::RemoveDir(const CString& folder) {
    CString key = FolderKey(folder);
    auto it = std::find_if(m_folders.begin(), m_folders.end(),
                           [&](const Folder& existing) { return FolderKey(existing.path) == key; });
    if (it == m_folders.end()) return false;
    m_folders.erase(it);
    return true;
}

void CAutoFileList::CopyDirs(const CAutoFileList& other) {
    // Copies the folders with their flags, but no files.
    if (&other != this) m_folders = other.m_folders;
}

// Gives the form used to compare folders: "/a/b/" becomes "/a/b", while the root "/" keeps its
// slash.
CString CAutoFileList::NormaliseFolder(const CString& folder) {
    CString key = NormaliseFilePath(folder);
    while (key.GetLength() > 1 && key[key.GetLength() - 1] == '/') key = key.Left(key.GetLength() - 1);
    return key;
}

CString CAutoFileList::GetDisabledFoldersRegistry() {
    return "DisabledFolders";
}

bool CAutoFileList::CheckIfFolderEnabled(const CString& folder, const CString& section) {
    return DisabledFolderKeys(section).count(Folded(FolderKey(folder).str())) == 0;
}

// Builds the section name from the base key or, without one, from the last part of the settings
// section: "Host\Symbols" gives "DisabledFolders_Symbols". Lists that end up with the same name
// share their disabled folders.
CString CAutoFileList::GetDisabledFoldersSection() const {
    CString type = m_baseKey;
    if (type.IsEmpty()) {
        int slash = m_section.ReverseFind('\\');
        type = slash >= 0 ? m_section.Mid(slash + 1) : m_section;
    }
    return GetDisabledFoldersRegistry() + "_" + type;
}

CString CAutoFileList::GetDisplayName(const CString& path) const {
    return m_bNamesOnly ? CFilePath(path).GetFileName() : path;
}
