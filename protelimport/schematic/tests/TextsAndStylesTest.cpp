// Text escapes, bus ranges, pin types, line and text styles of the
// schematic import base.

#include "ScmSheetFixture.h"

#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"

#include <stdexcept>

namespace {

// Two escape characters in a row switch the bar on, and the next two switch it off again.
const CString kToggle(kTextEscapeChar, 2);

TEST(ProtelText, EscapesBecomeOverlinesAndLineBreaks) {
    const struct {
        const char* in;
        CString out;
    } cases[] = {
        {"R\\S\\T\\", kToggle + "RST" + kToggle},
        {"A\\BC\\", kToggle + "A" + kToggle + "B" + kToggle + "C" + kToggle},
        {"\\AB", "AB"},
        {"\\A\\B", kToggle + "A" + kToggle + "B"},
        {"Line1~1Line2", "Line1\r\nLine2"},
        {"50~", "50~"},
        {"a~b", "a~b"},
        {"~", "~"},
        {"A\\~", kToggle + "A" + kToggle + "~"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CImportProtelScm::ConvertProtelText(c.in), c.out) << c.in;
}

// The test wants both brackets and two dots in a row but ignores their order, so "D[].." passes
// while "D[0.7]" fails.
TEST(ProtelText, BusRangesAndDigits) {
    const struct {
        const char* text;
        bool range;
    } ranges[] = {{"D[0..7]", true}, {"A.B[0..7]", true}, {"D[0.7]", false}, {"D0..7", false}, {"D[0.", false},
                  {"D[]..", true}};
    for (const auto& c : ranges) EXPECT_EQ(CImportProtelScm::IsBusRangeText(c.text), c.range) << c.text;
    // The two checks aren't opposites to swap freely: both tell "A1" from digits, but an empty
    // text is not alphanumeric and yet not a number either.
    EXPECT_TRUE(CImportProtelScm::IsAlphanumeric("A1"));
    EXPECT_FALSE(CImportProtelScm::IsAlphanumeric("12"));
    EXPECT_FALSE(CImportProtelScm::IsAlphanumeric(""));
    EXPECT_TRUE(CImportProtelScm::IsNotNumber(""));
    EXPECT_FALSE(CImportProtelScm::IsNotNumber("07"));
}

using Styles = ScmSheet;

// The range is walked from the first number to the second, downwards too, so A[3..1] gives A3, A2,
// A1. Texts that aren't ranges add nothing.
TEST_F(Styles, BusNetNamesFromRanges) {
    const struct {
        const char* text;
        std::vector<CString> names;
    } cases[] = {
        {"D[0..3]", {"D0", "D1", "D2", "D3"}},
        {"A[3..1]", {"A3", "A2", "A1"}},
        {"D[0.7]", {}},
        {"CLK", {}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh bus, since names add up on a bus.
        CBus* bus = Items().AddBus(CShape(), nullptr, m_page);
        m_reader->AddBusNetNames(bus, c.text);
        EXPECT_EQ(bus->NetNames(), c.names) << c.text;
        for (const CString& name : c.names) EXPECT_TRUE(Items().FindNetName(name)) << name.str();
    }
    // A bus keeps each name once.
    CBus* bus = Items().AddBus(CShape(), nullptr, m_page);
    m_reader->AddBusNetNames(bus, "D[0..1]");
    m_reader->AddBusNetNames(bus, "D[1..2]");
    // D1 is in both ranges and keeps its first place.
    EXPECT_EQ(bus->NetNames(), (std::vector<CString>{"D0", "D1", "D2"}));
}

TEST_F(Styles, PinTypesAndTheHiZTypeOfEachDesign) {
    // The -2 only marks the place of HiZ, whose id isn't fixed but handed out by each design.
    const int expected[8] = {2, 3, 1, 4, 12, -2, 10, 8};
    const int hiZ = m_reader->PinTypeFromElectrical(5);
    EXPECT_EQ(Items().FindPinTypeName("HiZ"), hiZ);
    for (int type = 0; type < 8; ++type)
        EXPECT_EQ(m_reader->PinTypeFromElectrical(type), expected[type] == -2 ? hiZ : expected[type]) << type;
    // The types run from 0 to 7, so 8 is the first one without a match.
    EXPECT_EQ(m_reader->PinTypeFromElectrical(8), -1);

    // Another design with a pin type of its own gets its own HiZ id.
    CScmDesign other;
    // Taking an id in the second design first makes sure that its HiZ can't simply reuse the same
    // number.
    const int custom = other.ScmItems().AddPinTypeName("Custom", 0, 0);
    SheetReader reader;
    reader.m_Design = &other;
    reader.SetPage(other.NewPage());
    const int otherHiZ = reader.PinTypeFromElectrical(5);
    EXPECT_NE(otherHiZ, custom);
    EXPECT_EQ(other.ScmItems().FindPinTypeName("HiZ"), otherHiZ);
    // The first reader must keep its id after another reader has looked up its own.
    EXPECT_EQ(m_reader->PinTypeFromElectrical(5), hiZ);
}

TEST_F(Styles, PreparedStylesAndLineStylesByCodes) {
    EXPECT_EQ(U, 25400); // 10 mil
    ASSERT_TRUE(m_reader->m_CrossStyle);
    EXPECT_EQ(m_reader->m_CrossStyle->GetSize(), 5 * U);
    EXPECT_EQ(m_reader->m_JunctionStyle->GetSize(), 2 * U);
    ASSERT_TRUE(Items().FindTextStyle("dummy"));
    EXPECT_EQ(Items().FindTextStyle("dummy")->GetHeight(), 10 * U);
    const int widths[4] = {U / 2, U, 2 * U, 4 * U};
    for (int code = 0; code < 4; ++code) {
        EXPECT_EQ(m_reader->FindLineStyleByCodes(code, 0)->GetWidth(), widths[code]);
        EXPECT_EQ(m_reader->FindLineStyleByCodes(code, 1)->GetPattern(), 3);
        EXPECT_EQ(m_reader->FindLineStyleByCodes(code, 2)->GetPattern(), 1);
        EXPECT_EQ(m_reader->FindLineStyleByCodes(code, 2)->GetWidth(), widths[code]);
        EXPECT_EQ(m_reader->GetWireStyle(code)->GetWidth(), widths[code]);
        // A bus line is twice as wide as a wire of the same code: code 0 gives U against U / 2,
        // code 3 gives 8 U against 4 U.
        EXPECT_EQ(m_reader->GetBusLineStyle(code)->GetWidth(), U << code);
    }
    // An unknown pattern code gives null, whereas a width code outside 0 to 3 throws.
    EXPECT_EQ(m_reader->FindLineStyleByCodes(0, 3), nullptr);
    EXPECT_THROW(m_reader->FindLineStyleByCodes(4, 0), std::invalid_argument);
    EXPECT_THROW(m_reader->FindLineStyleByCodes(-1, 0), std::invalid_argument);
    // Preparing again finds the same styles.
    CPadStyle* cross = m_reader->m_CrossStyle;
    m_reader->PrepareStyles();
    // Pointers held from the first call must stay valid, so the style may not be made again.
    EXPECT_EQ(m_reader->m_CrossStyle, cross);
    EXPECT_EQ(m_reader->GetPinLogicOffset(), 6);
    EXPECT_EQ(m_reader->GetPinNumberOffset(), 15);
}

TEST_F(Styles, PinOffsetsComeFromTheRegistry) {
    CAppRegistry registry("Protel");
    registry.SetValue("PinLogicOffset", 8);
    registry.SetValue("PinNumberOffset", 20);
    m_reader->ReadPinOffsets();
    EXPECT_EQ(m_reader->GetPinLogicOffset(), 8);
    EXPECT_EQ(m_reader->GetPinNumberOffset(), 20);
    // The key outlives the test, and left behind it would change the defaults of 6 and 15 that
    // other tests expect. The checks above use EXPECT, which doesn't return early, so this line is
    // reached even when they fail.
    registry.DeleteKey();
}

// Index 1 is registered and gives no warning. Index 9 is asked for twice but warns once, and the
// very large index adds the second warning, which makes two in all.
TEST_F(Styles, MissingFontIndexWarnsOnceThenUsesTheRememberedStyle) {
    CTextStyle* own = Items().AddTextStyle("Font1", 12 * U, U, false, nullptr);
    m_reader->SetFontStyle(1, own);
    EXPECT_EQ(m_reader->GetTextStyle(1), own);
    EXPECT_TRUE(Warnings(21667).empty());
    CTextStyle* first = Items().FirstTextStyle();
    EXPECT_EQ(m_reader->GetTextStyle(9), first);
    EXPECT_EQ(m_reader->GetTextStyle(9), first);
    // An index this large has to be treated as missing like any other, without a table growing to
    // reach it.
    EXPECT_EQ(m_reader->GetTextStyle(1000000000), first);
    const auto warned = Warnings(21667);
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_EQ(warned[0].text, "Missing Font Index 9 using Text Style dummy");
    EXPECT_THROW(m_reader->GetTextStyle(-1), std::invalid_argument);
}

TEST(FontIndex, ANegativeIndexIsAnErrorWithFileAndLine) {
    ScratchFolder folder;
    const std::string path = folder / "sheet.sch";
    ScratchFolder::WriteFile(path, "first\nsecond\n");
    CScmDesign design;
    SheetReader reader;
    int lines = 0;
    reader.m_OnLine = [&lines](SheetReader& r) {
        if (++lines == 2) r.GetTextStyle(-3);
    };
    void* handle = nullptr;
    reader.OpenDesign(CString(path), &design, 0x8000, handle, nullptr);
    ASSERT_FALSE(reader.GetMessages().empty());
    const ImportMessage& error = reader.GetMessages().back();
    EXPECT_EQ(error.kind, ImportMessage::kError);
    EXPECT_EQ(error.file, CString(path));
    EXPECT_EQ(error.line, 2);
    EXPECT_NE(reader.m_Result, MerrowbyComplete);
}

} // namespace
