/*
 * Runs a file dialog through an installed runner. DoModal passes it the dialog, and the runner has
 * to store the chosen paths with SetSelection and return IDOK. The caller then reads the first
 * path or steps through them by position. Without a runner the dialog counts as cancelled.
 */
#include "platform/mfc/CFileDialog.h"

#include "platform/mfc/MessageBox.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

CFileDialog::Runner& InstalledFileRunner() {
    // Created on first use, so a runner can be installed even during static initialisation.
    static CFileDialog::Runner runner;
    return runner;
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent, DWORD, BOOL)
    : m_open(openFileDialog), m_defaultExt(defaultExt ? defaultExt : ""), m_initialName(fileName ? fileName : ""),
      m_flags(flags), m_filter(filter ? filter : ""), m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    m_paths.clear();
    if (!InstalledFileRunner()) return IDCANCEL;
    const INT_PTR result = InstalledFileRunner()(*this);
    // IDOK without a path is treated as a cancel, so after IDOK there is at least one path.
    if (result != IDOK || m_paths.empty()) {
        m_paths.clear();
        return IDCANCEL;
    }
    return IDOK;
}

// Splits at the bars and pairs the parts as name and pattern: "Text|*.txt|All|*.*||" gives two
// entries. Text after the last bar is not collected, so a pattern needs its closing bar.
std::vector<CFileDialog::FilterEntry> CFileDialog::GetFilterEntries() const {
    std::vector<FilterEntry> entries;
    const std::string& text = m_filter.str();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;
        entries.push_back({CString(parts[i]), CString(parts[i + 1])});
    }
    return entries;
}

void CFileDialog::SetSelection(std::vector<CString> paths, int filterIndex) {
    m_paths = std::move(paths);
    m_filterIndex = filterIndex;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }

CString CFileDialog::GetFileExt() const {
    const CString path = GetPathName();
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int point = path.ReverseFind('.');
    // A point in a folder name does not count: "dir.x/file" has its point at 3 and its slash at 5,
    // so the extension is empty.
    return point > slash ? path.Mid(point + 1) : CString();
}

// Positions are the index of the next path plus one.
POSITION CFileDialog::GetStartPosition() const {
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

CString CFileDialog::GetNextPathName(POSITION& position) const {
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    if (index == 0 || index > m_paths.size()) {
        position = nullptr;
        return CString();
    }
    // With two paths the position goes from 1 to 2 and then to null.
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_paths[index - 1];
}

CFileDialog::Runner CFileDialog::SetRunner(Runner runner) { return std::exchange(InstalledFileRunner(), std::move(runner)); }
