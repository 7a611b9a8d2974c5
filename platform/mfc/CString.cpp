/*
 * Implements slicing, searching, editing and formatting over the one std::string in m_text.
 * Positions and counts passed to the slicing and editing calls go through Clamp, so a value out of
 * range shrinks to what the text holds, while the searches answer -1 for a bad start. Indexes
 * count bytes, so a cut can fall inside a multi-byte UTF-8 character. The formatting calls build
 * their result in a separate string before they replace m_text.
 */
#include "platform/mfc/CString.h"

#include "platform/mfc/StringTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

// With a limit of 5, -3 gives 0, 4 gives 4 and 9 gives 5. The sign is tested before the cast,
// which would turn -3 into a huge size.
std::size_t Clamp(int value, std::size_t limit) {
    if (value < 0) return 0;
    return std::min(static_cast<std::size_t>(value), limit);
}

} // namespace

// A plain range test keeps the result independent of the locale and leaves the bytes of multi-byte
// characters alone.
char FoldCase(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Folding keeps the length, so unequal sizes settle it, and b[i] stays in range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

int CString::Compare(std::string_view other) const {
    int r = std::string_view(m_text).compare(other);
    // The standard compare promises only a sign; callers get exactly -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(std::string_view other) const {
    std::size_t n = std::min(m_text.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, bytes from 0x80 up sort after ASCII, as they do in Compare.
        auto a = static_cast<unsigned char>(FoldCase(m_text[i]));
        auto b = static_cast<unsigned char>(FoldCase(other[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // The common part is equal, so the shorter text sorts first: "ab" before "ABC".
    if (m_text.size() == other.size()) return 0;
    return m_text.size() < other.size() ? -1 : 1;
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, Clamp(count, m_text.size())));
}

CString CString::Right(int count) const {
    // The clamped n keeps the subtraction below from wrapping: "hello" with 2 starts at 5 - 2 = 3
    // and gives "lo".
    std::size_t n = Clamp(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

CString CString::Mid(int first) const {
    return CString(m_text.substr(Clamp(first, m_text.size())));
}

CString CString::Mid(int first, int count) const {
    // The start is clamped first so that the rest, size minus start, cannot wrap: "hello" with (3,
    // 10) has 2 left and gives "lo".
    std::size_t start = Clamp(first, m_text.size());
    return CString(m_text.substr(start, Clamp(count, m_text.size() - start)));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size()) return -1;
    auto at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(std::string_view text, int start) const {
    // A start equal to the length is allowed, and there an empty text still matches.
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size()) return -1;
    auto at = m_text.find(text, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    auto at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(std::string_view chars) const {
    auto at = m_text.find_first_of(chars);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper() {
    for (char& ch : m_text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower() {
    for (char& ch : m_text) ch = FoldCase(ch);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

CString& CString::Trim() { return Trim(kBlanks); }
CString& CString::TrimLeft() { return TrimLeft(kBlanks); }
CString& CString::TrimRight() { return TrimRight(kBlanks); }

CString& CString::Trim(std::string_view chars) {
    TrimRight(chars);
    return TrimLeft(chars);
}

CString& CString::TrimLeft(std::string_view chars) {
    auto first = m_text.find_first_not_of(chars);
    // When nothing but chars is found, the whole text goes.
    m_text.erase(0, first == std::string::npos ? m_text.size() : first);
    return *this;
}

CString& CString::TrimRight(std::string_view chars) {
    auto last = m_text.find_last_not_of(chars);
    // Erasing from last + 1 keeps the last wanted character; with none, erasing from 0 empties the
    // text.
    m_text.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

int CString::Replace(char oldChar, char newChar) {
    int count = 0;
    for (char& ch : m_text)
        if (ch == oldChar) {
            ch = newChar;
            ++count;
        }
    return count;
}

// Searches the old text only, so inserted text is never matched again and "a" can become "aa".
// Replacing "." by "--" in "a.b.c" copies "a", then "b", each followed by "--", then the tail "c",
// and returns 2.
int CString::Replace(std::string_view oldText, std::string_view newText) {
    // An empty match would never move from forward, and the loop would not end.
    if (oldText.empty()) return 0;
    int count = 0;
    std::string result;
    std::size_t from = 0;
    for (auto at = m_text.find(oldText); at != std::string::npos; at = m_text.find(oldText, from)) {
        result.append(m_text, from, at - from);
        result.append(newText);
        from = at + oldText.size();
        ++count;
    }
    if (count == 0) return 0;
    result.append(m_text, from, std::string::npos);
    m_text = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    auto before = m_text.size();
    // std::remove only moves the kept characters forward; erase cuts the leftover tail.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

// An index past the end appends, a negative one inserts at the front.
int CString::Insert(int index, std::string_view text) {
    m_text.insert(Clamp(index, m_text.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    std::size_t start = Clamp(index, m_text.size());
    m_text.erase(start, Clamp(count, m_text.size() - start));
    return GetLength();
}

void CString::FormatRaw(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and the writing pass keeps
    // args.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        m_text.clear();
    } else {
        // One byte more for the terminating NUL that vsnprintf writes; the resize drops it again.
        // As m_text is replaced last, an argument may point into this very string.
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
        m_text = std::move(text);
    }
    va_end(args);
}

// Goes through the pattern once, so a "%" inside an insert is left as it is. "%1 of %2" with "3"
// and "10" gives "3 of 10". A number without an insert yields nothing, "%10" is %1 followed by
// "0", and any other "%" is copied.
void CString::FormatMessage(std::string_view pattern, std::initializer_list<CString> inserts) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char ch = pattern[i];
        if (ch == '%' && i + 1 < pattern.size()) {
            char next = pattern[i + 1];
            if (next >= '1' && next <= '9') {
                auto n = static_cast<std::size_t>(next - '1');
                if (n < inserts.size()) result += (inserts.begin() + n)->str();
                ++i;
                continue;
            }
            if (next == '%') {
                result += '%';
                ++i;
                continue;
            }
        }
        result += ch;
    }
    m_text = std::move(result);
}

bool CString::LoadString(UINT id) {
    const char* text = FindStringResource(id);
    m_text = text ? text : "";
    // Tests the pointer, not the text, so a known but empty string still counts as loaded.
    return text != nullptr;
}
