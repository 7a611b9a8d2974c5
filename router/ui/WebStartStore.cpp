/*
 * Keeps each entry as a regular file in one folder and lists, opens, replaces and deletes them
 * there. Opening and writing check the name before a path is built from it, while deletion takes
 * its names from the folder listing. A write collects the new contents in memory, measures them
 * against the grant and only then hands them to the replacing writer, so a refused write leaves
 * the old entry untouched.
 */
#include "router/ui/WebStartStore.h"

#include "router/designfile/ReplacingFileWriter.h"

#include <QStandardPaths>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace marrowick::ui {

namespace fs = std::filesystem;

WebStartStore::WebStartStore(fs::path folder, std::size_t grantedBytes)
    : folder_(std::move(folder)), grantedBytes_(grantedBytes) {}

WebStartStore WebStartStore::local() {
    return WebStartStore(fs::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()) /
                         "webstart");
}

WebStartStore WebStartStore::at(const fs::path& folder) {
    return folder.empty() ? local() : WebStartStore(folder);
}

bool WebStartStore::isSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The zero character is refused as well, since the system would end the path there and open
    // another name.
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

std::vector<std::string> WebStartStore::names() const {
    std::vector<std::string> found;
    std::error_code error;
    // A folder that can't be opened gives no names, and a failed step ends the walk with those
    // found so far.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) found.push_back(it->path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

bool WebStartStore::deleteStoredFiles(std::string_view suffix,
                                      const std::function<bool(const std::string&)>& question) const {
    bool deleted = false;
    for (const std::string& name : names()) {
        // The size test must come first, because the subtraction would wrap for a name shorter
        // than the suffix. For "a.marrowick" and ".marrowick" the comparison starts at 11 - 10 =
        // 1.
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // An empty function counts as a yes to each name.
        if (question && !question(name)) continue;
        std::error_code error;
        if (fs::remove(folder_ / name, error)) deleted = true;
    }
    return deleted;
}

std::unique_ptr<std::istream> WebStartStore::openStoredFile(std::string_view name) const {
    if (!isSafeName(name)) return nullptr;
    auto in = std::make_unique<std::ifstream>(folder_ / fs::path(std::string(name)), std::ios::binary);
    if (!in->is_open()) return nullptr;
    return in;
}

bool WebStartStore::writeStoredFile(std::string_view name, const std::function<bool(std::ostream&)>& write) const {
    if (!isSafeName(name)) return false;
    const fs::path path = folder_ / fs::path(std::string(name));
    std::error_code error;
    // A new entry needs the whole grant.
    if (!fs::exists(path, error) && grantedBytes_ < GRANTED_BYTES) return false;
    std::ostringstream text;
    if (!write(text)) return false;
    const std::string bytes = text.str();
    // Contents of exactly the granted size still fit.
    if (bytes.size() > grantedBytes_) return false;
    fs::create_directories(folder_, error);
    return designfile::ReplacingFileWriter::write(path.string(), [&bytes](std::ostream& out) {
        out << bytes;
        return static_cast<bool>(out);
    });
}

} // namespace marrowick::ui
