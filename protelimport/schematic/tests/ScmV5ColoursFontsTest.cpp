// The record schematic reader: the colours of kinds of object in the
// design's colour set, and the type fonts of the sheet's font table.
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include "platform/corlow/CColourSet.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/ItemClasses.h"

namespace {

using ScmV5Colours = ScmV5Read;
using ScmV5Fonts = ScmV5Read;

TEST_F(ScmV5Colours, EachKindOfObjectColoursItsKindInTheDesign) {
    ASSERT_EQ(Read({"|RECORD=31|FONTNAME1=Arial|SIZE1=10|AREACOLOR=16317695|SYSTEMFONT=1",
                    Comp("R", 0, 0, "|CURRENTPARTID=1"), Pin(1, "1", 0, 0, 10, 24, "|COLOR=128"), Designator(1, "R1"),
                    // Bits above the 24 of the colour are dropped; the last
                    // wire read gives the colour of wires.
                    Wire(100, 0, 150, 0) + "|COLOR=255", Wire(100, 50, 150, 50) + "|COLOR=50331776",
                    "|RECORD=26|LOCATIONCOUNT=2|X1=0|Y1=100|X2=50|Y2=100|COLOR=16711680",
                    "|RECORD=29|LOCATION.X=100|LOCATION.Y=0|COLOR=33023",
                    "|RECORD=25|LOCATION.X=10|LOCATION.Y=100|TEXT=D[0..3]|COLOR=255",
                    "|RECORD=18|NAME=P|STYLE=0|WIDTH=30|LOCATION.X=300|LOCATION.Y=0|TEXTCOLOR=65280",
                    "|RECORD=15|LOCATION.X=400|LOCATION.Y=400|XSIZE=50|YSIZE=50|COLOR=1|AREACOLOR=2",
                    "|RECORD=16|NAME=IN|SIDE=0|DISTANCEFROMTOP=1|TEXTCOLOR=4194304",
                    "|RECORD=32|TEXT=Sub|LOCATION.X=400|LOCATION.Y=410|COLOR=12345"}),
              MerrowbyComplete);
    const CColourSet& colours = *m_design->GetDesignColours();
    EXPECT_EQ(colours.GetVisibility(0), 16317695u);
    EXPECT_EQ(colours.GetVisibility(1), 0xffu); // the selection, set at the end of a sheet
    EXPECT_EQ(colours.GetVisibility(ItemClass<CPad>(), 0), 128u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CTrack>(), 0), 128u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CBus>(), 0), 16711680u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CJunction>(), 0), 33023u);
    struct Case {
        int kind;
        DWORD colour;
    };
    const Case kinds[] = {
        {6, 128},  // pin numbers
        {7, 128},  // pin names
        {DesignAttributeId::kNetName, 65280},   // the port came after the net label
        {DesignAttributeId::kPortName, 4194304}, // the sheet entry's text
        {49, 12345},                             // the sheet name
    };
    for (const Case& c : kinds) EXPECT_EQ(colours.GetVisibility(KindName(c.kind)), c.colour) << c.kind;
    // A bus range stays a text of its own colour.
    const CScmText* range = nullptr;
    for (const auto& t : Items().Texts())
        if (t->text == "D[0..3]") range = t.get();
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->coloured);
    EXPECT_EQ(range->colour, 255u);
    // The shapes keep their own colours.
    CSymbol* block = m_design->FindDocSymbol("Sub");
    ASSERT_NE(block, nullptr);
    ASSERT_FALSE(Shapes(block).empty());
    EXPECT_EQ(Shapes(block)[0]->colour, 1u);
    EXPECT_EQ(Shapes(block)[0]->fillColour, 2u);
}

TEST_F(ScmV5Colours, ASheetInsideASymbolColoursBlockPortsAndLeavesTheSelection) {
    m_prepare = [this](ScmV5Reader& reader) {
        reader.SetSubSheetOfSymbol();
        // The design's own name of net names is the one coloured.
        m_design->AddAttributeName("Signal", 0, DesignAttributeId::kNetName);
    };
    ASSERT_EQ(Read({"|RECORD=18|NAME=A|STYLE=0|WIDTH=30|LOCATION.X=0|LOCATION.Y=0|TEXTCOLOR=7",
                    "|RECORD=25|LOCATION.X=50|LOCATION.Y=0|TEXT=N|COLOR=9"}),
              MerrowbyComplete);
    const CColourSet& colours = *m_design->GetDesignColours();
    EXPECT_EQ(colours.GetVisibility(KindName(DesignAttributeId::kPortName)), 7u);
    EXPECT_EQ(colours.GetVisibility(CString("signal")), 9u);
    EXPECT_TRUE(colours.GetColourTypeWords().empty());
}

TEST_F(ScmV5Fonts, FontNamesFindInstalledFacesInTheirStyle) {
    struct Case {
        const char* keys;
        const char* font; // null: the style has no type font
        const char* file;
    };
    // The tests' fonts (platform/testing/TestTypeFonts.h).
    const Case cases[] = {
        {"|FONTNAME1=Arial", "Arial", "/fonts/arial.ttf"},
        {"|FONTNAME1=arial|BOLD1=T", "Arial Bold", "/fonts/arialbd.ttf"},
        {"|FONTNAME1=Times New Roman|BOLD1=T|ITALIC1=T", "Times New Roman Bold Italic", "/fonts/timesbi.ttf"},
        {"|FONTNAME1=DejaVu Sans|ITALIC1=T", "DejaVu Sans Oblique", "/fonts/DejaVuSans-Oblique.ttf"},
        // No bold face: the plain one.
        {"|FONTNAME1=Courier New|BOLD1=T", "Courier New", "/fonts/cour.ttf"},
        {"|FONTNAME1=Arial Black", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(Read({std::string("|RECORD=31|SIZE1=10") + c.keys}), MerrowbyComplete);
        const CTextStyle* style = Items().FindTextStyle("Font1");
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->GetHeight(), 10 * kScmUnit);
        const CTypeFont* font = style->GetTypeFont();
        if (!c.font) {
            EXPECT_EQ(font, nullptr);
            EXPECT_EQ(MessagesOf(21620).size(), 1u);
            continue;
        }
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetName(), c.font);
        EXPECT_EQ(font->GetFile(), c.file);
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(ScmV5Fonts, AMissingFontIsReportedOncePerName) {
    ASSERT_EQ(Read({"|RECORD=31|SIZE1=10|FONTNAME1=Wingdings|SIZE2=12|FONTNAME2=WINGDINGS|BOLD2=T|SIZE3=8",
                    "|FONTNAME3=Symbolic|SIZE4=9|FONTNAME4=Arial", Wire(0, 0, 10, 0)}),
              MerrowbyComplete);
    const auto warnings = MessagesOf(21620);
    ASSERT_EQ(warnings.size(), 2u);
    // The sheet record's keys run over two lines; it begins on line 2.
    EXPECT_EQ(warnings[0]->line, 2);
    EXPECT_EQ(warnings[0]->text, "Font Wingdings cannot be found. Using default stroke font.");
    EXPECT_EQ(warnings[1]->text, "Font Symbolic cannot be found. Using default stroke font.");
    for (const char* name : {"Font1", "Font2", "Font3"}) {
        const CTextStyle* style = Items().FindTextStyle(name);
        ASSERT_NE(style, nullptr) << name;
        EXPECT_EQ(style->GetTypeFont(), nullptr) << name;
    }
    ASSERT_NE(Items().FindTextStyle("Font4"), nullptr);
    EXPECT_NE(Items().FindTextStyle("Font4")->GetTypeFont(), nullptr);
}

} // namespace
