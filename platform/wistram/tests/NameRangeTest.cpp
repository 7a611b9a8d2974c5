/*
 * Checks the text form of a set of names, where numbered names in a row are written as a range.
 * Names go in singly or as text, duplicates are dropped, and the text comes out sorted by stem and
 * number.
 */
#include "platform/wistram/CNameRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RangeCase {
    const char* label;
    std::vector<const char*> names;
    const char* text;
};

// Three names in a row make a range, two do not. The ends keep their own spelling, hence
// "r10-R12".
const RangeCase kTexts[] = {
    {"a run and a single name", {"R7", "R3", "R1", "R2", "R4"}, "R1-R4,R7"},
    {"two in a row stay apart", {"C2", "C1"}, "C1,C2"},
    {"stems in order, without regard to case", {"r10", "C1", "R11", "R12", "IC1"}, "C1,IC1,r10-R12"},
    {"names without numbers", {"VCC", "GND", "GND"}, "GND,VCC"},
    {"a name held once", {"R1", "R1"}, "R1"},
    {"nothing", {}, ""},
};

TEST(NameRange, WritesItsNamesInTheTextForm) {
    for (const RangeCase& c : kTexts) {
        SCOPED_TRACE(c.label);
        CNameRange range;
        for (const char* name : c.names) range.Add(name);
        EXPECT_EQ(range.GetString().str(), c.text);
    }
}

TEST(NameRange, ReadsRangeTexts) {
    struct ParseCase {
        const char* text;
        int count;
        bool isRange;
    };
    // What does not form a rising range of one stem is kept as a single name, hyphen included;
    // blanks around names are dropped.
    const ParseCase kParses[] = {
        {"R1-R4,R7", 5, true}, {"R1", 1, false},         {"R3-R1", 1, false}, {"V-", 1, false},
        {"R1-C4", 1, false},   {" R1 , R2 ", 2, true},   {"", 0, false},      {"U1-U1", 1, false},
        {"R1-R1000000", 1, false}, // longer than any real range: one name
    };
    for (const ParseCase& c : kParses) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<int>(CNameRange::Parse(c.text).size()), c.count);
        EXPECT_EQ(CNameRange::IsRange(c.text), c.isRange);
    }
    CNameRange range;
    range.AddText("R1-R4,R7");
    range.Add("R5");
    EXPECT_EQ(range.Count(), 6);
    // "R5" extends the run, while "R7" stays apart because "R6" is missing.
    EXPECT_EQ(range.GetString().str(), "R1-R5,R7");
}

TEST(NameRange, SetStringReplacesTheNames) {
    CNameRange range;
    range.Add("X1");
    range.SetString("R1-R4,R7");
    EXPECT_EQ(range.Count(), 5);
    EXPECT_EQ(range.GetNames().front().str(), "R1");
    CString stem;
    long long number = 0;
    int digits = 0;
    ASSERT_TRUE(CNameRange::SplitName("C012", stem, number, digits));
    EXPECT_EQ(stem.str(), "C");
    EXPECT_EQ(number, 12);
    // The digit count keeps the width that the number 12 alone would lose from "012".
    EXPECT_EQ(digits, 3);
    EXPECT_FALSE(CNameRange::SplitName("PWR", stem, number, digits));
}

} // namespace
