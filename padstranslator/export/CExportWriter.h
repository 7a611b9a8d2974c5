#pragma once

#include "platform/mfc/CFile.h"

#include <string>
#include <string_view>

// The PADS ASCII output file: tokens separated by one blank, lines broken
// only by EndLine or when a line would reach the wrap limit, CRLF line ends
// on every platform, text in Windows-1252 (a character outside it becomes
// '?').
//
// A file is written to a temporary file beside the target and renamed onto
// it by Close, so a failed export never leaves a part-written file and an
// existing target keeps its contents. A target that is not a plain file (a
// device) is written in place. Write errors raise CFileException.
class CExportWriter : public CStdioFile {
    DECLARE_DYNAMIC(CExportWriter)
public:
    CExportWriter();
    ~CExportWriter() override;

    // False, with the reason in GetOpenError(), when the file cannot be
    // created. Throws nothing.
    bool Open(const CString& path);
    const CString& GetOpenError() const { return m_openError; }
    const CString& GetPath() const { return m_path; }

    // One token; a quoted token is put in double quotes with '"' and '\'
    // escaped by a backslash. Line feeds and carriage returns in a token
    // are written as \n and \r.
    void WriteToken(std::string_view text, bool quoted = false);
    // The blank before a token of that many characters, and the wrap.
    void Separate(int length);
    void EndLine();
    // Text written straight to the file, outside the token rules.
    void WriteRaw(std::string_view text);

    // Writes out what is buffered, closes and puts the file in place.
    void Close() override;
    // Closes and throws away what was written; the target stays as it was.
    void Discard();
    bool IsOpen() const { return m_open; }

    bool AtLineStart() const { return m_atLineStart; }
    int Column() const { return m_column; }
    int MaxLineLength() const { return m_maxLineLength; }

private:
    void Put(std::string_view bytes);
    void FlushBuffer();

    bool m_atLineStart = true;
    int m_column = 0;
    int m_maxLineLength = 2000;
    CString m_path;
    CString m_targetPath;    // native form of m_path
    CString m_temporaryPath; // empty when written in place
    CString m_openError;
    bool m_open = false;
    std::string m_buffer;
    std::string m_encoded; // scratch for one token, reused
    std::string m_escaped; // scratch for one token, reused
};
