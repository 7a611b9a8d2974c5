/*
 * Tests string operations, mostly from a table. An entry of kCases pairs a callable with the text
 * it must give, and CStringCases runs it as a test of its own. Searching, comparing and loading
 * from a registered string table are tested separately, as they answer numbers or change shared
 * state.
 */
#include "platform/mfc/CString.h"
#include "platform/mfc/StringTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct StringCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<CString()> run;
    const char* expected;
};

// In MidCountClamped only 2 of the 9 characters asked for are left from index 4. InsertAndDelete
// goes from "ace" over "abce" to "abc".
const StringCase kCases[] = {
    {"LeftBeyondEnd", [] { return CString("abc").Left(10); }, "abc"},
    {"LeftNegative", [] { return CString("abc").Left(-1); }, ""},
    {"RightPart", [] { return CString("abcdef").Right(2); }, "ef"},
    {"MidFromBeyondEnd", [] { return CString("abc").Mid(7); }, ""},
    {"MidCountClamped", [] { return CString("abcdef").Mid(4, 9); }, "ef"},
    {"TrimBlanksBothEnds", [] { CString s(" \t x y \r\n"); return s.Trim(); }, "x y"},
    {"TrimGivenCharacters", [] { CString s("..a.."); return s.TrimLeft("."); }, "a.."},
    {"ReplaceText", [] { CString s("a-b-c"); s.Replace("-", "--"); return s; }, "a--b--c"},
    {"MakeUpperAsciiOnly", [] { CString s("aé-z"); return s.MakeUpper(); }, "Aé-Z"},
    {"FormatTakesCStringForS", [] { return CString::Formatted("%s=%d", CString("n"), 4); }, "n=4"},
    {"MessageInserts", [] { CString s; s.FormatMessage("%2 before %1, 100%%", {"a", "b"}); return s; }, "b before a, 100%"},
    {"MessageMissingInsertIsEmpty", [] { CString s; s.FormatMessage("[%3]", {"a"}); return s; }, "[]"},
    {"InsertAndDelete", [] { CString s("ace"); s.Insert(1, "b"); s.Delete(3, 1); return s; }, "abc"},
};

// GoogleTest calls this to show a case by name in its messages, not as raw bytes.
void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.name;
}

class CStringCases : public ::testing::TestWithParam<StringCase> {};

TEST_P(CStringCases, GivesExpectedText) {
    EXPECT_EQ(GetParam().run().str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, CStringCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CString, FindAndCompare) {
    CString text("Board (Netlist)");
    EXPECT_EQ(text.Find('('), 6);
    EXPECT_EQ(text.Find("Net"), 7);
    EXPECT_EQ(text.Find("x"), -1);
    EXPECT_EQ(text.Find('o', 20), -1);
    // The last 't' is at 13; the one in "Net" is at 9.
    EXPECT_EQ(text.ReverseFind('t'), 13);
    EXPECT_EQ(CString("PCBASCII").CompareNoCase("pcbascii"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    EXPECT_TRUE(CString("x") == "x");
    EXPECT_TRUE("y" != CString("x"));
}

TEST(StringTable, RegisteredTableIsFoundUntilUnregistered) {
    static const StringResource table[] = {{99001, "First"}, {99002, "Second"}};
    {
        // The table is known only as long as this object lives, hence the inner block.
        StringTableRegistration registration(table);
        EXPECT_EQ(LoadStringResource(99002).str(), "Second");
    }
    // Starts with text, so that the check below proves a failed load empties the string.
    CString text("stale");
    EXPECT_FALSE(text.LoadString(99002));
    EXPECT_TRUE(text.IsEmpty());
}

} // namespace
