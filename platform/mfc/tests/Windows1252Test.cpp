/*
 * Checks two conversions with tables of cases: UTF-8 text to Windows-1252 bytes, and file
 * exceptions to system error codes. Each loop labels its failures with the case's name or cause.
 */
#include "platform/mfc/CException.h"
#include "platform/mfc/SystemError.h"
#include "platform/mfc/Windows1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, CharactersOfTheCodePageBecomeTheirBytesAndOthersAQuestionMark) {
    // The expected count is of characters written, not of input bytes: the seven bytes of the case
    // outside the code page give two question marks. In a broken sequence each stray byte counts
    // by itself, so "a" with two leftover bytes gives three.
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
        std::size_t characters;
    } cases[] = {
        {"ASCII", "abc", "abc", 3},
        {"Latin-1", "\xC3\xA9\xC3\xBF", "\xE9\xFF", 2},
        {"euro and quotes", "\xE2\x82\xAC\xE2\x80\x9C", "\x80\x93", 2},
        {"outside the code page", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "??", 2},
        {"a byte that is not UTF-8", "a\xFF" "b", "a?b", 3},
        {"a cut sequence", "a\xE2\x82", "a??", 3},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(AppendWindows1252(c.utf8, out), c.characters) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
    }
}

TEST(SystemError, FileExceptionsMapToTheSystemsCodes) {
    const std::pair<int, DWORD> cases[] = {
        {CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {CFileException::sharingViolation, STG_E_SHAREVIOLATION},
        {CFileException::lockViolation, STG_E_LOCKVIOLATION},
        {CFileException::diskFull, ERROR_DISK_FULL},
    };
    for (const auto& [cause, code] : cases) {
        CFileException e(cause, 0, "f");
        EXPECT_EQ(SystemErrorOf(e), code) << cause;
        EXPECT_FALSE(SystemErrorMessage(code).IsEmpty());
    }
    SetLastError(STG_E_LOCKVIOLATION);
    EXPECT_EQ(GetLastError(), STG_E_LOCKVIOLATION);
    // Puts the stored code back to success, so the value set above does not linger after the test.
    SetLastError(ERROR_SUCCESS);
}

} // namespace
