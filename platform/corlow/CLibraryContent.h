#pragma once

#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/LibraryForm.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The content of one library file in the JSON host form, read and checked,
// with an index of its items: names (without regard to case), groups and
// the attributes the item filters read without loading an item (a part's
// pin count as attribute 1, "c" for a set pin flag as 2, "s" or "p" for
// schematic- or PCB-only as 3; a symbol's pad count as 0 and type as 2).
//
// Load keeps the content of every file it read, keyed by path, and reads a
// file again only when its size, time or identity changed. The cache is
// process-wide and unguarded: one thread at a time, like the rest of the
// data model. A content handed out stays valid while the caller holds it.
class CLibraryContent {
public:
    using Json = CHostJsonDocument::Json;

    struct Entry {
        CString name;
        CString group;
        std::size_t item = 0; // place in the items
        CString attributes[4];
    };

    // The content of the file; null with "file:line: message" in error.
    static std::shared_ptr<const CLibraryContent> Load(const std::string& path, std::string& error);
    // Checks the document and writes it whole through a temporary file
    // renamed onto path; false with the reason in error, path untouched.
    static bool Write(const std::string& path, const Json& document, std::string& error);
    // Forgets every cached content.
    static void ClearCache();

    LibraryKind GetKind() const { return m_kind; }
    const std::string& GetPath() const { return m_path; }
    const Entry* Find(const CString& name) const;
    const Json& Item(const Entry& entry) const { return m_items[entry.item]; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    const Json& Document() const { return m_document; }

private:
    std::string m_path;
    LibraryKind m_kind = LibraryKind::kParts;
    Json m_document;
    Json m_items;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_byName; // lower-case name to entry

public:
    // A content of its own to change (CLibraryContent_edit.cpp), never the
    // cached one that readers of the file share.
    std::shared_ptr<CLibraryContent> EditableCopy() const;
    // Puts the item in place of the item of its name, or after the last;
    // false, with the reason in error and nothing changed, when the item is
    // not in the form.
    bool PutItem(const Json& item, std::string& error);
    // False when there is no item of that name.
    bool RemoveItem(const CString& name);
    // The whole document with the items as they are now.
    Json CurrentDocument() const;

private:
    static Entry MakeEntry(LibraryKind kind, const Json& item, std::size_t index);
};

// A file's identity and state, to tell whether it changed since it was read.
struct FileStamp {
    long long size = -1;
    long long modified = 0; // nanoseconds
    unsigned long long inode = 0;
    bool operator==(const FileStamp&) const = default;
    // An empty stamp (size -1) for a file that cannot be examined.
    static FileStamp Of(const std::string& path);
};
