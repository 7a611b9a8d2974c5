#pragma once

#include "platform/mfc/WinTypes.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// The class library's string. The characters are UTF-8; text read from files
// of the Windows world is converted on the way in (CStdioFile). Comparisons
// "without regard to case" fold the ASCII letters only.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length) : m_text(text ? std::string(text, static_cast<std::size_t>(length)) : std::string()) {}
    CString(std::string text) : m_text(std::move(text)) {}
    CString(std::string_view text) : m_text(text) {}
    CString(char ch, int repeat) : m_text(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    void SetAt(int index, char ch) { m_text.at(static_cast<std::size_t>(index)) = ch; }
    char operator[](int index) const { return GetAt(index); }

    const char* GetString() const { return m_text.c_str(); }
    explicit operator const char*() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    operator std::string_view() const { return m_text; }

    CString& operator=(const char* text) { m_text = text ? text : ""; return *this; }
    CString& operator+=(const CString& text) { m_text += text.m_text; return *this; }
    CString& operator+=(const char* text) { if (text) m_text += text; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }

    // 0 when equal, negative when this sorts first.
    int Compare(std::string_view other) const;
    int CompareNoCase(std::string_view other) const;

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Index of the first match at or after start, -1 when there is none.
    int Find(char ch, int start = 0) const;
    int Find(std::string_view text, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(std::string_view chars) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(std::string_view chars);
    CString& TrimLeft(std::string_view chars);
    CString& TrimRight(std::string_view chars);

    // Number of replacements made.
    int Replace(char oldChar, char newChar);
    int Replace(std::string_view oldText, std::string_view newText);
    int Remove(char ch);
    int Insert(int index, std::string_view text);
    int Delete(int index, int count = 1);

    // printf-style formatting; CString arguments may be passed for %s.
    template <typename... Args>
    void Format(const char* format, const Args&... args) { FormatRaw(format, Arg(args)...); }
    template <typename... Args>
    void AppendFormat(const char* format, const Args&... args) { m_text += Formatted(format, args...).m_text; }
    template <typename... Args>
    static CString Formatted(const char* format, const Args&... args) {
        CString text;
        text.FormatRaw(format, Arg(args)...);
        return text;
    }

    // Message formatting: %1 .. %9 take the inserts, "%%" gives "%".
    void FormatMessage(std::string_view pattern, std::initializer_list<CString> inserts);

    // Loads a text of the string tables (StringTable.h); false, and an empty
    // text, when the id is unknown.
    bool LoadString(UINT id);

private:
    template <typename T>
    static auto Arg(const T& value) {
        if constexpr (std::is_same_v<T, CString>)
            return value.GetString();
        else if constexpr (std::is_same_v<T, std::string>)
            return value.c_str();
        else
            return value;
    }
    void FormatRaw(const char* format, ...);

    std::string m_text;
};

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.str() == (b ? b : ""); }
inline bool operator==(const char* a, const CString& b) { return b == a; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(b == a); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }

inline CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
inline CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
inline CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
inline CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
inline CString operator+(char a, const CString& b) { return CString(a, 1) + b; }

// The ASCII case folding that all "without regard to case" comparisons use.
char FoldCase(char ch);
bool EqualNoCase(std::string_view a, std::string_view b);
