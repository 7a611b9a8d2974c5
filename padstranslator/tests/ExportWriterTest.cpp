// The output file's lexical rules: separators, quoting, wrap, line ends and
// the code page.

#include "padstranslator/tests/ExportFixture.h"

namespace {

TEST(ExportWriter, TokensAreSeparatedByOneBlankAndLinesEndInCrLf) {
    ExportOutput out;
    out.Writer().WriteToken("A");
    out.Writer().WriteToken("B");
    out.Writer().EndLine();
    // A second line end with no token between gives an empty line, without a separating blank
    // before it.
    out.Writer().EndLine();
    EXPECT_EQ(out.Raw(), "A B\r\n\r\n");
}

TEST(ExportWriter, QuotedAndEscapedTokensAdvanceTheColumnByTheirEscapedLength) {
    // The column counts what is written, quotes and escapes included: a"b\c has five characters,
    // two of them escaped, and with the two quotes that makes 9. A quoted line feed is escaped
    // twice, first to \n and then its backslash again, so three characters become 7 with the
    // quotes.
    const struct {
        const char* name;
        std::string text;
        bool quoted;
        std::string written;
        int column;
    } cases[] = {
        {"quote and backslash", "a\"b\\c", true, "\"a\\\"b\\\\c\"", 9},
        {"empty quoted", "", true, "\"\"", 2},
        {"line feed plain", "a\nb", false, "a\\nb", 4},
        {"carriage return plain", "a\rb", false, "a\\rb", 4},
        {"line feed quoted", "a\nb", true, "\"a\\\\nb\"", 7},
        {"blank kept in a plain token", "a b", false, "a b", 3},
    };
    for (const auto& c : cases) {
        ExportOutput out;
        out.Writer().WriteToken(c.text, c.quoted);
        // The column must be read before Raw, which closes the file.
        EXPECT_EQ(out.Writer().Column(), c.column) << c.name;
        EXPECT_EQ(out.Raw(), c.written) << c.name;
    }
}

TEST(ExportWriter, ALineIsBrokenBeforeATokenThatWouldReachColumn2000) {
    ExportOutput out;
    const std::string twenty(20, 'x');
    out.Writer().WriteToken(twenty);
    // The second token would end at 20 + 1 + 1990 = 2011, past the limit, so the line is broken
    // first. The column then counts the new line alone, giving 1990.
    out.Writer().WriteToken(std::string(1990, 'y'));
    EXPECT_EQ(out.Writer().Column(), 1990);
    // The blank stays at the end of the broken line.
    EXPECT_EQ(out.Raw(), twenty + " \r\n" + std::string(1990, 'y'));
}

TEST(ExportWriter, ATokenLongerThanALineStandsWholeOnALineOfItsOwn) {
    ExportOutput out;
    out.Writer().WriteToken("A");
    // No break could make 2500 characters fit, so the token is left whole with a break on either
    // side of it. Both breaks come after the separating blank, as the expected text shows.
    out.Writer().WriteToken(std::string(2500, 'z'));
    out.Writer().WriteToken("B");
    EXPECT_EQ(out.Raw(), "A \r\n" + std::string(2500, 'z') + " \r\nB");
}

TEST(ExportWriter, TextLeavesInWindows1252WithAQuestionMarkForWhatItLacks) {
    ExportOutput out;
    // The text has eight characters in 13 UTF-8 bytes. The accented e becomes the byte E9 and the
    // euro sign 80, while the Chinese character has no place in the code page and becomes a
    // question mark.
    out.Writer().WriteToken("Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD");
    // Three characters each: the column counts characters, not UTF-8 bytes.
    EXPECT_EQ(out.Writer().Column(), 8);
    EXPECT_EQ(out.Raw(), "Caf\xE9 \x80 ?");
}

TEST(ExportWriter, RawTextTakesNoSeparatorAndLeavesTheLineStart) {
    ExportOutput out;
    out.Writer().WriteRaw("T");
    // The first token after raw text is joined to it as if it opened the line, and the blank
    // returns with the second token.
    out.Writer().WriteToken("1.00");
    out.Writer().WriteToken("2.00");
    EXPECT_EQ(out.Raw(), "T1.00 2.00");
}

TEST(ExportWriter, NumbersAndAnglesHaveTheirFormats) {
    ExportOutput out;
    out.Export().WriteInt(-1250);
    out.Export().WriteReal(0.5);
    // Reals are rounded to six decimals and lose trailing zeros, so 0.5 stays short. Angles keep
    // one decimal even when whole, and 27000000 angle units are 270.0 degrees, or 100000 to the
    // degree.
    out.Export().WriteReal(12.3456789);
    out.Export().WriteAngle(CAngle(CAngle::kQuarterTurn));
    out.Export().WriteAngle(CAngle(27000000));
    out.Export().WriteAngle(CAngle(0));
    EXPECT_EQ(out.Raw(), "-1250 0.5 12.345679 90.0 270.0 0.0");
}

TEST(ExportWriter, NothingReachesTheTargetUntilTheFileIsClosed) {
    ScratchFolder folder;
    const std::string target = folder / "lib.d";
    ScratchFolder::WriteFile(target, "old");
    CExportWriter writer;
    ASSERT_TRUE(writer.Open(CString(target)));
    writer.WriteToken("new");
    EXPECT_EQ(ScratchFolder::ReadFile(target), "old");
    // Discard drops the pending text and leaves the writer ready to open the same target again,
    // which the second half of the test depends on.
    writer.Discard();
    EXPECT_EQ(ScratchFolder::ReadFile(target), "old");
    ASSERT_TRUE(writer.Open(CString(target)));
    writer.WriteToken("new");
    writer.Close();
    EXPECT_EQ(ScratchFolder::ReadFile(target), "new");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

} // namespace
