/*
 * Implements files with Windows open flags and share modes over POSIX descriptors and stdio. Open
 * resolves the path, opens a descriptor, locks it, truncates it if asked and wraps it in the
 * stream that reading, writing and seeking then share, along with its single position. Open
 * reports failure by its return value, whereas reading, writing and seeking throw. Text lines are
 * read through the same stream and decoded one by one.
 */
#include "platform/mfc/CFile.h"

#include "platform/mfc/TextCodec.h"
#include "platform/mfc/WindowsPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

// Picks the flock mode for the share bits, 0 meaning no lock. Without share bits the access
// decides: modeRead takes a shared lock, so readers coexist, and modeWrite an exclusive one. These
// locks are advisory and bind only programs that also use flock.
int LockFor(UINT flags) {
    UINT access = flags & 0x3;
    switch (flags & 0x70) {
    case CFile::shareDenyNone: return 0;
    case CFile::shareDenyWrite: return LOCK_SH;
    case CFile::shareExclusive:
    case CFile::shareDenyRead: return LOCK_EX;
    default: return access == CFile::modeRead ? LOCK_SH : LOCK_EX;
    }
}

} // namespace

CFile::CFile(const CString& path, UINT flags) {
    CFileException error;
    // During construction this runs CFile's own Open, never an override in a derived class.
    if (!Open(path, flags, &error)) CFileException::Throw(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile() {
    // Abort rather than Close, because a destructor must not throw.
    Abort();
}

bool CFile::Open(const CString& path, UINT flags, CFileException* error) {
    // The file held before is closed even if the new open then fails.
    Abort();
    std::string native = ResolvePathCase(path.str());
    UINT access = flags & 0x3;
    int oflags = access == modeWrite ? O_WRONLY : (access == modeReadWrite ? O_RDWR : O_RDONLY);
    if (flags & modeCreate) oflags |= O_CREAT;
    oflags |= O_CLOEXEC;

    auto fail = [&](int cause, int err) {
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = err;
            error->m_strFileName = path;
        }
        return false;
    };

    int fd = ::open(native.c_str(), oflags, 0666);
    if (fd < 0) return fail(CFileException::ErrnoToCause(errno), errno);
    struct stat info{};
    // POSIX lets a directory be opened for reading, so it is refused here with the error that
    // opening it for writing gives.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, EISDIR);
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for its owner.
    if (int lock = LockFor(flags); lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
        // Saved first, since close may change errno.
        int err = errno;
        ::close(fd);
        return fail(err == EWOULDBLOCK ? CFileException::sharingViolation : CFileException::ErrnoToCause(err), err);
    }
    // Truncate only once the file is ours, so a file in use stays whole.
    if ((flags & modeCreate) && !(flags & modeNoTruncate) && access != modeRead && ::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        return fail(CFileException::ErrnoToCause(err), err);
    }
    // With fdopen "wb" does not truncate, so modeNoTruncate still holds.
    const char* mode = access == modeWrite ? "wb" : (access == modeReadWrite ? "r+b" : "rb");
    m_stream = ::fdopen(fd, mode);
    if (!m_stream) {
        int err = errno;
        ::close(fd);
        return fail(CFileException::ErrnoToCause(err), err);
    }
    m_path = CString(native);
    return true;
}

void CFile::ThrowLastError() const {
    // An errno of 0 would be reported as the cause none, so EIO takes its place.
    CFileException::ThrowErrno(errno ? errno : EIO, m_path);
}

void CFile::Close() {
    if (!m_stream) return;
    std::FILE* stream = m_stream;
    // Cleared before fclose, which releases the stream even when it fails; otherwise the
    // destructor would close it a second time after a throw.
    m_stream = nullptr;
    errno = 0;
    if (std::fclose(stream) != 0) ThrowLastError();
}

void CFile::Abort() {
    if (!m_stream) return;
    std::fclose(m_stream);
    m_stream = nullptr;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_stream) CFileException::Throw(CFileException::invalidFile, EBADF, m_path);
    std::size_t n = std::fread(buffer, 1, count, m_stream);
    // A short count alone may just be the end of the file; only the stream's error flag makes it a
    // failure.
    if (n < count && std::ferror(m_stream)) ThrowLastError();
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
    if (!m_stream) CFileException::Throw(CFileException::invalidFile, EBADF, m_path);
    errno = 0;
    if (std::fwrite(buffer, 1, count, m_stream) != count) ThrowLastError();
}

void CFile::Flush() {
    if (!m_stream) return;
    errno = 0;
    if (std::fflush(m_stream) != 0) ThrowLastError();
}

std::uint64_t CFile::Seek(std::int64_t offset, UINT from) {
    if (!m_stream) CFileException::Throw(CFileException::invalidFile, EBADF, m_path);
    int whence = from == end ? SEEK_END : (from == current ? SEEK_CUR : SEEK_SET);
    if (::fseeko(m_stream, static_cast<off_t>(offset), whence) != 0) ThrowLastError();
    return GetPosition();
}

std::uint64_t CFile::GetPosition() const {
    if (!m_stream) return 0;
    off_t at = ::ftello(m_stream);
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

std::uint64_t CFile::GetLength() const {
    if (!m_stream) return 0;
    // Bytes still in the stream's buffer are not yet in the size that fstat reports.
    std::fflush(m_stream);
    struct stat info{};
    if (::fstat(::fileno(m_stream), &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

CString CFile::GetFileName() const {
    int slash = m_path.ReverseFind('/');
    return m_path.Mid(slash + 1);
}

void CFile::Remove(const CString& path) {
    std::string native = ResolvePathCase(path.str());
    if (::unlink(native.c_str()) != 0) CFileException::ThrowErrno(errno, path);
}

void CFile::Rename(const CString& from, const CString& to) {
    std::string source = ResolvePathCase(from.str());
    // The target may not exist yet, so it is not looked up on disk; an existing file of that name
    // is replaced.
    std::string target = ToNativePath(to.str());
    if (::rename(source.c_str(), target.c_str()) != 0) CFileException::ThrowErrno(errno, from);
}

bool CFile::GetStatus(const CString& path, CFileStatus& status) {
    std::string native = ResolvePathCase(path.str());
    struct stat info{};
    if (::stat(native.c_str(), &info) != 0) return false;
    status.m_mtime = CTime(info.st_mtime);
    status.m_size = static_cast<std::uint64_t>(info.st_size);
    status.m_szFullName = CString(native);
    return true;
}

bool CStdioFile::ReadString(CString& line) {
    if (!m_stream) CFileException::Throw(CFileException::invalidFile, EBADF, m_path);
    // Taken before reading, because a byte order mark is dropped only from the first line.
    bool atStart = GetPosition() == 0;
    std::string bytes;
    int ch;
    bool any = false;
    while ((ch = std::getc(m_stream)) != EOF) {
        any = true;
        if (ch == '\n') break;
        bytes += static_cast<char>(ch);
    }
    if (std::ferror(m_stream)) ThrowLastError();
    // Tells the end of the file from an empty line: "\n" returns true with an empty text, and a
    // last line without a line end is still returned.
    if (!any) {
        line.Empty();
        return false;
    }
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    if (atStart && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    line = CString(DecodeWindowsText(bytes));
    return true;
}

void CStdioFile::WriteString(const CString& text) {
    Write(text.GetString(), static_cast<UINT>(text.GetLength()));
}
