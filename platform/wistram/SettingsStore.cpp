/*
 * Keeps named values in an INI file with a copy of its sections in memory. Each read or change
 * settles the path, takes the mutex and compares the file's stamp with the one last loaded,
 * parsing the file again when they differ. A change also holds a lock file, edits a copy of the
 * sections, writes it to a temporary file and renames that over the settings. Names are looked up
 * in folded form, while the spelling given by the caller is stored beside them for writing.
 */
#include "platform/wistram/SettingsStore.h"

#include "platform/mfc/CString.h"
#include "platform/mfc/TextCodec.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Makes the map key of a name, so that spellings differing only in case meet in one entry. It
// works character by character and keeps the length, which SubSectionNames relies on.
std::string Fold(const std::string& text) {
    std::string folded(text);
    for (char& ch : folded) ch = FoldCase(ch);
    return folded;
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

bool NeedsQuotes(const std::string& text, bool isName) {
    // Nothing behind the '=' reads back as an empty value, so an empty text needs no quotes.
    if (text.empty()) return false;
    if (IsBlank(text.front()) || IsBlank(text.back()) || text.front() == '"') return true;
    if (text.find_first_of("\r\n") != std::string::npos) return true;
    // Parse would split a plain name at its first '=', and take a line with one of these first
    // characters for a section header or a comment.
    if (isName && (text.find('=') != std::string::npos || text.front() == '[' || text.front() == ';' || text.front() == '#'))
        return true;
    return false;
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        switch (ch) {
        // The backslash must be escaped as well, since Unquote takes it for the start of an
        // escape.
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += ch;
        }
    }
    return out + "\"";
}

std::string Written(const std::string& text, bool isName) {
    return NeedsQuotes(text, isName) ? Quote(text) : text;
}

// Reads a quoted text starting at pos (on the opening quote); pos ends behind
// the closing quote. False when the quote is not closed.
bool Unquote(const std::string& line, std::size_t& pos, std::string& out) {
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char ch = line[pos];
        if (ch == '"') {
            ++pos;
            return true;
        }
        if (ch == '\\' && pos + 1 < line.size()) {
            char next = line[++pos];
            switch (next) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            // Covers the escaped quote and backslash; an unknown escape gives the character behind
            // the backslash.
            default: out += next;
            }
        } else {
            out += ch;
        }
    }
    return false;
}

// Sums up the state of the file so that a change by another program is noticed without reading it.
// The inode is included because a rename puts a different file under the same path. An empty stamp
// means that stat failed, as for a missing file.
std::string Stamp(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return std::string();
    std::ostringstream stamp;
    stamp << info.st_dev << ':' << info.st_ino << ':' << info.st_size << ':' << info.st_mtim.tv_sec << '.'
          << info.st_mtim.tv_nsec;
    return stamp.str();
}

bool WriteWhole(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The call stands left of "&& ok" here and below, so that flush, fsync and close run even
    // after an earlier step failed.
    ok = std::fflush(file) == 0 && ok;
    // The data must reach the disk before the caller renames the file into place, or a crash could
    // leave the settings name on unfinished contents.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// An exclusive lock on a file beside the settings, held while it lives, so
// that two instances changing settings at once do not lose each other's values.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile, which would otherwise
        // hold the lock beyond this object's life.
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // LOCK_EX waits until another holder lets go.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock() {
        // Closing the descriptor releases the lock; the lock file itself stays on disk.
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace

SettingsStore& SettingsStore::Instance() {
    static SettingsStore store;
    return store;
}

// Builds the path on first use, from XDG_CONFIG_HOME or else ".config" under HOME: with HOME
// "/home/me" and the default application name it is "/home/me/.config/pcbsuite/settings.ini". A
// variable set to an empty text counts as not set.
std::string SettingsStore::Path() {
    std::lock_guard lock(m_mutex);
    if (m_path.empty()) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        std::string folder;
        if (config && *config) {
            folder = config;
        } else {
            const char* home = std::getenv("HOME");
            folder = std::string(home && *home ? home : ".") + "/.config";
        }
        m_path = folder + "/" + m_application + "/settings.ini";
    }
    return m_path;
}

void SettingsStore::SetPath(std::string path) {
    std::lock_guard lock(m_mutex);
    m_path = std::move(path);
    // Without the copy and its stamp the next access loads from the new path.
    m_sections.clear();
    m_loadedStamp.clear();
}

void SettingsStore::SetApplicationName(std::string name) {
    std::lock_guard lock(m_mutex);
    m_application = std::move(name);
    // This also drops a path given through SetPath; the next Path call builds one from the new
    // name.
    m_path.clear();
    m_sections.clear();
    m_loadedStamp.clear();
}

// Brings m_sections up to date with the file. The caller holds m_mutex and has made sure that
// m_path is set.
void SettingsStore::RefreshLocked() {
    std::string stamp = Stamp(m_path);
    if (stamp == m_loadedStamp) return;
    // The stamp was taken before reading, so a file replaced during the read shows a different
    // stamp next time and is loaded again.
    m_loadedStamp = stamp;
    m_sections.clear();
    // Without a file there are no settings, and the copy is already empty.
    if (stamp.empty()) return;
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    m_sections = Parse(text.str());
}

// Applies change to a copy of the sections and saves the result, with m_mutex held by the caller.
// When change answers false there is nothing to write, which counts as success: erasing a value
// that does not exist gives true.
template <typename Change>
bool SettingsStore::ChangeLocked(Change change) {
    std::error_code ec;
    fs::path file(m_path);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // The folder must exist before the lock file can be created in it. A folder that could not be
    // made shows up here as a lock that is not held.
    FileLock fileLock(m_path + ".lock");
    if (!fileLock.Held()) return false;
    // Loading under the file lock brings in what another instance has just saved, so this write
    // does not undo it.
    RefreshLocked();
    Sections changed = m_sections;
    if (!change(changed)) return true;
    // The temporary file lies in the same folder because rename cannot cross file systems; there
    // it replaces the settings in one step. The process id keeps the files of two instances apart.
    std::string temporary = m_path + ".tmp" + std::to_string(::getpid());
    if (!WriteWhole(temporary, Serialize(changed)) || std::rename(temporary.c_str(), m_path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    // Memory changes only once the file has. Taking the new stamp saves loading our own write
    // again.
    m_sections = std::move(changed);
    m_loadedStamp = Stamp(m_path);
    return true;
}

std::optional<std::string> SettingsStore::Get(const std::string& section, const std::string& name) {
    // Path takes the mutex itself, so it must be called before the lock below: a std::mutex cannot
    // be locked twice by one thread.
    Path();
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    auto s = m_sections.find(Fold(section));
    if (s == m_sections.end()) return std::nullopt;
    auto v = s->second.values.find(Fold(name));
    if (v == s->second.values.end()) return std::nullopt;
    return v->second.value;
}

bool SettingsStore::Set(const std::string& section, const std::string& name, const std::string& value) {
    Path();
    std::lock_guard lock(m_mutex);
    return ChangeLocked([&](Sections& sections) {
        Section& s = sections[Fold(section)];
        // A new section takes the caller's spelling, while an existing one keeps its own.
        if (s.name.empty()) s.name = section;
        Entry& entry = s.values[Fold(name)];
        // An empty stored name marks an entry that the lookup has just created, which must be
        // saved even when its value is empty. An equal value writes nothing, even if the name is
        // now spelled with other case.
        if (!entry.name.empty() && entry.value == value) return false;
        entry.name = name;
        entry.value = value;
        return true;
    });
}

bool SettingsStore::Erase(const std::string& section, const std::string& name) {
    Path();
    std::lock_guard lock(m_mutex);
    return ChangeLocked([&](Sections& sections) {
        auto s = sections.find(Fold(section));
        return s != sections.end() && s->second.values.erase(Fold(name)) > 0;
    });
}

bool SettingsStore::EraseSection(const std::string& section) {
    Path();
    std::lock_guard lock(m_mutex);
    std::string key = Fold(section);
    // The backslash keeps neighbours out: erasing "Grid" takes "grid" and "grid\colors", but not
    // "gridlines".
    std::string below = key + "\\";
    return ChangeLocked([&](Sections& sections) {
        bool any = false;
        for (auto it = sections.begin(); it != sections.end();) {
            if (it->first == key || it->first.compare(0, below.size(), below) == 0) {
                it = sections.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        return any;
    });
}

// Gives the names as they were spelled, in the order of their folded forms; an unknown section
// gives an empty list.
std::vector<std::string> SettingsStore::ValueNames(const std::string& section) {
    Path();
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    std::vector<std::string> names;
    auto s = m_sections.find(Fold(section));
    if (s != m_sections.end())
        for (const auto& [key, entry] : s->second.values) names.push_back(entry.name);
    return names;
}

std::vector<std::string> SettingsStore::SubSectionNames(const std::string& section) {
    Path();
    std::lock_guard lock(m_mutex);
    RefreshLocked();
    std::string below = Fold(section) + "\\";
    std::vector<std::string> names;
    for (const auto& [key, s] : m_sections) {
        if (key.compare(0, below.size(), below) != 0) continue;
        // The folded prefix is as long as the spelled one, so its size cuts s.name as well: for
        // section "View", "View\Grid\Colors" leaves "Grid\Colors", and then "Grid".
        std::string rest = s.name.substr(below.size());
        rest = rest.substr(0, rest.find('\\'));
        if (names.empty() || Fold(names.back()) != Fold(rest)) names.push_back(rest);
    }
    return names;
}

std::string SettingsStore::Serialize(const Sections& sections) {
    std::string text = "; Settings of the host suite, one section per feature.\n";
    // The maps are ordered by folded name, so equal contents give the same text whatever the order
    // of the changes.
    for (const auto& [key, section] : sections) {
        text += "\n[";
        text += section.name.find_first_of("]\r\n") != std::string::npos || NeedsQuotes(section.name, false)
                    ? Quote(section.name)
                    : section.name;
        text += "]\n";
        for (const auto& [name, entry] : section.values) {
            text += Written(entry.name, true);
            text += '=';
            text += Written(entry.value, false);
            text += '\n';
        }
    }
    return text;
}

SettingsStore::Sections SettingsStore::Parse(const std::string& text) {
    Sections sections;
    // Null before the first header and after an unreadable one, so that the values there are
    // dropped instead of landing in the section before.
    Section* current = nullptr;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Lines are split at the line feed only, so a file with Windows line ends leaves a
        // carriage return here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = DecodeWindowsText(raw);
        std::size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string::npos || line[pos] == ';' || line[pos] == '#') continue;
        if (line[pos] == '[') {
            std::string name;
            std::size_t at = pos + 1;
            if (at < line.size() && line[at] == '"') {
                if (!Unquote(line, at, name) || at >= line.size() || line[at] != ']') {
                    current = nullptr;
                    continue;
                }
            } else {
                // The last bracket ends the name, so "[a]b]" names the section "a]b".
                std::size_t close = line.rfind(']');
                if (close == std::string::npos || close < at) {
                    current = nullptr;
                    continue;
                }
                name = line.substr(at, close - at);
            }
            // A header that appears again continues its section under the first spelling. Adding
            // to a std::map moves no elements, so the pointer holds.
            current = &sections[Fold(name)];
            if (current->name.empty()) current->name = name;
            continue;
        }
        if (!current) continue;
        std::string name;
        std::size_t at = pos;
        if (line[at] == '"') {
            if (!Unquote(line, at, name)) continue;
            at = line.find_first_not_of(" \t", at);
            if (at == std::string::npos || line[at] != '=') continue;
        } else {
            at = line.find('=', pos);
            if (at == std::string::npos) continue;
            name = line.substr(pos, at - pos);
            // Drops the blanks before the '=', so "Size = 4" gives the name "Size". With nothing
            // before the '=', npos plus one wraps to 0 and the name stays empty.
            name.erase(name.find_last_not_of(" \t") + 1);
        }
        std::string value;
        std::size_t v = line.find_first_not_of(" \t", at + 1);
        if (v != std::string::npos) {
            if (line[v] == '"') {
                std::size_t q = v;
                // A quote that is never closed is taken as plain text, quote mark included.
                if (!Unquote(line, q, value)) value = line.substr(v);
            } else {
                value = line.substr(v);
            }
        }
        // When a name appears twice in a section, the later line wins.
        current->values[Fold(name)] = Entry{name, value};
    }
    return sections;
}
