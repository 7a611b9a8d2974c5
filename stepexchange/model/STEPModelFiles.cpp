#include "stepexchange/model/STEPModelFiles.h"

#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/wistram/CAutoFileList.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::string FoldedModelName(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// The parts of the name, separators of either kind; false for a part that
// climbs out of the folder.
bool ModelNameParts(const CString& name, bool nameOnly, std::vector<std::string>& parts) {
    parts.clear();
    std::string part;
    const std::string text = name.str();
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '/' || text[i] == '\\') {
            if (part == "..") return false;
            if (!part.empty() && part != ".") parts.push_back(part);
            part.clear();
            continue;
        }
        part += text[i];
    }
    if (nameOnly && parts.size() > 1) parts.erase(parts.begin(), parts.end() - 1);
    return !parts.empty();
}

// The entry of the folder with that name: the exact spelling when it
// exists, else the first entry in name order whose name matches without
// regard to case; empty when none does.
std::filesystem::path EntryOf(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::exists(exact, error)) return exact;
    std::vector<std::string> matches;
    const std::string folded = FoldedModelName(name);
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (FoldedModelName(entry) == folded) matches.push_back(entry);
    }
    if (matches.empty()) return {};
    return folder / *std::min_element(matches.begin(), matches.end());
}

} // namespace

CString FindSTEPModelFile(const CString& name, bool nameOnly) {
    std::vector<std::string> parts;
    if (!ModelNameParts(name, nameOnly, parts)) return CString();
    CLibraryList* list = CLibraryInfo::GetSTEPModelList();
    if (!list) return CString();
    int pos = 0;
    for (CString folder = list->FirstEnabledDir(pos); !folder.IsEmpty(); folder = list->NextEnabledDir(pos)) {
        std::filesystem::path path(CAutoFileList::NormaliseFolder(folder).str());
        for (const std::string& part : parts) {
            path = EntryOf(path, part);
            if (path.empty()) break;
        }
        std::error_code error;
        if (path.empty() || !std::filesystem::is_regular_file(path, error)) continue;
        const CString found(path.string().c_str());
        if (CLibraryInfo::IsFileEnabled(found)) return found;
    }
    return CString();
}
