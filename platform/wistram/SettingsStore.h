#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The settings file behind CRegistry: an INI file of sections and values.
// Values that would not survive a plain line (line breaks, blanks at either
// end, a leading quote) are written quoted with backslash escapes.
class SettingsStore {
public:
    static SettingsStore& Instance();

    std::string Path();
    void SetPath(std::string path);
    void SetApplicationName(std::string name);

    std::optional<std::string> Get(const std::string& section, const std::string& name);
    bool Set(const std::string& section, const std::string& name, const std::string& value);
    bool Erase(const std::string& section, const std::string& name);
    bool EraseSection(const std::string& section);
    std::vector<std::string> ValueNames(const std::string& section);
    std::vector<std::string> SubSectionNames(const std::string& section);

    // The text of a settings file for the sections, and the sections of a
    // text (lines that cannot be read are skipped).
    struct Entry {
        std::string name;
        std::string value;
    };
    struct Section {
        std::string name;
        std::map<std::string, Entry> values; // by folded name
    };
    using Sections = std::map<std::string, Section>; // by folded name
    static std::string Serialize(const Sections& sections);
    static Sections Parse(const std::string& text);

private:
    SettingsStore() = default;
    void RefreshLocked();
    template <typename Change>
    bool ChangeLocked(Change change);

    std::mutex m_mutex;
    std::string m_path;
    std::string m_application = "pcbsuite";
    Sections m_sections;
    std::string m_loadedStamp;
};
