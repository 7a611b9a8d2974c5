// Changing a library's content in memory; the library document writes it
// back whole.
#include "platform/corlow/CLibraryContent.h"

std::shared_ptr<CLibraryContent> CLibraryContent::EditableCopy() const {
    return std::make_shared<CLibraryContent>(*this);
}

bool CLibraryContent::PutItem(const Json& item, std::string& error) {
    // The item alone in a library of this kind must pass the reader's check.
    Json single = LibraryForm::EmptyLibrary(m_kind);
    single["items"].push_back(item);
    CHostJsonDocument check;
    // Everything that can refuse the item comes before the first change to a member, which is how
    // a false return leaves the content as it was. Dumping and parsing again puts the item in the
    // form that LibraryForm::Check takes.
    if (!check.Parse(single.dump(), m_path, error) || !LibraryForm::Check(check, error)) return false;
    const CString name(item["name"].get<std::string>());
    const std::string key = LibraryForm::NameKey(name.str());
    if (auto it = m_byName.find(key); it != m_byName.end()) {
        Entry& entry = m_entries[it->second];
        m_items[entry.item] = item;
        // The new item may write its name in another case, but its key is the same, so m_byName
        // stays as it is.
        entry = MakeEntry(m_kind, item, entry.item);
        return true;
    }
    m_items.push_back(item);
    // The size before the push is the place the new entry is about to get.
    m_byName.emplace(key, m_entries.size());
    m_entries.push_back(MakeEntry(m_kind, item, m_items.size() - 1));
    return true;
}

bool CLibraryContent::RemoveItem(const CString& name) {
    auto it = m_byName.find(LibraryForm::NameKey(name.str()));
    if (it == m_byName.end()) return false;
    const std::size_t gone = it->second;
    const std::size_t item = m_entries[gone].item;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(item));
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(gone));
    m_byName.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Items behind the removed one have moved down by one: with item 1 of 0, 1, 2 gone, the
        // entry that held 2 now holds 1. Entry places shift too, so the name map is filled anew.
        if (m_entries[i].item > item) --m_entries[i].item;
        m_byName.emplace(LibraryForm::NameKey(m_entries[i].name.str()), i);
    }
    return true;
}

CLibraryContent::Json CLibraryContent::CurrentDocument() const {
    Json document = m_document;
    // PutItem and RemoveItem change m_items and not m_document, so the current list goes into the
    // copy here.
    document["items"] = m_items;
    return document;
}
