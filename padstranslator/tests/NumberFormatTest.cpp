// Units words, the number format, padded keywords, shape words and the
// generated names.

#include "padstranslator/tests/ExportFixture.h"

#include "platform/corlow/CDesign.h"

namespace {

TEST(NumberFormat, TheUnitsChoiceSetsWordAndDecimals) {
    CPcbDesign metric;
    metric.SetUnits("mm", 3);
    CPcbDesign inches;
    inches.SetUnits("in", 4);
    // Without a design the choice sets the word and the decimals, and an unknown choice falls back
    // to MILS with no decimals. A design's own units and precision take over from the choice: 2540
    // units are 0.0254 mm, written 0.025 with three decimals, and 0.001 inch, written 0.0010 with
    // four. Pads Basic stays NATIVE even then.
    const struct {
        const char* choice;
        const CDesign* design;
        const char* word;
        const char* length; // of 2540 database units
    } cases[] = {
        {"Pads Basic", nullptr, "NATIVE", "2540"},
        {"pads basic", &metric, "NATIVE", "2540"},
        {"Thou (Mils)", nullptr, "MILS", "1.00"},
        {"THOU (MILS)", nullptr, "MILS", "1.00"},
        {"Inch", nullptr, "INCHES", "1.00000"},
        {"Metric (mm)", nullptr, "METRIC", "1.00000"},
        {"Furlongs", nullptr, "MILS", "1"},
        {"Thou (Mils)", &metric, "METRIC", "0.025"},
        {"Inch", &inches, "INCHES", "0.0010"},
    };
    for (const auto& c : cases) {
        ExportOutput out;
        // The fixture has already chosen mils, so this call also shows that a later choice
        // replaces an earlier one.
        out.Export().SelectNumberFormat(c.choice, c.design);
        EXPECT_EQ(out.Export().GetUnitsWord().str(), c.word) << c.choice;
        EXPECT_EQ(out.Export().FormatLength(2540).str(), c.length) << c.choice;
    }
}

TEST(NumberFormat, TenMilsInMilsAndInNativeUnits) {
    ExportOutput out;
    out.Export().SelectNumberFormat("Thou (Mils)", nullptr);
    EXPECT_EQ(out.Export().FormatLength(Mil(10)).str(), "10.00");
    EXPECT_EQ(out.Export().FormatLength(-Mil(10)).str(), "-10.00");
    // Less than half a hundredth of a mil below zero is zero, without a sign.
    EXPECT_EQ(out.Export().FormatLength(-10).str(), "0.00");
    out.Export().SelectNumberFormat("Pads Basic", nullptr);
    EXPECT_EQ(out.Export().FormatLength(Mil(10)).str(), "25400");
    // Native lengths are whole database units with nothing to round away, so even -1 keeps its
    // sign.
    EXPECT_EQ(out.Export().FormatLength(-1).str(), "-1");
}

TEST(NumberFormat, PaddedKeywordsAreFourteenCharactersLong) {
    EXPECT_EQ(CExportPads::PadKeyword("UNITS").str(), "UNITS         ");
    EXPECT_EQ(CExportPads::PadKeyword("USERGRID").str(), "USERGRID      ");
    EXPECT_EQ(CExportPads::PadKeyword("MAXIMUMLAYERS").str(), "MAXIMUMLAYERS ");
    // Sixteen characters exceed the field and come back whole, with no blank added, so whoever
    // writes a value after such a keyword must not count on the padding to separate them.
    EXPECT_EQ(CExportPads::PadKeyword("ABCDEFGHIJKLMNOP").str(), "ABCDEFGHIJKLMNOP");
}

TEST(NumberFormat, PadShapeWords) {
    // The codes on either side of the known range, -1 and 24, answer an empty word and must not
    // read outside the table.
    const std::pair<int, const char*> cases[] = {
        {0, "ROUND"},         {5, "CROSS"},           {14, "OFFSET_BULLET"}, {15, "OFFSET_RECT"},
        {16, "OFFSET_ROUNDRECT"}, {17, "OFFSET_CHAMRECT"}, {20, "T"},     {23, "EQUI_TRIANGLE"},
        {24, ""},             {-1, ""},
    };
    for (const auto& [code, word] : cases) EXPECT_EQ(CExportPads::PadShapeWord(code), word) << code;
}

TEST(NumberFormat, GeneratedNamesCountOnAcrossTheExport) {
    ExportOutput out;
    EXPECT_EQ(out.Export().NextLineItemName().str(), "QOR0");
    EXPECT_EQ(out.Export().NextLineItemName().str(), "QOR1");
    // The counter holds the next number to be given out, not the last one used: after QOR0 and
    // QOR1 it is 2.
    EXPECT_EQ(out.Export().GetLineItemCounter(), 2);
}

} // namespace
