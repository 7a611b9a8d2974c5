/*
 * Does the whole search in the constructor: the pattern is split into folder and name, Search
 * fills m_files, and FirstFile and NextFile walk that stored result. Later changes on the disk do
 * not alter it.
 */
#include "platform/wistram/CFileFinder.h"

#include "platform/wistram/TextUtilities.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
void Search(const fs::path& folder, const CString& namePattern, bool filesOnly, bool recursive, std::vector<CString>& found) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // The error_code forms make a missing folder give no entries instead of throwing; an error
    // midway keeps those read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        const CString na(a.path().filename().string()), nb(b.path().filename().string());
        const int r = na.CompareNoCase(nb.str());
        // Names that differ only in case, such as "a.stp" and "A.stp", are ordered by exact
        // comparison, so the result does not depend on the order the directory gives.
        return r != 0 ? r < 0 : na.Compare(nb.str()) < 0;
    });
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : entries) {
        std::error_code kindError;
        const bool isFolder = entry.is_directory(kindError);
        // Noted before the filters below, so a recursive search also enters folders whose own
        // names do not match.
        if (isFolder) folders.push_back(entry.path());
        if (isFolder && filesOnly) continue;
        if (StringMatch(namePattern, CString(entry.path().filename().string()), false))
            found.emplace_back(entry.path().string());
    }
    if (recursive)
        for (const fs::path& below : folders) Search(below, namePattern, filesOnly, recursive, found);
}
} // namespace

CFileFinder::CFileFinder(const CString& pattern, bool filesOnly, bool recursive) {
    std::string text = pattern.str();
    std::replace(text.begin(), text.end(), '\\', '/');
    const std::size_t slash = text.rfind('/');
    const fs::path folder = slash == std::string::npos ? fs::path(".") : fs::path(text.substr(0, slash + 1));
    const CString namePattern(slash == std::string::npos ? text : text.substr(slash + 1));
    Search(folder, namePattern, filesOnly, recursive, m_files);
}

CString CFileFinder::FirstFile() {
    m_next = 0;
    return NextFile();
}

CString CFileFinder::NextFile() {
    if (m_next >= m_files.size()) return CString();
    return m_files[m_next++];
}
