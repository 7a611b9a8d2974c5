/*
 * Loads a whole text file into memory as decoded lines, then serves it through a cursor made of a
 * line index and a column. The index runs from -1, before the first line, to the line count, past
 * the last; moving to another line puts the column back to 0, and taking a token advances it.
 * After Open the caller must move to a line before there are tokens to read. A failed token read
 * leaves the cursor alone, so the same token can be tried as another kind.
 */
#include "platform/dovecrest/CImportReader.h"

#include "platform/mfc/TextCodec.h"
#include "platform/mfc/WindowsPath.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// Gives GetLine something to return by reference when there is no current line.
const CString kNoLine;

} // namespace

bool CImportReader::Open(const CString& path) {
    Close();
    m_path = path;
    std::ifstream in(ResolvePathCase(path.str()), std::ios::binary);
    if (!in) {
        m_openError = errno != 0 ? errno : ENOENT;
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        m_openError = EIO;
        return false;
    }
    m_length = bytes.size();
    // A UTF-8 byte order mark is left out of the text but still counts in the offsets, so the
    // first line then starts at offset 3.
    std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        m_lines.push_back({start, CString(DecodeWindowsText(std::string_view(bytes).substr(start, end - start)))});
        // Steps onto the LF of a CRLF so that the pair ends one line, not two. "a\r\n\r\nb" gives
        // "a", an empty line and "b" at offsets 0, 3 and 5. A line end that closes the file adds
        // no empty line after it.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
        start = end + 1;
    }
    m_open = true;
    m_openError = 0;
    return true;
}

void CImportReader::Close() {
    m_open = false;
    m_lines.clear();
    m_length = 0;
    m_index = -1;
    m_column = 0;
    // A mark is only an index and a column, so one kept from the previous file would point to an
    // unrelated place in the next.
    m_mark = Mark();
}

bool CImportReader::FirstLine() {
    SetIndex(-1);
    return VeryNextLine();
}

bool CImportReader::NextLine() {
    while (VeryNextLine()) {
        for (char ch : GetLine().str())
            if (!IsBlank(ch)) return true;
    }
    return false;
}

bool CImportReader::VeryNextLine() {
    SetIndex(m_index + 1);
    return !AtEnd();
}

bool CImportReader::SkipLines(int count) {
    for (int i = 0; i < count; ++i)
        if (!VeryNextLine()) return false;
    return true;
}

const CString& CImportReader::GetLine() const {
    return m_index >= 0 && !AtEnd() ? m_lines[static_cast<std::size_t>(m_index)].text : kNoLine;
}

void CImportReader::SetIndex(int index) {
    // Clamping keeps repeated calls at the end of the file from pushing the index beyond the line
    // count.
    m_index = std::min(index, static_cast<int>(m_lines.size()));
    m_column = 0;
}

// Finds the token without moving the cursor. Peek drops the end it reports, while the Read methods
// store it in m_column once they accept the token.
bool CImportReader::NextToken(std::size_t& end, CString& token) const {
    const std::string& line = GetLine().str();
    std::size_t start = m_column;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start >= line.size()) return false;
    // A quote counts only at the start of a token, and a quote character of '\0' turns quoting
    // off. With "a b" c in the line, the closing quote is at 4, the end is 5 and the token is a b.
    // Without a closing quote the token runs to the end of the line; an empty pair of quotes is
    // still a token.
    if (m_quote != '\0' && line[start] == m_quote) {
        std::size_t close = line.find(m_quote, start + 1);
        end = close == std::string::npos ? line.size() : close + 1;
        const std::size_t last = close == std::string::npos ? line.size() : close;
        token = CString(line.substr(start + 1, last - start - 1));
        return true;
    }
    end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    token = CString(line.substr(start, end - start));
    return true;
}

bool CImportReader::Peek() {
    CString token;
    return Peek(token);
}

bool CImportReader::Peek(CString& token) {
    std::size_t end = 0;
    return NextToken(end, token);
}

bool CImportReader::Read(CString& token) {
    std::size_t end = 0;
    CString text;
    if (!NextToken(end, text)) return false;
    token = text;
    m_column = end;
    return true;
}

template <typename Number>
bool CImportReader::ReadNumber(Number& value) {
    std::size_t end = 0;
    CString text;
    if (!NextToken(end, text)) return false;
    const std::string& s = text.str();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    const char* first = s.data() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
    Number parsed{};
    auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), parsed);
    // The number must fill the whole token: 12.5 fails as an int with the cursor unmoved, and can
    // then be read as a double.
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    value = parsed;
    m_column = end;
    return true;
}

bool CImportReader::Read(int& value) {
    return ReadNumber(value);
}

bool CImportReader::Read(double& value) {
    return ReadNumber(value);
}

bool CImportReader::Read() {
    CString token;
    return Read(token);
}

CString CImportReader::RestOfLine() {
    const std::string& line = GetLine().str();
    std::size_t start = m_column;
    while (start < line.size() && IsBlank(line[start])) ++start;
    m_column = line.size();
    return start < line.size() ? CString(line.substr(start)) : CString();
}

bool CImportReader::SkipString(const CString& text) {
    const std::string& line = GetLine().str();
    std::size_t start = m_column;
    while (start < line.size() && IsBlank(line[start])) ++start;
    // The comparison is case-sensitive and needs no blank after the text: skipping NET in NETS
    // succeeds and leaves the position at the S.
    if (line.compare(start, text.str().size(), text.str()) != 0) return false;
    m_column = start + text.str().size();
    return true;
}

void CImportReader::MarkPosition(bool beforeLine) {
    // With beforeLine at index 4 the mark holds index 3, so the next VeryNextLine lands on 4
    // again. Before the first line the result stays -1.
    m_mark = beforeLine ? Mark{std::max(m_index, 0) - 1, 0} : Mark{m_index, m_column};
}

void CImportReader::ReturnToMark() {
    SetMark(m_mark);
}

void CImportReader::SetMark(const Mark& mark) {
    // The index is set directly because SetIndex would reset the column, which has to come back
    // too.
    m_index = std::min(mark.index, static_cast<int>(m_lines.size()));
    m_column = mark.column;
}

std::uint64_t CImportReader::GetPosition() const {
    if (m_index < 0) return 0;
    if (AtEnd()) return m_length;
    return m_lines[static_cast<std::size_t>(m_index)].offset;
}
