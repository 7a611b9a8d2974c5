/*
 * Builds, copies and assigns design items and keeps each item's attributes in a list searched from
 * the front. Lookups go by name, ignoring case, or by numeric id, and the first match wins. The
 * pointers handed out point into that list, so adding or deleting an attribute can leave earlier
 * ones dangling.
 */
#include "platform/corlow/CDesignItem.h"

#include "platform/corlow/AttributeNames.h"

#include <algorithm>

#include <atomic>

namespace {

std::int64_t NextSerial() {
    static std::atomic<std::int64_t> next{1};
    // Relaxed ordering is enough: the atomic add alone keeps numbers distinct across threads, and
    // no other data is published through the counter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

CDesignItem::CDesignItem() : m_workspace(this), m_serial(NextSerial()) {}

CDesignItem::CDesignItem(const CDesignItem& other)
    : m_attributes(other.m_attributes), m_workspace(this), m_serial(NextSerial()), m_fitting(other.m_fitting) {
    // The workspace is first constructed for this item, then takes the other's values, so it is
    // never tied to the source item.
    m_workspace.CopyFrom(other.m_workspace);
}

// An assigned item keeps its own serial number and scratch values.
CDesignItem& CDesignItem::operator=(const CDesignItem& other) {
    m_attributes = other.m_attributes;
    m_fitting = other.m_fitting;
    return *this;
}

CDesignItem::~CDesignItem() = default;

void CDesignItem::SetAttribute(const CString& name, int id, const CString& value) {
    for (CAttribute& attribute : m_attributes)
        if (attribute.name.CompareNoCase(name) == 0) {
            // A match takes the new id as well, but keeps its position, its stored spelling of the
            // name and its fitting.
            attribute.id = id;
            attribute.value = value;
            return;
        }
    m_attributes.push_back(CAttribute{name, id, value});
}

bool CDesignItem::GetAttributeValue(const CString& name, CString& value) const {
    for (const CAttribute& attribute : m_attributes)
        if (attribute.name.CompareNoCase(name) == 0) {
            value = attribute.value;
            return true;
        }
    return false;
}

const CAttribute* CDesignItem::FindAttribute(int id) const {
    for (const CAttribute& attribute : m_attributes)
        if (attribute.id == id) return &attribute;
    return nullptr;
}

CAttribute* CDesignItem::FindAttribute(int id) {
    for (CAttribute& attribute : m_attributes)
        if (attribute.id == id) return &attribute;
    return nullptr;
}

CAttribute* CDesignItem::AddAttribute(int id, const CString& value) {
    if (CAttribute* attribute = FindAttribute(id)) {
        attribute->value = value;
        return attribute;
    }
    m_attributes.push_back(CAttribute{AttributeNameOfId(id), id, value});
    return &m_attributes.back();
}

bool CDesignItem::DeleteAttribute(int id) {
    auto it = std::find_if(m_attributes.begin(), m_attributes.end(),
                           [id](const CAttribute& attribute) { return attribute.id == id; });
    if (it == m_attributes.end()) return false;
    // Only the first attribute with this id goes; others sharing it, as the user's own share 0,
    // stay.
    m_attributes.erase(it);
    return true;
}

CAttribute* CDesignItem::FindAttribute(const CString& name) {
    for (CAttribute& attribute : m_attributes)
        if (attribute.name.CompareNoCase(name) == 0) return &attribute;
    return nullptr;
}

const CAttribute* CDesignItem::FindAttribute(const CString& name) const {
    // The non-const overload only reads the list, so the search is written once.
    return const_cast<CDesignItem*>(this)->FindAttribute(name);
}
