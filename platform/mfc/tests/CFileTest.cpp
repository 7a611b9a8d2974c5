/*
 * Tests text decoding, path resolving and the opening, sharing, reading and writing of files. The
 * file tests work on real files in a ScratchFolder of their own. ReadLines takes a path through
 * opening, line splitting and decoding at once, so a fault in one of these shows up as a different
 * list of lines.
 */
#include "platform/mfc/CFile.h"
#include "platform/mfc/TextCodec.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ReadString answers false once nothing is left, which ends the loop; a last line without a line
// ending still counts.
std::vector<std::string> ReadLines(const std::string& path) {
    CStdioFile file;
    EXPECT_TRUE(file.Open(CString(path), CFile::modeRead | CFile::typeText));
    std::vector<std::string> lines;
    for (CString line; file.ReadString(line);) lines.push_back(line.str());
    return lines;
}

TEST(TextCodec, Windows1252BytesBecomeTheirCharacters) {
    // 0x81 has no character in the code page and comes out as the control code U+0081.
    EXPECT_EQ(Windows1252ToUtf8("\x80 \xE9\xFC \x96 \x81"), "\u20AC \u00E9\u00FC \u2013 \u0081");
    EXPECT_TRUE(IsValidUtf8("plain \u00E9"));
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));        // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));    // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));        // cut short
    EXPECT_EQ(DecodeWindowsText("\u00E9"), "\u00E9");
    // E9 would open a three-byte sequence, but the text ends there, so it is not UTF-8 and is read
    // as Windows-1252.
    EXPECT_EQ(DecodeWindowsText("caf\xE9"), "caf\u00E9");
}

TEST(CStdioFile, ReadsCrlfLfAndWindows1252Lines) {
    ScratchFolder folder;
    std::string path = folder / "mixed.txt";
    // The byte order mark must not show up in the first line, and the empty line must be kept.
    ScratchFolder::WriteFile(path, "\xEF\xBB\xBFone\r\ntwo\nR\xE9sistance\r\n\r\nlast");
    EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"one", "two", "R\u00E9sistance", "", "last"}));
}

TEST(WindowsPath, BackslashesAndCaseAreResolved) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "Designs/Lib/Parts.TXT", "x\r\n");
    std::string root = folder.Path().string();
    std::string windowsStyle = root + "\\designs\\LIB\\parts.txt";
    EXPECT_EQ(ResolvePathCase(windowsStyle), root + "/Designs/Lib/Parts.TXT");
    EXPECT_EQ(ReadLines(windowsStyle), (std::vector<std::string>{"x"}));
    // A new file keeps its own name inside the folder found on disk.
    EXPECT_EQ(ResolvePathCase(root + "/DESIGNS/new.txt"), root + "/Designs/new.txt");
    EXPECT_EQ(ResolvePathCase(root + "/nowhere/a.txt"), root + "/nowhere/a.txt");
}

TEST(CFile, FileInUseCannotBeOpenedForWritingNorTruncated) {
    ScratchFolder folder;
    std::string path = folder / "report.txt";
    ScratchFolder::WriteFile(path, "kept");
    CFile holder;
    ASSERT_TRUE(holder.Open(CString(path), CFile::modeRead | CFile::shareDenyWrite));

    CFile writer;
    CFileException error;
    // modeCreate empties an existing file, so the refusal has to come before the truncation; the
    // unchanged content proves that order.
    EXPECT_FALSE(writer.Open(CString(path), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(ScratchFolder::ReadFile(path), "kept");

    CFile reader;
    // Two readers that both deny writing can share the file; the writer gets in after both have
    // closed.
    EXPECT_TRUE(reader.Open(CString(path), CFile::modeRead | CFile::shareDenyWrite));
    holder.Close();
    reader.Close();
    EXPECT_TRUE(writer.Open(CString(path), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(writer.GetLength(), 0u);
}

TEST(CFile, ErrorsAreExceptionsWithTheirCause) {
    ScratchFolder folder;
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(CString(folder / "missing.txt"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A folder does exist, so the cause is accessDenied and not fileNotFound.
    EXPECT_FALSE(file.Open(CString(folder.Path().string()), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    try {
        CFile::Remove(CString(folder / "missing.txt"));
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        CString message;
        e->GetErrorMessage(message);
        EXPECT_NE(message.Find("missing.txt"), -1);
        // The exception arrives as a pointer, and whoever catches it has to release it with
        // Delete.
        e->Delete();
    }
}

TEST(CFile, WriteSeekReadAndStatus) {
    ScratchFolder folder;
    std::string path = folder / "data.bin";
    CFile file(CString(path), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abcdef", 6);
    file.Seek(2, CFile::begin);
    char buffer[8] = {};
    // From offset 2 of 6 bytes only 4 remain, though 8 are asked for; the zeroed buffer ends the
    // text for the comparison below.
    EXPECT_EQ(file.Read(buffer, 8), 4u);
    EXPECT_STREQ(buffer, "cdef");
    file.Close();
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(CString(path), status));
    EXPECT_EQ(status.m_size, 6u);
    EXPECT_FALSE(CFile::GetStatus(CString(folder / "none"), status));
    CFile::Rename(CString(path), CString(folder / "moved.bin"));
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "moved.bin"), "abcdef");
}

} // namespace
