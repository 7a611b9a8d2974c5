/*
 * Reads JSON while remembering where each value stood, and replaces files whole or not at all.
 * Read loads the bytes and hands them to Parse, which builds the tree, lists its nodes with Walk,
 * scans the same text with ValueLines and pairs the two lists by position. LineOf and Message look
 * values up by address, so they know the nodes of this tree but not copies of them. Write turns a
 * document into text and passes it to WriteText.
 */
#include "platform/corlow/CHostJsonDocument.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The line on which each value of the text starts, in document order (the
// order of a pre-order walk of the parsed tree with keys in file order).
std::vector<int> ValueLines(const std::string& text) {
    // Relies on Parse having accepted the text, so it checks no syntax. For {"a": [1, then a line
    // break, then 2]} it gives 1, 1, 1, 2: the object, the array and the two numbers.
    std::vector<int> lines;
    std::vector<char> stack; // '{' or '['
    bool expectKey = false;
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == ':') continue;
        if (c == ',') {
            // After a comma an object goes on with a key, an array with a value.
            expectKey = !stack.empty() && stack.back() == '{';
            continue;
        }
        if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
            expectKey = false;
            continue;
        }
        if (c == '"') {
            // Keys are not nodes of the tree, so counting one would make the two lists differ in
            // length.
            if (!expectKey) lines.push_back(line);
            expectKey = false;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') ++line;
            }
            continue;
        }
        lines.push_back(line);
        if (c == '{' || c == '[') {
            stack.push_back(c);
            expectKey = c == '{';
            continue;
        }
        // A number or a literal: skip to its end.
        while (i + 1 < text.size() && std::strchr(",]} \t\r\n", text[i + 1]) == nullptr) ++i;
    }
    return lines;
}

// A parent comes before its children, which is the order in which ValueLines meets them.
void Walk(const CHostJsonDocument::Json& value, std::vector<const CHostJsonDocument::Json*>& order) {
    order.push_back(&value);
    if (value.is_structured())
        for (const auto& child : value) Walk(child, order);
}

} // namespace

bool CHostJsonDocument::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read the file";
        return false;
    }
    return Parse(text.str(), path, error);
}

bool CHostJsonDocument::Parse(const std::string& text, const std::string& name, std::string& error) {
    m_name = name;
    // The old lines are keyed by addresses in the tree that is about to be replaced.
    m_lines.clear();
    try {
        m_root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The byte offset of the fault, as a line.
        int line = 1;
        for (std::size_t i = 0; i < e.byte && i < text.size(); ++i)
            if (text[i] == '\n') ++line;
        // What the parser says, without its own prefix and position.
        std::string what = e.what();
        const auto column = what.find("column ");
        const auto cut = column == std::string::npos ? std::string::npos : what.find(": ", column);
        error = name + ":" + std::to_string(line) + ": not JSON: " +
                (cut == std::string::npos ? what : what.substr(cut + 2));
        // A failed parse leaves a null root rather than the document held before.
        m_root = Json();
        return false;
    }
    // These point into m_root and become the keys of m_lines, so they hold only while the tree is
    // left unchanged.
    std::vector<const Json*> order;
    Walk(m_root, order);
    const std::vector<int> lines = ValueLines(text);
    // Repeated keys leave fewer values than the text holds: lines unknown.
    if (lines.size() == order.size()) {
        m_lines.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) m_lines.emplace(order[i], lines[i]);
    }
    return true;
}

int CHostJsonDocument::LineOf(const Json& value) const {
    auto it = m_lines.find(&value);
    return it == m_lines.end() ? 0 : it->second;
}

std::string CHostJsonDocument::Message(const Json& value, std::string_view text) const {
    const int line = LineOf(value);
    std::string message = m_name;
    if (line > 0) {
        message += ':';
        message += std::to_string(line);
    }
    message += ": ";
    message += text;
    return message;
}

bool CHostJsonDocument::Write(const std::string& path, const Json& document, std::string& error) {
    std::string text;
    try {
        // dump throws on a string that is not valid UTF-8.
        text = document.dump(2) + "\n";
    } catch (const Json::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return WriteText(path, text, error);
}

bool CHostJsonDocument::WriteText(const std::string& path, const std::string& text, std::string& error) {
    // Being in the target's directory, the file can be renamed within one file system, which
    // replaces the target in one step.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": cannot create a temporary file (" + std::strerror(errno) + ")";
        return false;
    }
    // mkstemp makes the file private; the document gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal may interrupt the call, and a write may take only part of the text; the loop
        // goes on from done in both cases.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // Kept now, because the calls that follow may change errno before the message is built.
    int saved = ok ? 0 : errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    // Closed after a failure too, but then the first error is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        std::remove(temporary.c_str());
        error = path + ": cannot write the file (" + std::strerror(saved) + ")";
    }
    return ok;
}
