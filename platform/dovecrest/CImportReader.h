#pragma once

#include "platform/mfc/CString.h"

#include <cstdint>
#include <string>
#include <vector>

// The framework's line reader: a text file read line by line and, within
// the current line, token by token.
//
// A line ends at LF, CRLF or a lone CR (files of some writers separate
// records with a lone CR); line numbers count the same way, from 1. Each line
// is taken as UTF-8 when it is valid UTF-8, else as Windows-1252. Tokens are
// separated by blanks (spaces and tabs); a token that begins with the quote
// character runs to the next quote character and is given without them.
class CImportReader {
public:
    CImportReader() = default;
    CImportReader(const CImportReader&) = delete;
    CImportReader& operator=(const CImportReader&) = delete;

    // Reads the file (a Windows-style path is accepted); false, with the
    // reason in GetOpenError(), when it cannot be read. Before the first line.
    bool Open(const CString& path);
    void Close();
    bool IsOpen() const { return m_open; }
    const CString& GetPath() const { return m_path; }
    // The errno value of the last failed Open.
    int GetOpenError() const { return m_openError; }

    // Goes back to the start and reads the first line; false for an empty file.
    bool FirstLine();
    // The next line that holds more than blanks; false at the end.
    bool NextLine();
    // The next line even when it is empty; false at the end.
    bool VeryNextLine();
    // Skips count lines as VeryNextLine does; false when the file ended first.
    bool SkipLines(int count);

    // The whole current line (empty before the first and after the last).
    const CString& GetLine() const;
    // The number of the current line; 0 before the first line.
    int GetLineNumber() const { return m_index + 1; }
    bool AtEnd() const { return m_index >= static_cast<int>(m_lines.size()); }

    // Whether the current line holds another token.
    bool Peek();
    // The next token without taking it; false when there is none.
    bool Peek(CString& token);
    // Takes the next token; false (nothing taken) when there is none or it is
    // not of the asked kind.
    bool Read(CString& token);
    bool Read(int& value);
    bool Read(double& value);
    // Skips one token.
    bool Read();
    // The rest of the current line after the blanks at the position; the
    // position moves to the end of the line.
    CString RestOfLine();
    // Skips text when the current line goes on with it (after blanks).
    bool SkipString(const CString& text);

    // Remembers the place; with beforeLine the current line is read again
    // by the first NextLine or VeryNextLine after ReturnToMark.
    void MarkPosition(bool beforeLine = false);
    // Back to the marked place (the start of the file when none was marked).
    void ReturnToMark();

    void SetQuoteChar(char quote) { m_quote = quote; }
    char GetQuoteChar() const { return m_quote; }

    // A place in the file to come back to (the line and the column in it).
    struct Mark {
        int index = -1;
        std::size_t column = 0;
    };
    Mark GetMark() const { return Mark{m_index, m_column}; }
    void SetMark(const Mark& mark);

    // Progress: the byte offset of the current line and the file's length.
    std::uint64_t GetPosition() const;
    std::uint64_t GetLength() const { return m_length; }

private:
    struct Line {
        std::uint64_t offset;
        CString text;
    };

    void SetIndex(int index);
    // The extent of the next token: [start, end) and the text it gives.
    bool NextToken(std::size_t& end, CString& token) const;
    template <typename Number>
    bool ReadNumber(Number& value);

    CString m_path;
    bool m_open = false;
    int m_openError = 0;
    std::vector<Line> m_lines;
    std::uint64_t m_length = 0;
    int m_index = -1;
    std::size_t m_column = 0;
    Mark m_mark;
    char m_quote = '"';
};
