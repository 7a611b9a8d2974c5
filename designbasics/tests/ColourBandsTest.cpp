/*
 * Checks how a component's value and tolerance texts become a list of ring colours. One table of
 * cases runs through the Code helpers twice, first under the default locale and then under one
 * with a decimal comma, and must give the same bands both times. Further tests cover where the
 * texts are looked up and that the caller's array is appended to. A result lists the digits, the
 * multiplier, a gap and the tolerance ring, so it has five entries for the four-band code and six
 * for the five-band code.
 */
#include "designbasics/designhelpers/ColourBands.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The standard colour code as COLORREF values.
constexpr DWORD kBlack = 0x000000, kBrown = 0x004080, kRed = 0x0000FF, kOrange = 0x008CFF, kYellow = 0x00FFFF,
                kGreen = 0x00FF00, kBlue = 0xFF0000, kViolet = 0xD30094, kGrey = 0x808080, kWhite = 0xFFFFFF,
                kGold = 0x00D7FF, kSilver = 0xC0C0C0, kGap = 0xFFFFFFFF;

using Bands = std::vector<DWORD>;

// The name matters as much as the value: its leading letter selects resistor or inductor reading,
// and other parts such as C5 or U1 get no code. A null tolerance means the attribute is not set at
// all, unlike a text without a number.
struct BandCase {
    const char* label;
    const char* name;
    const char* value;
    const char* tolerance;
    bool fiveBand;
    std::optional<Bands> expected; // nullopt: false, nothing appended
};

// The colour 0x123456 appears in no expected list, so a result that let it through among the bands
// would fail.
std::optional<Bands> Code(CComponent* component, bool fiveBand) {
    CArray<DWORD, DWORD> bands;
    if (!GetColourBands(component, bands, 0x123456, fiveBand)) {
        // The array is dropped when nullopt is returned, so this is the place to check that a
        // refused value left nothing behind.
        EXPECT_EQ(bands.GetSize(), 0);
        return std::nullopt;
    }
    return Bands(bands.GetData(), bands.GetData() + bands.GetSize());
}

// Each case gets its own design, which lets rows reuse a name such as R5. The bands are copied out
// before the design goes away.
std::optional<Bands> Code(const BandCase& c) {
    CPcbDesign design;
    CComponent* component = design.NewComponent(c.name);
    component->SetAttribute("Value", 0, c.value);
    if (c.tolerance) component->SetAttribute("Tolerance", 0, c.tolerance);
    return Code(component, c.fiveBand);
}

// Resistors are coded in ohms: 4k7 is 47 * 10^2, yellow, violet, red, and with five bands 470 *
// 10^1, yellow, violet, black, brown. Gold and silver multiply by 0.1 and 0.01, so 2R2 is 22 *
// 0.1. Inductors are coded in microhenries, with 1 uH written as 01 * 10^0. Digits that do not fit
// may be rounded, as 18.7k becomes 19 * 10^3, but 99.96 stays at 99. A missing or unreadable
// tolerance gives gold, and 20 % gives no ring on a resistor but black on an inductor.
const BandCase kCases[] = {
    // The worked examples.
    {"4k7, 5 %", "R1", "4k7", "5", false, Bands{kYellow, kViolet, kRed, kGap, kGold}},
    {"4k7 five-band", "R1", "4k7", "5", true, Bands{kYellow, kViolet, kBlack, kBrown, kGap, kGold}},
    {"10 uH", "L1", "10uH", nullptr, false, Bands{kBrown, kBlack, kBlack, kGap, kGold}},
    // Value texts as engineers write them.
    {"2R2", "R2", "2R2", nullptr, false, Bands{kRed, kRed, kGold, kGap, kGold}},
    {"R47", "R3", "R47", nullptr, false, Bands{kYellow, kViolet, kSilver, kGap, kGold}},
    {"1k8", "R4", "1k8", "2", false, Bands{kBrown, kGrey, kRed, kGap, kRed}},
    {"18.7k 1 % four-band", "R5", "18.7k\xC2\xB1" "1%", "1", false, Bands{kBrown, kWhite, kOrange, kGap, kBrown}},
    {"18.7k 1 % five-band", "R5", "18.7k\xC2\xB1" "1%", "1", true, Bands{kBrown, kGrey, kViolet, kRed, kGap, kBrown}},
    {"180R", "R6", "180R", "10%", false, Bands{kBrown, kGrey, kBrown, kGap, kSilver}},
    {"4.7k stays", "R7", "4.7k", nullptr, false, Bands{kYellow, kViolet, kRed, kGap, kGold}},
    {"470", "R8", "470", nullptr, false, Bands{kYellow, kViolet, kBrown, kGap, kGold}},
    {"2M2", "R9", "2M2", nullptr, false, Bands{kRed, kRed, kGreen, kGap, kGold}},
    {"1G is clamped to 100M", "R10", "1G", nullptr, false, Bands{kBrown, kBlack, kViolet, kGap, kGold}},
    {"below 0.1 ohm", "R11", "0.01", nullptr, false, Bands{kBrown, kBlack, kSilver, kGap, kGold}},
    {"99.96 is not rounded", "R12", "99.96", nullptr, false, Bands{kWhite, kWhite, kBlack, kGap, kGold}},
    {"999.6 rounds to 100", "R13", "999.6", nullptr, false, Bands{kBrown, kBlack, kRed, kGap, kGold}},
    {"56k five-band", "R14", "56k", nullptr, true, Bands{kGreen, kBlue, kBlack, kRed, kGap, kGold}},
    {"4.75 five-band", "R15", "4.75", nullptr, true, Bands{kYellow, kViolet, kGreen, kSilver, kGap, kGold}},
    {"20 % draws no ring", "R16", "4k7", "20", false, Bands{kYellow, kViolet, kRed, kGap, kGap}},
    {"tolerance text without a number", "R17", "4k7", "tight", false, Bands{kYellow, kViolet, kRed, kGap, kGold}},
    {"lower-case r", "r12", "4k7", nullptr, false, Bands{kYellow, kViolet, kRed, kGap, kGold}},
    {"DNP reads as 0.1 ohm", "R18", "DNP", nullptr, false, Bands{kBrown, kBlack, kSilver, kGap, kGold}},
    {"DNP reads as 1 uH", "L2", "DNP", "10", false, Bands{kBlack, kBrown, kBlack, kGap, kSilver}},
    {"180nH is raised to 1 uH", "L3", "180nH", nullptr, false, Bands{kBlack, kBrown, kBlack, kGap, kGold}},
    {"4m7H", "L4", "4m7H", "20", false, Bands{kYellow, kViolet, kRed, kGap, kBlack}},
    {"47u", "L5", "47u", nullptr, false, Bands{kYellow, kViolet, kBlack, kGap, kGold}},
    {"micro sign", "L6", "470\xC2\xB5H", nullptr, false, Bands{kYellow, kViolet, kBrown, kGap, kGold}},
    {"an unknown unit reads as henry", "L7", "1MH", nullptr, false, Bands{kBrown, kBlack, kGreen, kGap, kGold}},
    {"1e11 uH takes gold", "L8", "100000H", nullptr, false, Bands{kBrown, kBlack, kGold, kGap, kGold}},
    // Values the code cannot show.
    {"4u7: a point in a digit", "L9", "4u7", nullptr, false, std::nullopt},
    {"4u7H: a point in a digit", "L10", "4u7H", nullptr, false, std::nullopt},
    {"1e12 uH needs a multiplier past the table", "L11", "1000000H", nullptr, false, std::nullopt},
    {"0.475 ohm five-band", "R19", "0R475", nullptr, true, std::nullopt},
    {"a capacitor", "C5", "100n", nullptr, false, std::nullopt},
    {"an integrated circuit", "U1", "LM358", nullptr, false, std::nullopt},
    {"an empty value", "R20", "", nullptr, false, std::nullopt},
};

TEST(ColourBands, CodesValuesAsTheStandardColourCode) {
    for (const BandCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Code(c), c.expected);
    }
}

TEST(ColourBands, ReadsAndPrintsNumbersWithAPointUnderADecimalCommaLocale) {
#ifdef TEST_LOCALE_DIR
    // The build makes one when the machine has none installed.
    if (!std::getenv("LOCPATH")) ::setenv("LOCPATH", TEST_LOCALE_DIR, 1);
#endif
    // LOCPATH has to be set before this object is built, because the C library consults it when a
    // locale is loaded.
    DecimalCommaLocale locale;
    if (!locale.Name()) GTEST_SKIP() << "no decimal-comma locale installed";
    // This proves that the comma is really in force; under a point locale the rows below would
    // pass without testing anything.
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 4.5);
    ASSERT_STREQ(printed, "4,5") << locale.Name() << " is a decimal-comma locale";
    // Rows such as "4.75" matter most here: a parser that follows the locale would stop at the
    // point and read 4.
    for (const BandCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Code(c), c.expected);
    }
}

TEST(ColourBands, ValueAndToleranceComeFromTheFirstFilledNameThenFromThePart) {
    CPcbDesign design;
    CPart* part = design.NewPart("RES-0207");
    part->SetAttribute("Value", 0, "1k");
    part->SetAttribute("Tol", 0, "1");

    // With no attributes of its own, the component takes both texts from the part: 1k is 10 *
    // 10^2, and 1 % gives brown.
    CComponent* fromPart = design.NewComponent("R1");
    fromPart->SetPart(part);
    EXPECT_EQ(Code(fromPart, false), (Bands{kBrown, kBlack, kRed, kGap, kBrown}));

    // An empty "Value" gives way to "R"; the component's own tolerance wins.
    CComponent* own = design.NewComponent("R2");
    own->SetPart(part);
    own->SetAttribute("Value", 0, "");
    // 330 is 33 * 10^1, orange, orange, brown. Had the part's 1k been tried before the component's
    // own "R", the digits would be brown and black.
    own->SetAttribute("R", 0, "330");
    own->SetAttribute("Tol", 0, "2");
    EXPECT_EQ(Code(own, false), (Bands{kOrange, kOrange, kBrown, kGap, kRed}));

    CComponent* inductor = design.NewComponent("L1");
    // An inductor finds its value under "L"; no tolerance is set here, so the ring falls back to
    // gold.
    inductor->SetAttribute("L", 0, "22uH");
    EXPECT_EQ(Code(inductor, false), (Bands{kRed, kRed, kBlack, kGap, kGold}));

    // With neither attributes nor a part there is no value to code, which is refused just like a
    // null component.
    CComponent* none = design.NewComponent("R3");
    EXPECT_EQ(Code(none, false), std::nullopt);
    EXPECT_EQ(Code(nullptr, false), std::nullopt);
}

TEST(ColourBands, AppendsWithoutClearing) {
    CPcbDesign design;
    CComponent* component = design.NewComponent("R1");
    component->SetAttribute("Value", 0, "10k");
    CArray<DWORD, DWORD> bands;
    // This entry stands for bands the caller already holds, and it must survive at index 0.
    bands.Add(0xABCDEF);
    ASSERT_TRUE(GetColourBands(component, bands, 0, false));
    // One entry from before plus two digits, multiplier, gap and tolerance make 6. The assertion
    // ends the test on a shorter array, before the indexing below could run past its end.
    ASSERT_EQ(bands.GetSize(), 6);
    EXPECT_EQ(bands[0], 0xABCDEFu);
    EXPECT_EQ(bands[1], kBrown);
    // The new code starts at index 1, so index 3 is the multiplier: 10k is 10 * 10^3, and orange
    // stands for 3.
    EXPECT_EQ(bands[3], kOrange);
}

} // namespace
