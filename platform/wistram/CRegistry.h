#pragma once

#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

// The settings of the host suite, one section per feature, kept in a
// settings file in the user's configuration folder. Sections nest by
// backslash ("Libraries\Directories"); section and value names are compared
// without regard to case. Each call reads the file again when another
// program or instance has changed it, and each change is written back at
// once (to a temporary file that replaces the settings file), so nothing
// another instance stored is lost.
class CRegistry {
public:
    explicit CRegistry(const CString& section);
    virtual ~CRegistry() = default;

    const CString& GetSection() const { return m_section; }

    // False, leaving value as it was, when the value is absent (or, for
    // numbers, not a number).
    bool GetValue(const CString& name, CString& value) const;
    bool GetValue(const CString& name, int& value) const;
    bool GetValue(const CString& name, bool& value) const;
    bool HasValue(const CString& name) const;

    // False when the settings file cannot be written.
    bool SetValue(const CString& name, const CString& value);
    bool SetValue(const CString& name, const char* value) { return SetValue(name, CString(value)); }
    bool SetValue(const CString& name, int value);
    bool SetValue(const CString& name, bool value);
    bool DeleteValue(const CString& name);
    // Removes the section with its values and every section below it.
    bool DeleteKey();

    // The names of the section's values, in sorted order.
    void GetValueNames(CStringList& names) const;
    // The names of the sections directly below this one, in sorted order.
    void GetSubKeyNames(CStringList& names) const;

    // The settings file; by default <config>/<application>/settings.ini, where
    // <config> is $XDG_CONFIG_HOME or ~/.config. The host (and tests) may
    // choose another file before the first use.
    static CString GetStorePath();
    static void SetStorePath(const CString& path);
    static void SetApplicationName(const CString& name);

private:
    CString m_section;
};

// The registry section of the application's own key.
class CAppRegistry : public CRegistry {
public:
    explicit CAppRegistry(const CString& section) : CRegistry(section) {}
};
