#include "platform/wistram/CFilePath.h"

#include <string>
#include <vector>

namespace {
constexpr int kStandardWidth = 64;
constexpr const char* kEllipsis = "...";
} // namespace

CString CFilePath::Squeeze(const CString& path, int squeeze, const CWnd*) {
    if (squeeze <= 0) return path;
    const int width = squeeze == 1 ? kStandardWidth : squeeze;
    if (path.GetLength() <= width) return path;
    // The parts between separators, each with the separator after it.
    const std::string& text = path.str();
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\\' || text[i] == '/') {
            parts.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    const std::string file = text.substr(start);
    if (parts.size() < 2) return path;
    const char separator = parts.front().back();
    // Drop folders after the first one until the text fits or only the
    // last folder is left.
    std::size_t dropFrom = 1, dropTo = 1; // dropped: [dropFrom, dropTo)
    auto joined = [&] {
        std::string out = parts.front();
        if (dropTo > dropFrom) out += std::string(kEllipsis) + separator;
        for (std::size_t i = dropTo; i < parts.size(); ++i) out += parts[i];
        return out + file;
    };
    std::string result = joined();
    while (static_cast<int>(result.size()) > width && dropTo < parts.size() - 1) {
        ++dropTo;
        result = joined();
    }
    if (static_cast<int>(result.size()) > width && dropTo < parts.size()) {
        ++dropTo;
        result = joined();
    }
    return CString(result);
}
