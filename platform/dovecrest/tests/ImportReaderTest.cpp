/*
 * Runs a text reader over small files and compares the lines, tokens, line numbers and positions
 * it reports. Most tests hand raw bytes to the fixture, which writes them to a scratch file, opens
 * its one reader on that file and returns the reader for the test to step through. Tokens are
 * taken from the current line, so a line has to be read before any token is. The last test opens a
 * reader of its own, because there the path is what matters and not the content.
 */
#include "platform/dovecrest/CImportReader.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ImportReader : public ::testing::Test {
protected:
    // Writes the same file name on each call and reopens the one member reader, so a reference
    // kept from an earlier call reads the new bytes. A failed open is recorded as a test failure,
    // but the reader is still returned.
    CImportReader& Open(const std::string& bytes) {
        const std::string path = m_folder / "file.txt";
        ScratchFolder::WriteFile(path, bytes);
        EXPECT_TRUE(m_reader.Open(CString(path)));
        return m_reader;
    }
    // Every line by VeryNextLine with its number.
    std::vector<std::string> AllLines(const std::string& bytes) {
        // An empty second line comes out as "2:", which keeps a blank line distinct from a missing
        // one.
        CImportReader& reader = Open(bytes);
        std::vector<std::string> lines;
        while (reader.VeryNextLine())
            lines.push_back(std::to_string(reader.GetLineNumber()) + ":" + reader.GetLine().str());
        return lines;
    }
    ScratchFolder m_folder;
    CImportReader m_reader;
};

TEST_F(ImportReader, LineEndsAndLineNumbers) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF", "a\nb\n", {"1:a", "2:b"}},
        {"CRLF", "a\r\nb\r\n", {"1:a", "2:b"}},
        {"lone CR", "a\rb\r", {"1:a", "2:b"}},
        {"mixed", "a\r\nb\rc\nd", {"1:a", "2:b", "3:c", "4:d"}},
        {"empty lines count", "a\r\n\r\n\rb", {"1:a", "2:", "3:", "4:b"}},
        {"CR CR LF is an empty line", "a\r\r\nb", {"1:a", "2:", "3:b"}},
        {"no line end at the end", "only", {"1:only"}},
        {"empty file", "", {}},
        {"byte order mark", "\xEF\xBB\xBFhead\n", {"1:head"}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.name;
}

TEST_F(ImportReader, Utf8OrWindows1252PerLine) {
    // The encoding is settled for each line. C3 A9 is valid UTF-8 and is kept; E9 followed by a
    // space is not, so the second line is read as Windows-1252 and its 80 becomes the three bytes
    // of the euro sign.
    CImportReader& reader = Open("caf\xC3\xA9\ncaf\xE9 \x80\n");
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetLine(), "caf\xC3\xA9");
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetLine(), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST_F(ImportReader, NextLineSkipsBlankLinesVeryNextLineDoesNot) {
    CImportReader& reader = Open("first\n\n  \t\nsecond\n\n");
    ASSERT_TRUE(reader.FirstLine());
    EXPECT_EQ(reader.GetLine(), "first");
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetLine(), "second");
    EXPECT_EQ(reader.GetLineNumber(), 4);
    EXPECT_FALSE(reader.NextLine());
    // A read that fails at the end clears the current line, so "second" does not linger.
    EXPECT_TRUE(reader.GetLine().IsEmpty());

    // Going back to the first line works even after the end was reached.
    ASSERT_TRUE(reader.FirstLine());
    ASSERT_TRUE(reader.VeryNextLine());
    EXPECT_EQ(reader.GetLineNumber(), 2);
    EXPECT_TRUE(reader.GetLine().IsEmpty());
    EXPECT_TRUE(reader.SkipLines(3));
    EXPECT_EQ(reader.GetLineNumber(), 5);
    EXPECT_FALSE(reader.SkipLines(1));
}

TEST_F(ImportReader, TokensPeekAndRead) {
    CImportReader& reader = Open("Pad 12 -3.5 'two words' x+ +7 'open\n");
    reader.SetQuoteChar('\'');
    ASSERT_TRUE(reader.NextLine());
    CString token;
    ASSERT_TRUE(reader.Peek(token));
    EXPECT_EQ(token, "Pad");
    int number = 0;
    // A failed read consumes nothing, which is why "Pad" can still be read as a word on the next
    // call.
    EXPECT_FALSE(reader.Read(number)) << "a word is not a number";
    ASSERT_TRUE(reader.Read(token));
    EXPECT_EQ(token, "Pad");
    ASSERT_TRUE(reader.Read(number));
    EXPECT_EQ(number, 12);
    // The refused int is still there to be read as a double below.
    EXPECT_FALSE(reader.Read(number)) << "-3.5 is not an int";
    double real = 0;
    ASSERT_TRUE(reader.Read(real));
    EXPECT_DOUBLE_EQ(real, -3.5);
    ASSERT_TRUE(reader.Read(token));
    EXPECT_EQ(token, "two words");
    // Matches only the start of "x+" and moves past that one character; the failed "y" after it
    // moves nothing.
    EXPECT_TRUE(reader.SkipString("x"));
    EXPECT_FALSE(reader.SkipString("y"));
    // The rest comes back raw, with its unclosed quote, and uses the line up, so the peek and read
    // that follow find nothing.
    EXPECT_EQ(reader.RestOfLine(), "+ +7 'open");
    EXPECT_FALSE(reader.Peek());
    EXPECT_FALSE(reader.Read());
}

TEST_F(ImportReader, UnclosedQuoteRunsToTheEndOfTheLine) {
    // No quote character is set here, so the double quote is the default. The missing closing
    // quote must not pull "next" into the token.
    CImportReader& reader = Open("\"open text\nnext");
    ASSERT_TRUE(reader.NextLine());
    CString token;
    ASSERT_TRUE(reader.Read(token));
    EXPECT_EQ(token, "open text");
    EXPECT_FALSE(reader.Peek());
}

TEST_F(ImportReader, MarksReturnToTheMarkedPlace) {
    CImportReader& reader = Open("one\ntwo 2\nthree\n");
    // Marked before any line was read, so returning gives line number 0 and "one" is read again.
    reader.MarkPosition(true);
    ASSERT_TRUE(reader.FirstLine());
    ASSERT_TRUE(reader.NextLine());
    reader.ReturnToMark();
    EXPECT_EQ(reader.GetLineNumber(), 0);
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetLine(), "one");

    ASSERT_TRUE(reader.NextLine());
    ASSERT_TRUE(reader.Read());
    // With false the mark keeps the place inside the line. "two" is already consumed, so after the
    // return, with no line read in between, the next token is 2.
    reader.MarkPosition(false);
    ASSERT_TRUE(reader.NextLine());
    reader.ReturnToMark();
    int number = 0;
    ASSERT_TRUE(reader.Read(number));
    EXPECT_EQ(number, 2);

    // Before the line: the next line read is the marked one again.
    reader.MarkPosition(true);
    ASSERT_TRUE(reader.NextLine());
    reader.ReturnToMark();
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetLine(), "two 2");
    EXPECT_EQ(reader.GetLineNumber(), 2);
}

TEST_F(ImportReader, PositionForProgressAndMissingFiles) {
    CImportReader& reader = Open("ab\ncd\n");
    EXPECT_EQ(reader.GetPosition(), 0u);
    reader.NextLine();
    reader.NextLine();
    // The position is where the current line starts: "ab" and its line end take 3 bytes, so "cd"
    // starts at 3. Only the failed read after it moves the position to the full length.
    EXPECT_EQ(reader.GetPosition(), 3u);
    reader.NextLine();
    EXPECT_EQ(reader.GetPosition(), reader.GetLength());

    CImportReader missing;
    EXPECT_FALSE(missing.Open(CString(m_folder / "none.txt")));
    EXPECT_NE(missing.GetOpenError(), 0);
    EXPECT_FALSE(missing.IsOpen());
    // A reader whose open failed must still answer calls, here with false.
    EXPECT_FALSE(missing.FirstLine());
}

TEST_F(ImportReader, WindowsPathsInAnotherCase) {
    ScratchFolder::WriteFile(m_folder / "Board.PCB", "x\n");
    std::string path = m_folder / "board.pcb";
    // Turns every separator of the path, the scratch folder's too, into a backslash. Together with
    // the lower-case name, the open succeeds only if the reader maps separators and ignores case.
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    CImportReader reader;
    ASSERT_TRUE(reader.Open(CString(path)));
    ASSERT_TRUE(reader.NextLine());
    EXPECT_EQ(reader.GetLine(), "x");
}

} // namespace
