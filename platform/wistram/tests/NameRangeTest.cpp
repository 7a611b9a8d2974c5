#include "platform/wistram/CNameRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const CNameRange& range) {
    std::vector<std::string> names;
    for (const CString& name : range.GetNames()) names.push_back(name.str());
    return names;
}

TEST(NameRange, TextsAndTheirNames) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        const char* written;
        bool range;
    };
    const Case cases[] = {
        {"R1-R4,R7", {"R1", "R2", "R3", "R4", "R7"}, "R1-R4,R7", true},
        {"R1-4", {"R1", "R2", "R3", "R4"}, "R1-R4", true},
        {" C1 , C2 ", {"C1", "C2"}, "C1,C2", true},
        {"U7", {"U7"}, "U7", false},
        {"R01-R03", {"R01", "R02", "R03"}, "R01-R03", true},
        {"r1-R2", {"r1", "r2"}, "r1,r2", true},
        {"R4-R1", {"R4-R1"}, "R4-R1", false},       // counts down: a name as it stands
        {"R1-C3", {"R1-C3"}, "R1-C3", false},       // two stems
        {"PWR-", {"PWR-"}, "PWR-", false},
        {"A-B", {"A-B"}, "A-B", false},
        {"", {}, "", false},
        {"R1-R1000000000", {"R1-R1000000000"}, "R1-R1000000000", false}, // too long a run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CNameRange range;
        range.SetString(c.text);
        EXPECT_EQ(Names(range), c.names);
        EXPECT_EQ(range.Count(), static_cast<int>(c.names.size()));
        EXPECT_EQ(range.GetString().str(), c.written);
        EXPECT_EQ(CNameRange::IsRangeText(c.text), c.range);
    }
}

TEST(NameRange, AddedNamesAreWrittenAsRuns) {
    CNameRange range;
    for (const char* name : {"N1", "N2", "N3", "N5", "X", "N6"}) range.Add(name);
    EXPECT_EQ(range.GetString().str(), "N1-N3,N5,X,N6");
}

} // namespace
