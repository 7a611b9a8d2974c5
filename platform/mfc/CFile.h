#pragma once

#include "platform/mfc/CException.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"

#include <cstdint>
#include <cstdio>

struct CFileStatus {
    CTime m_mtime;
    std::uint64_t m_size = 0;
    CString m_szFullName;
};

// A file on disk. Paths of the Windows world are accepted (backslashes,
// names in another case than on disk). Share modes are kept the Windows way:
// while a file is open for writing, or open with a deny-write share mode, no
// one else, in this process or another, can open it for writing.
class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws a CFileException.
    CFile(const CString& path, UINT flags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False, with the reason in error when given, when the file cannot be opened.
    virtual bool Open(const CString& path, UINT flags, CFileException* error = nullptr);
    // Throws a CFileException when data cannot be written out.
    virtual void Close();
    // Closes and ignores every error.
    virtual void Abort();
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual void Flush();

    std::uint64_t Seek(std::int64_t offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    std::uint64_t GetLength() const;
    std::uint64_t GetPosition() const;

    bool IsOpen() const { return m_stream != nullptr; }
    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;

    static void Remove(const CString& path);
    static void Rename(const CString& from, const CString& to);
    static bool GetStatus(const CString& path, CFileStatus& status);

protected:
    [[noreturn]] void ThrowLastError() const;

    std::FILE* m_stream = nullptr;
    CString m_path;
};

// A text file read and written line by line. Lines may end in CRLF or LF;
// a line that is not UTF-8 is read as Windows-1252. Text is written as
// UTF-8 with the line ends given.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(const CString& path, UINT flags) : CFile(path, flags | typeText) {}

    // The next line without its line end; false at the end of the file.
    bool ReadString(CString& line);
    void WriteString(const CString& text);
};
