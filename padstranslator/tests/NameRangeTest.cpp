/*
 * Exercises the merging of numbered names into compact range texts and the reading of such texts
 * back into names. Names go in one by one or as a range text, are held as items of a stem with a
 * first and last number, and come out either as compact text or through a cursor that walks the
 * single names. The number of digits belongs to a name, so D1 and D01 stay different names
 * throughout, while the case of a stem is ignored when names are matched. The tests tie both
 * directions together by parsing a compact text again and expecting the same names.
 */
#include "padstranslator/export/CTNameRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The position is the cursor that FirstName sets and NextName moves on, so both calls must be
// given the same variable. An empty range yields no names because FirstName answers false.
std::vector<std::string> AllNames(CTNameRange& range) {
    std::vector<std::string> names;
    CString name;
    int position = 0;
    for (bool more = range.FirstName(name, position); more; more = range.NextName(name, position))
        names.push_back(name.str());
    return names;
}

struct AddedNamesCase {
    const char* what;
    std::vector<const char*> names;
    const char* compact;
};

TEST(NameRange, NamesAddedOneByOneAreMergedIntoRanges) {
    // The outcome must not depend on the order of adding: D3 and D1 start as two items, and D2
    // then joins them into D[1:3]. Padding decides what may follow: A09 runs on to A10 at the same
    // width and A9 to A10 by growing a digit, but D02 cannot extend D[0:1].
    const AddedNamesCase cases[] = {
        {"consecutive", {"D0", "D1", "D2", "D3"}, "D[0:3]"},
        {"a gap filled joins two items", {"D3", "D1", "D2"}, "D[1:3]"},
        {"downwards", {"D5", "D4", "D3"}, "D[3:5]"},
        {"a name without a number", {"CLK"}, "CLK"},
        {"a name added twice", {"CLK", "CLK", "D1", "D1"}, "CLK,D1"},
        {"stems without regard to case", {"D0", "D1", "D2", "D3", "d4"}, "D[0:4]"},
        {"a single number", {"D7"}, "D7"},
        {"zero-padded names keep their digits", {"ADDR00", "ADDR01", "ADDR02"}, "ADDR[00:02]"},
        {"padded names run into more digits", {"A08", "A09", "A10", "A11"}, "A[08:11]"},
        {"plain names run into more digits", {"A8", "A9", "A10"}, "A[8:10]"},
        {"names of other digit counts stay apart", {"D0", "D1", "D01", "D02"}, "D[0:1],D[01:02]"},
        {"a padded name does not extend a plain range", {"D0", "D1", "D02"}, "D[0:1],D02"},
        {"a padded single name", {"D01"}, "D01"},
        {"different stems", {"A0", "B0", "A1", "B1"}, "A[0:1],B[0:1]"},
        {"an empty name", {""}, ""},
    };
    for (const AddedNamesCase& c : cases) {
        CTNameRange range;
        for (const char* name : c.names) range.AddName(name);
        EXPECT_EQ(range.CompactText().str(), c.compact) << c.what;
    }
}

TEST(NameRange, ARangeStandsForExactlyTheNamesAdded) {
    // Every name added is enumerated back as it was spelled, and nothing else.
    const std::vector<std::vector<std::string>> sets = {
        {"ADDR00", "ADDR01", "ADDR02", "ADDR03", "ADDR04", "ADDR05", "ADDR06", "ADDR07",
         "ADDR08", "ADDR09", "ADDR10", "ADDR11", "ADDR12", "ADDR13", "ADDR14", "ADDR15"},
        {"D0", "D1", "D01", "D001", "CLK", "D2"},
        {"X9", "X10", "X099", "X100"},
    };
    for (const auto& names : sets) {
        CTNameRange range;
        for (const std::string& n : names) range.AddName(n.c_str());
        // Both lists are sorted because merging changes the order: D2, added last, comes back
        // within D[0:2] ahead of D01. Sorting keeps duplicates, so a name that came back twice
        // would still fail.
        std::vector<std::string> back = AllNames(range), expected = names;
        std::sort(back.begin(), back.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(back, expected) << range.CompactText().str();
        // The compact text read again stands for the same names.
        CTNameRange reread(range.CompactText());
        std::vector<std::string> again = AllNames(reread);
        std::sort(again.begin(), again.end());
        EXPECT_EQ(again, expected) << range.CompactText().str();
    }
}

struct ParsedCase {
    const char* text;
    std::vector<std::string> names;
};

TEST(NameRange, RangeTextsParseIntoTheirNames) {
    // A bracket counts as a range only with a stem before it and two numbers parted by a colon
    // inside it, otherwise the text stays a plain name, as with X[1] and [0:1]. Blanks around
    // names and numbers are dropped, and a trailing comma adds no empty name.
    const ParsedCase cases[] = {
        {"D[0:3],CLK", {"D0", "D1", "D2", "D3", "CLK"}},
        {"A[0:1], B", {"A0", "A1", "B"}},
        {"X[1]", {"X[1]"}},
        {"D[00:03]", {"D00", "D01", "D02", "D03"}},
        {"D[ 8 : 10 ]", {"D8", "D9", "D10"}},
        {"D[08:10]", {"D08", "D09", "D10"}},
        {"[0:1]", {"[0:1]"}},
        {"D]0:1[", {"D]0:1["}},
        {"D07", {"D07"}},
        {"", {}},
        {"A,", {"A"}},
    };
    for (const ParsedCase& c : cases) {
        CTNameRange range(c.text);
        EXPECT_TRUE(range.IsParsed());
        EXPECT_EQ(AllNames(range), c.names) << c.text;
    }
}

TEST(NameRange, ItemsKnowTheNamesTheyStandFor) {
    // The bounds are passed as text because their digits carry the padding. D05 has a number
    // between 0 and 7 but is not spelled as the plain range would spell it, so only the padded
    // item contains it. Empty bounds make an item that stands for its stem alone.
    const CTNameRangeItem plain("D", "0", "7"), padded("D", "00", "07"), none("CLK", "", "");
    EXPECT_TRUE(plain.Contains("D5"));
    EXPECT_TRUE(plain.Contains("d5"));
    EXPECT_FALSE(plain.Contains("D05"));
    EXPECT_FALSE(plain.Contains("D8"));
    EXPECT_TRUE(padded.Contains("D05"));
    EXPECT_FALSE(padded.Contains("D5"));
    EXPECT_TRUE(none.Contains("clk"));
    EXPECT_FALSE(none.Contains("CLK1"));
    EXPECT_EQ(padded.Text().str(), "D[00:07]");
    EXPECT_EQ(none.Text().str(), "CLK");
}

TEST(NameRange, AddingARangeTextMergesItsNames) {
    CTNameRange range;
    range.AddName("D4");
    // The names of the text are merged with those already there, so D4 extends D[0:3] to D[0:4]
    // and no second item remains.
    range.AddRangeText("D[0:3],CLK");
    EXPECT_EQ(range.CompactText().str(), "D[0:4],CLK");
}

TEST(NameRange, SplittingAndFormattingNumbers) {
    CString stem;
    int number = 0, digits = 0;
    // The digit count keeps what the number loses: ADDR007 and ADDR7 both give 7, but with 3
    // digits and 1. A name without a number gives -1, which tells it from one ending in 0.
    CTNameRange::SplitTrailingNumber("ADDR007", stem, number, digits);
    EXPECT_EQ(stem.str(), "ADDR");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(digits, 3);
    CTNameRange::SplitTrailingNumber("CLK", stem, number, digits);
    EXPECT_EQ(stem.str(), "CLK");
    EXPECT_EQ(number, -1);
    EXPECT_EQ(digits, 0);
    // A stem with a percent sign is text, never a format.
    EXPECT_EQ(CTNameRange::FormatNumbered("%s%n", 3, 2).str(), "%s%n03");
}

} // namespace
