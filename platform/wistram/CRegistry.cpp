/*
 * Gives typed access to one section of a settings store that the whole process shares. An object
 * holds just the section's name and asks SettingsStore on each call, so two objects for one
 * section see each other's changes. Values are stored as text; the int and bool overloads convert
 * on the way in and out.
 */
#include "platform/wistram/CRegistry.h"

#include "platform/wistram/SettingsStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

CRegistry::CRegistry(const CString& section) : m_section(section) {}

bool CRegistry::GetValue(const CString& name, CString& value) const {
    auto stored = SettingsStore::Instance().Get(m_section.str(), name.str());
    if (!stored) return false;
    value = CString(*stored);
    return true;
}

bool CRegistry::GetValue(const CString& name, int& value) const {
    auto stored = SettingsStore::Instance().Get(m_section.str(), name.str());
    // In an empty text strtol would stop at the terminator at once, which looks below like a
    // complete reading of 0.
    if (!stored || stored->empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an earlier error has to
    // be removed first.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(stored->c_str(), &end, 10);
    // The whole text must be a number, so "12px" fails. The range is checked as well, because long
    // can be wider than int.
    if (errno != 0 || *end != '\0' || number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

bool CRegistry::GetValue(const CString& name, bool& value) const {
    auto stored = SettingsStore::Instance().Get(m_section.str(), name.str());
    if (!stored) return false;
    CString text(*stored);
    text.Trim();
    if (text == "1" || text.CompareNoCase("true") == 0 || text.CompareNoCase("yes") == 0) {
        value = true;
        return true;
    }
    if (text == "0" || text.CompareNoCase("false") == 0 || text.CompareNoCase("no") == 0) {
        value = false;
        return true;
    }
    // Any other text must be a whole number: "2" gives true, "00" gives false, and "maybe" fails
    // with value unchanged.
    int number = 0;
    if (!GetValue(name, number)) return false;
    value = number != 0;
    return true;
}

// True for a stored empty text too; only an absent value gives false.
bool CRegistry::HasValue(const CString& name) const {
    return SettingsStore::Instance().Get(m_section.str(), name.str()).has_value();
}

bool CRegistry::SetValue(const CString& name, const CString& value) {
    return SettingsStore::Instance().Set(m_section.str(), name.str(), value.str());
}

bool CRegistry::SetValue(const CString& name, int value) {
    return SettingsStore::Instance().Set(m_section.str(), name.str(), std::to_string(value));
}

bool CRegistry::SetValue(const CString& name, bool value) {
    // The int overload stores "1" or "0", which the bool GetValue recognises directly.
    return SetValue(name, value ? 1 : 0);
}

bool CRegistry::DeleteValue(const CString& name) {
    return SettingsStore::Instance().Erase(m_section.str(), name.str());
}

bool CRegistry::DeleteKey() {
    return SettingsStore::Instance().EraseSection(m_section.str());
}

void CRegistry::GetValueNames(CStringList& names) const {
    // The caller's list is replaced, not added to; a section without values leaves it empty.
    names.RemoveAll();
    for (const auto& name : SettingsStore::Instance().ValueNames(m_section.str())) names.AddTail(CString(name));
}

void CRegistry::GetSubKeyNames(CStringList& names) const {
    names.RemoveAll();
    for (const auto& name : SettingsStore::Instance().SubSectionNames(m_section.str())) names.AddTail(CString(name));
}

CString CRegistry::GetStorePath() {
    return CString(SettingsStore::Instance().Path());
}

// Applies to every CRegistry object, existing ones included, as they share the one store.
void CRegistry::SetStorePath(const CString& path) {
    SettingsStore::Instance().SetPath(path.str());
}

void CRegistry::SetApplicationName(const CString& name) {
    SettingsStore::Instance().SetApplicationName(name.str());
}
