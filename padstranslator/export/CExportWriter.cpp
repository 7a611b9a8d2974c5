/*
 * Collects encoded text in memory and writes it in blocks to a file, normally a temporary one that
 * takes the target's place at the end. Open picks the target and the way to write it, the token
 * methods encode, escape and place text on the line, and Put hands the bytes on to FlushBuffer.
 * Close or Discard ends the run, and m_open tells the destructor whether that is still due.
 * m_column and m_atLineStart carry the line position from one token to the next.
 */
#include "padstranslator/export/CExportWriter.h"

#include "platform/mfc/Windows1252.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/wistram/CFilePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CExportWriter, CStdioFile)

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

} // namespace

CExportWriter::CExportWriter() {
    m_buffer.reserve(kFlushSize + 4096);
}

CExportWriter::~CExportWriter() {
    // A writer that goes out of scope without Close, for example after an exception, drops its
    // output and removes the temporary file.
    if (m_open) Discard();
}

bool CExportWriter::Open(const CString& path) {
    if (m_open) Discard();
    m_path = path;
    m_openError.Empty();
    m_temporaryPath.Empty();
    m_buffer.clear();
    const std::string target = ResolvePathCase(CFilePath(path).GetPath().str());
    m_targetPath = CString(target);
    struct stat info{};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        m_openError = std::strerror(EISDIR);
        return false;
    }
    CFileException failure;
    bool opened = false;
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or pipe cannot be replaced: it is written in place.
        opened = CStdioFile::Open(m_targetPath, modeCreate | modeNoTruncate | modeWrite | typeText, &failure);
    } else {
        // The template sits in the target's directory because rename cannot move a file to another
        // file system.
        std::string temporary = target + ".XXXXXX";
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) {
            m_openError = std::strerror(errno);
            return false;
        }
        // mkstemp makes the file private; the output gets the usual mode.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        m_temporaryPath = CString(temporary);
        opened = CStdioFile::Open(m_temporaryPath, modeCreate | modeWrite | typeText | shareExclusive, &failure);
        if (!opened) ::unlink(temporary.c_str());
    }
    if (!opened) {
        m_openError = failure.m_lOsError > 0 ? CString(std::strerror(static_cast<int>(failure.m_lOsError)))
                                             : CString("the file cannot be created");
        m_temporaryPath.Empty();
        return false;
    }
    m_open = true;
    return true;
}

void CExportWriter::Put(std::string_view bytes) {
    m_buffer.append(bytes);
    if (m_buffer.size() >= kFlushSize) FlushBuffer();
}

void CExportWriter::FlushBuffer() {
    if (m_buffer.empty()) return;
    // Write through the file: an error raises CFileException.
    CStdioFile::Write(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
    // Reached only when Write has not thrown, so a failed block stays in m_buffer and m_open stays
    // true until Discard clears both.
    m_buffer.clear();
}

void CExportWriter::WriteToken(std::string_view text, bool quoted) {
    m_encoded.clear();
    AppendWindows1252(text, m_encoded);
    m_escaped.clear();
    for (char ch : m_encoded) {
        if (ch == '\n') {
            m_escaped += quoted ? "\\\\n" : "\\n";
        } else if (ch == '\r') {
            m_escaped += quoted ? "\\\\r" : "\\r";
        } else if (quoted && (ch == '"' || ch == '\\')) {
            m_escaped += '\\';
            m_escaped += ch;
        } else {
            m_escaped += ch;
        }
    }
    const int length = static_cast<int>(m_escaped.size());
    Separate(length);
    if (quoted) Put("\"");
    Put(m_escaped);
    m_column += length;
    if (quoted) {
        Put("\"");
        m_column += 2;
    }
    // Separate leaves the flag set after a wrap; without this reset the next token would follow
    // with no blank.
    m_atLineStart = false;
}

void CExportWriter::Separate(int length) {
    if (m_atLineStart) {
        m_atLineStart = false;
        return;
    }
    Put(" ");
    ++m_column;
    // With a limit of 2000 and the column at 1991 after the blank, 9 more characters wrap and 8 do
    // not. The blank stays at the end of the broken line.
    if (m_column + length >= m_maxLineLength) {
        Put("\r\n");
        m_atLineStart = true;
        m_column = 0;
    }
}

void CExportWriter::EndLine() {
    Put("\r\n");
    m_atLineStart = true;
    m_column = 0;
}

void CExportWriter::WriteRaw(std::string_view text) {
    // The column and the line-start flag are left alone, so the next token is placed as if this
    // text were absent.
    m_encoded.clear();
    AppendWindows1252(text, m_encoded);
    Put(m_encoded);
}

void CExportWriter::Close() {
    if (!m_open) return;
    FlushBuffer();
    CStdioFile::Close();
    m_open = false;
    if (!m_temporaryPath.IsEmpty()) {
        const CString temporary = m_temporaryPath;
        m_temporaryPath.Empty();
        if (std::rename(temporary.GetString(), m_targetPath.GetString()) != 0) {
            // Saved first, since unlink may overwrite errno before the exception is built from it.
            const int error = errno;
            ::unlink(temporary.GetString());
            CFileException::ThrowErrno(error, m_path);
        }
    }
}

void CExportWriter::Discard() {
    m_buffer.clear();
    CStdioFile::Abort();
    m_open = false;
    if (!m_temporaryPath.IsEmpty()) ::unlink(m_temporaryPath.GetString());
    m_temporaryPath.Empty();
    m_atLineStart = true;
    m_column = 0;
}
