/*
 * Loads library files into shared, read-only contents and caches them by path. Load reuses an
 * entry while the file's stamp is unchanged; otherwise it reads and checks the document, then
 * builds the entry list and a name index into it. Write checks a document, saves it and drops the
 * cached entry, so that the next Load reads the file afresh. A content outlives its cache entry
 * for as long as a caller holds the shared pointer.
 */
#include "platform/corlow/CLibraryContent.h"

#include <algorithm>
#include <map>

#include <sys/stat.h>

namespace {

struct CacheEntry {
    FileStamp stamp;
    std::shared_ptr<const CLibraryContent> content;
};

std::map<std::string, CacheEntry>& Cache() {
    static std::map<std::string, CacheEntry> cache;
    return cache;
}

} // namespace

FileStamp FileStamp::Of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    FileStamp stamp;
    stamp.size = static_cast<long long>(info.st_size);
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005, so two writes within one second can
    // still differ.
    stamp.modified = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    return stamp;
}

std::shared_ptr<const CLibraryContent> CLibraryContent::Load(const std::string& path, std::string& error) {
    // Taken before the read: if the file changes meanwhile, the entry carries the older stamp and
    // the next Load reads again.
    const FileStamp stamp = FileStamp::Of(path);
    auto& cache = Cache();
    // A stamp with a negative size is neither looked up here nor stored below.
    if (stamp.size >= 0) {
        auto it = cache.find(path);
        if (it != cache.end() && it->second.stamp == stamp) return it->second.content;
    }
    CHostJsonDocument document;
    if (!document.Read(path, error) || !LibraryForm::Check(document, error)) {
        // Drops what an earlier successful load of this path left behind.
        cache.erase(path);
        return nullptr;
    }
    auto content = std::make_shared<CLibraryContent>();
    content->m_path = path;
    content->m_document = document.Root();
    // Read without a test of its own, as are the item names; both rely on Check having passed.
    LibraryForm::KindFromName(content->m_document["kind"].get<std::string>(), content->m_kind);
    content->m_items = content->m_document.value("items", Json::array());
    for (std::size_t i = 0; i < content->m_items.size(); ++i) {
        Entry entry = MakeEntry(content->m_kind, content->m_items[i], i);
        // The index is taken before push_back, so it is the place the entry is about to get.
        content->m_byName.emplace(LibraryForm::NameKey(entry.name.str()), content->m_entries.size());
        content->m_entries.push_back(entry);
    }
    if (stamp.size >= 0) cache[path] = CacheEntry{stamp, content};
    return content;
}

CLibraryContent::Entry CLibraryContent::MakeEntry(LibraryKind kind, const Json& item, std::size_t index) {
    Entry entry;
    entry.name = CString(item["name"].get<std::string>());
    entry.item = index;
    // The slots differ by kind: a symbol has its pad count in 0 and its type in 2, another item
    // its pins in 1 and its marks in 2 and 3.
    if (LibraryForm::IsSymbolKind(kind)) {
        entry.attributes[0] = CString::Formatted("%d", static_cast<int>(item.value("pads", Json::array()).size()));
        entry.attributes[2] = CString::Formatted("%d", item.value("type", 0));
    } else {
        entry.group = CString(item.value("group", std::string()));
        if (item.contains("pins")) entry.attributes[1] = CString::Formatted("%d", item["pins"].get<int>());
        if (item.value("flag", 0) != 0) entry.attributes[2] = "c";
        // scmOnly wins when both are set.
        if (item.value("scmOnly", false)) entry.attributes[3] = "s";
        else if (item.value("pcbOnly", false)) entry.attributes[3] = "p";
    }
    return entry;
}

bool CLibraryContent::Write(const std::string& path, const Json& document, std::string& error) {
    // What is written must read back: check it as a reader would.
    CHostJsonDocument check;
    if (!check.Parse(document.dump(2), path, error) || !LibraryForm::Check(check, error)) return false;
    if (!CHostJsonDocument::Write(path, document, error)) return false;
    Cache().erase(path);
    return true;
}

void CLibraryContent::ClearCache() {
    Cache().clear();
}

const CLibraryContent::Entry* CLibraryContent::Find(const CString& name) const {
    auto it = m_byName.find(LibraryForm::NameKey(name.str()));
    // Points into this content, so the caller must keep the content alive while using it.
    return it == m_byName.end() ? nullptr : &m_entries[it->second];
}
