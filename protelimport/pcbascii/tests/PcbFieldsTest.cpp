/*
 * Checks the helpers that turn field text into lengths, Booleans, integers and rotations, and the
 * tokenizer that cuts a record line into keys and values. No file or design is needed. The
 * tokenizer calls share a position that NextKey and Value move on and StepBack moves back, so
 * their order matters.
 */
#include "protelimport/pcbascii/PcbFields.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A millimetre is 100000 units and a mil 2540, so 0.254mm and 10mil both give 25400. A bare number
// counts ten-thousandths of a mil: 125000 is 12.5 mil.
TEST(PcbFields, LengthsByUnit) {
    struct Case {
        const char* value;
        bool ok;
        int units;
    };
    const Case cases[] = {
        {"10mil", true, 25400},      {"10MIL", true, 25400},  {"100000", true, 25400},
        {"12.5mil", true, 31750},    {"125000", true, 31750}, {"0.254mm", true, 25400},
        {"0.3MM", true, 30000},      {"mil", true, 0},        {"-10mil", true, -25400},
        {"0.000005mm", true, 1},     {"-0.000005mm", true, -1}, // halves away from zero
        {"10um", false, 0},          {"10m", false, 0},       {"2.5cm", false, 0},
        {"1e9mm", false, 0},
    };
    for (const Case& c : cases) {
        int units = 0;
        EXPECT_EQ(PcbFields::ToLength(c.value, units), c.ok) << c.value;
        if (c.ok) { EXPECT_EQ(units, c.units) << c.value; }
    }
}

TEST(PcbFields, BooleansIntegersAndRotations) {
    bool b = false;
    EXPECT_TRUE(PcbFields::ToBool("true", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(PcbFields::ToBool("FALSE", b));
    EXPECT_FALSE(b);
    for (const char* bad : {"1", "yes", "", "TRUE "}) EXPECT_FALSE(PcbFields::ToBool(bad, b)) << bad;

    // ToInt reports no failure: it takes the leading number, ignores what follows and gives 0 when
    // there is none.
    EXPECT_EQ(PcbFields::ToInt("42abc"), 42);
    EXPECT_EQ(PcbFields::ToInt(" -7"), -7);
    EXPECT_EQ(PcbFields::ToInt("x"), 0);
    // Digit runs beyond the int range read as the nearest int.
    EXPECT_EQ(PcbFields::ToInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(PcbFields::ToInt("-99999999999999999999"), INT_MIN);

    // Angles are brought into one turn: 450 - 360 = 90, -90 + 360 = 270, and 360 becomes 0.
    EXPECT_EQ(PcbFields::ToRotation("90").Value(), 9000000);
    EXPECT_EQ(PcbFields::ToRotation("450").Value(), 9000000);
    EXPECT_EQ(PcbFields::ToRotation("-90").Value(), 27000000);
    EXPECT_EQ(PcbFields::ToRotation("360").Value(), 0);
}

// Keys and values of a line as the tokenizer gives them.
std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    int pos = 0;
    std::string_view key;
    while (PcbFields::NextKey(line, pos, key)) {
        out.emplace_back(key);
        // The character before pos tells what ended the key: only after "=" does a value follow.
        // The added "=" marks values in the result.
        if (line[static_cast<std::size_t>(pos) - 1] == '=') out.push_back("=" + std::string(PcbFields::Value(line, pos)));
    }
    EXPECT_EQ(pos, -1);
    return out;
}

TEST(PcbFields, Tokenizer) {
    EXPECT_EQ(Tokens("|RECORD=Track|X1=10mil|NAME=a b"),
              (std::vector<std::string>{"RECORD", "=Track", "X1", "=10mil", "NAME", "=a b"}));
    // A key without "=" ends at the next "|".
    EXPECT_EQ(Tokens("|FLAG|X=1"), (std::vector<std::string>{"FLAG", "X", "=1"}));
    EXPECT_EQ(Tokens("|X="), (std::vector<std::string>{"X", "="}));
    // No "=" or "|" after the position: no key.
    EXPECT_TRUE(Tokens("plain text").empty());
    EXPECT_TRUE(Tokens("").empty());

    const std::string line = "|LAYER1NAME=Top|LAYER2NAME=Mid";
    int pos = 0;
    std::string_view key;
    ASSERT_TRUE(PcbFields::NextKey(line, pos, key));
    PcbFields::Value(line, pos);
    ASSERT_TRUE(PcbFields::NextKey(line, pos, key));
    EXPECT_EQ(key, "LAYER2NAME");
    // Undoes the last NextKey, so a caller that read one key too far can have it read again.
    PcbFields::StepBack(line, pos);
    ASSERT_TRUE(PcbFields::NextKey(line, pos, key));
    EXPECT_EQ(key, "LAYER2NAME");
}

} // namespace
