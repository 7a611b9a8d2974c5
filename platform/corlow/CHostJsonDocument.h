#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

// A host document in the JSON host form (see README.md): parsed with its
// keys in file order, and with the line of every value kept so that a
// reader can name the file and line of what it refuses.
class CHostJsonDocument {
public:
    using Json = nlohmann::ordered_json;

    // Reads and parses the file; false with "file:line: message" (or
    // "file: message") in error.
    bool Read(const std::string& path, std::string& error);
    // Parses text that came from the named file.
    bool Parse(const std::string& text, const std::string& name, std::string& error);

    const Json& Root() const { return m_root; }
    const std::string& Name() const { return m_name; }
    // The line a value of this document starts on; 0 when unknown.
    int LineOf(const Json& value) const;
    // "file:line: text" for a value of this document.
    std::string Message(const Json& value, std::string_view text) const;

    // Writes the document (indented, UTF-8, a final line break) through a
    // temporary file beside the target, renamed onto it only when all was
    // written; false with "file: reason" in error, the target untouched.
    static bool Write(const std::string& path, const Json& document, std::string& error);
    // The same for a text as it stands (a document with a head of its own).
    static bool WriteText(const std::string& path, const std::string& text, std::string& error);

private:
    std::string m_name;
    Json m_root;
    std::unordered_map<const Json*, int> m_lines;
};
