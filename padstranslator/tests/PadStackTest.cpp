// Pad shapes, slots and pad stacks.

#include "padstranslator/tests/ExportFixture.h"

namespace {

// Checks the text the exporter writes for pad shapes, drills, slots and whole pad stacks. The
// shape tests feed one set of dimensions through every shape code, once as a pad style and once as
// an exception, and compare the raw output. The stack tests number the layers of a small board
// first, then write a stack and compare its lines and the count in its head. The last test covers
// the comparison of exceptions, which decides whether inner layers can share one line.
CPadShapeValues Values(int shape) {
    CPadShapeValues v;
    v.shape = shape;
    v.size = Mil(60);
    v.second = Mil(30);
    v.third = Mil(10);
    v.fourth = Mil(5);
    return v;
}

// Both columns of the shape table: a pad style (dimensions the shape lacks
// are 0) and an exception (its own dimensions), at a pad angle of 0.
TEST(PadShapes, EveryCodeWritesItsKeywordAndValues) {
    // Code 6 shows the general form: size 60.00, keyword CRF, angle 90, then second and third
    // dimension. The columns differ from code 20 on: a style of code 20 keeps angle 0 and writes
    // its second dimension, while the exception gets 90 and leaves that dimension out. Code 24 has
    // no keyword of its own and comes out as RF, with 0.00 for the style and 30.00 for the
    // exception.
    const struct {
        int shape;
        const char* style;
        const char* exception;
    } cases[] = {
        {0, "60.00 R", "60.00 R"},
        {1, "60.00 S", "60.00 S"},
        {2, "60.00 RF 90 30.00 0.00", "60.00 RF 90 30.00 0.00"},
        {3, "60.00 OF 90 30.00 0.00", "60.00 OF 90 30.00 0.00"},
        {4, "60.00 BF 90 30.00 0.00", "60.00 BF 90 30.00 0.00"},
        {5, "60.00 RF 90 30.00 0.00", "60.00 RF 90 30.00 0.00"},
        {6, "60.00 CRF 90 30.00 10.00", "60.00 CRF 90 30.00 10.00"},
        {7, "60.00 RRF 90 30.00 10.00", "60.00 RRF 90 30.00 10.00"},
        {8, "60.00 DI 90 30.00 0.00", "60.00 DI 90 30.00 0.00"},
        {9, "60.00 OC", "60.00 OC"},
        {10, "60.00 TRI 90 30.00 0.00", "60.00 TRI 90 30.00 0.00"},
        {11, "60.00 A 10.00 0.00", "60.00 A 10.00 0.00"},
        {12, "60.00 TGT 10.00 0.00", "60.00 TGT 10.00 0.00"},
        {13, "60.00 OFF 90 30.00 0.00", "60.00 OFF 90 30.00 0.00"},
        {14, "60.00 OBF 90 30.00 0.00", "60.00 OBF 90 30.00 0.00"},
        {15, "60.00 ORF 90 30.00 0.00", "60.00 ORF 90 30.00 0.00"},
        {16, "60.00 ORRF 90 30.00 10.00", "60.00 ORRF 90 30.00 10.00"},
        {17, "60.00 OCRF 90 30.00 10.00", "60.00 OCRF 90 30.00 10.00"},
        {18, "60.00 CC 90 10.00", "60.00 CC 90 10.00"},
        {19, "60.00 OCC 90 10.00 5.00", "60.00 OCC 90 10.00 5.00"},
        {20, "60.00 TEE 0 30.00 10.00 5.00", "60.00 TEE 90 10.00 5.00"},
        {21, "60.00 UH 0 30.00 10.00 5.00", "60.00 UH 90 10.00 5.00"},
        {22, "60.00 WDG 0 30.00 10.00", "60.00 WDG 90 10.00"},
        {23, "60.00 EQU 0", "60.00 EQU 90"},
        {24, "60.00 RF 90 0.00 0.00", "60.00 RF 90 30.00 0.00"},
    };
    for (const auto& c : cases) {
        // Style and exception get the same values, so a difference between the two columns comes
        // from the writer alone.
        CPadStyle style("S", Values(c.shape), 0, false);
        const CPadStyleException& exception = *style.AddException(nullptr, Values(c.shape));
        {
            ExportOutput out;
            out.Export().WritePadShape(style, false, CAngle());
            EXPECT_EQ(out.Raw(), c.style) << "style code " << c.shape;
        }
        {
            ExportOutput out;
            out.Export().WritePadExceptionShape(exception, false, CAngle());
            EXPECT_EQ(out.Raw(), c.exception) << "exception code " << c.shape;
        }
    }
}

TEST(PadShapes, TheQuarterTurnIsAddedToThePadAngleAndNormalised) {
    CPadStyle style("S", Values(3), 0, false);
    ExportOutput out;
    // Angles are in hundred-thousandths of a degree: 27000000 is 270 degrees, and the added
    // quarter turn makes 360, which is written as 0.
    out.Export().WritePadShape(style, false, CAngle(27000000));
    out.Writer().EndLine();
    // Code 20 as a style gets no quarter turn, so 45.5 degrees stays as it is and is written as
    // 45, without its fraction.
    out.Export().WritePadShape(CPadStyle("T", Values(20), 0, false), false, CAngle(4550000));
    EXPECT_EQ(out.Text(), "60.00 OF 0 30.00 0.00\n60.00 TEE 45 30.00 10.00 5.00");
}

TEST(PadShapes, DrillFieldsAndSlotKeywords) {
    // Slots have a smaller set of keywords than pads: codes 11 and 23, which are A and EQU as pad
    // shapes, both fall back to RF here.
    const struct {
        int slotShape;
        const char* keyword;
    } cases[] = {{0, "R"}, {1, "S"}, {2, "RF"}, {3, "OF"}, {4, "BF"}, {5, "RF"}, {6, "CRF"}, {7, "RRF"},
                 {8, "DI"}, {9, "OC"}, {10, "TRI"}, {11, "RF"}, {23, "RF"}};
    for (const auto& c : cases) {
        CPadStyle style("S", Values(0), Mil(35), true);
        // Odd shape codes set the last slot member, and for these the angle field is 90 instead of
        // 0. The first 20 mils go before the keyword and the 50 mils after it.
        style.SetSlot(CPadSlot{Mil(20), c.slotShape, Mil(50), c.slotShape % 2 == 1});
        ExportOutput out;
        out.Export().WritePadShape(style, true, CAngle());
        EXPECT_EQ(out.Raw(), std::string("60.00 R 35.00 P ") + (c.slotShape % 2 == 1 ? "90" : "0") + " 20.00 0.00 " +
                                 c.keyword + " 50.00")
            << "slot shape " << c.slotShape;
    }
    // Without a slot the line ends after the drill fields. The last constructor argument chooses
    // the letter: true gives P, as above, and false gives N.
    CPadStyle unslotted("S", Values(1), Mil(35), false);
    ExportOutput out;
    out.Export().WritePadShape(unslotted, true, CAngle());
    EXPECT_EQ(out.Raw(), "60.00 S 35.00 N");
}

// A four-layer board: 1 top, 2 and 3 inner, 4 bottom, 5 a drawing layer.
class FourLayers {
public:
    FourLayers() {
        // The first four layers share one layer type and the fifth has another, which makes it the
        // drawing layer.
        for (int i = 0; i < 5; ++i) m_layers.push_back(std::make_unique<CLayer>(CString::Formatted("L%d", i + 1), i < 4 ? 2 : 7));
    }
    // Numbers start at 1, so 0 must not be passed in: it would index before the first layer. The
    // cases below use 0 for an exception without a layer and turn it into a null pointer before
    // they get here.
    const CLayer* operator[](int number) const { return m_layers[number - 1].get(); }
    // This has to run before WritePadStack, because the exporter places exceptions by these
    // numbers. With 4 electrical layers, layer 4 is the bottom one, so its exception goes to the
    // line headed 0.
    void Number(CExportPads& exporter) const {
        for (int i = 1; i <= 5; ++i) exporter.SetLayerNumber((*this)[i], i);
        exporter.SetElectricalLayerCount(4);
    }

private:
    std::vector<std::unique_ptr<CLayer>> m_layers;
};

int CountLinesAfterHeader(const std::string& text) {
    int lines = 0;
    for (char ch : text) lines += ch == '\n';
    // One of the line ends belongs to the PAD line itself. The text must end with a line end, or
    // the last line is not counted.
    return lines - 1;
}

TEST(PadStacks, ExtraLayerLinesMatchTheHeaderCount) {
    FourLayers layers;
    // The lines -2, -1 and 0 stand for top, inner and bottom layers and are there in every case,
    // so the count starts at 3. In the first case layer 2 supplies the -1 line, and layer 3 cannot
    // be shown to be equal, so it adds a line of its own and the count becomes 4. Two square
    // exceptions do compare equal and share the -1 line. A drawing layer is written under its own
    // number, here 5. With a hole of 0 the inner and bottom lines are 0.00 R whatever their
    // exceptions say.
    const struct {
        const char* name;
        int hole;
        std::vector<std::pair<int, int>> exceptions; // layer number, shape
        std::string expected;
    } cases[] = {
        {"two inner exceptions that cannot be compared", Mil(35), {{2, 6}, {3, 6}},
         "PAD 1 4\n-2 60.00 R 35.00 N\n-1 60.00 CRF 90 30.00 10.00\n0 60.00 R\n3 60.00 CRF 90 30.00 10.00\n"},
        {"two inner exceptions of the same shape", Mil(35), {{2, 1}, {3, 1}},
         "PAD 1 3\n-2 60.00 R 35.00 N\n-1 60.00 S\n0 60.00 R\n"},
        {"top, bottom and a drawing layer", Mil(35), {{1, 1}, {4, 9}, {5, 2}},
         "PAD 1 4\n-2 60.00 S 35.00 N\n-1 60.00 R\n0 60.00 OC\n5 60.00 RF 90 30.00 0.00\n"},
        {"a surface pad ignores inner and bottom exceptions", 0, {{2, 1}, {4, 1}},
         "PAD 1 3\n-2 60.00 R 0.00 N\n-1 0.00 R\n0 0.00 R\n"},
        {"exceptions on layers without a number are ignored", Mil(35), {{0, 1}},
         "PAD 1 3\n-2 60.00 R 35.00 N\n-1 60.00 R\n0 60.00 R\n"},
    };
    for (const auto& c : cases) {
        CPadStyle style("Pad Style", Values(0), c.hole, false);
        // Layer number 0 becomes an exception with no layer, which the stack must leave out.
        for (const auto& [layer, shape] : c.exceptions) style.AddException(layer ? layers[layer] : nullptr, Values(shape));
        ExportOutput out(ExportPcbDesign);
        layers.Number(out.Export());
        out.Export().WritePadStack(style, false, "1", CAngle());
        const std::string text = out.Text();
        EXPECT_EQ(text, c.expected) << c.name;
        // The count is the character after the six characters of "PAD 1 ", so this check works
        // only for a pad number of one character and a count of one digit.
        EXPECT_EQ(CountLinesAfterHeader(text), text[6] - '0') << c.name;
    }
}

TEST(PadStacks, AViaIsHeadedByItsStyleNameWithoutBlanksAndItsDrill) {
    CPadStyle style("Via 24", Values(0), Mil(12), true);
    ExportOutput out;
    // With the via flag set, the drill moves to the head, so the -2 line has no drill fields,
    // although the style has a drill of 12 mils.
    out.Export().WritePadStack(style, true, "", CAngle());
    EXPECT_EQ(out.Text(), "Via24 12.00 3\n-2 60.00 R\n-1 60.00 R\n0 60.00 R\n");
}

TEST(PadStacks, ExceptionShapesCompareByCodeSizeAndForSomeCodesTheSecondDimension) {
    CPadStyle style("S", Values(0), 0, false);
    // Third and fourth dimension keep their defaults, so only the three arguments can make two
    // exceptions differ.
    auto exception = [&](int shape, int size, int second) {
        CPadShapeValues v;
        v.shape = shape;
        v.size = size;
        v.second = second;
        return style.AddException(nullptr, v);
    };
    // A round pad has no second dimension, so 1 against 2 makes no difference.
    EXPECT_TRUE(CExportPads::SameExceptionShape(*exception(0, 5, 1), *exception(0, 5, 2)));
    EXPECT_FALSE(CExportPads::SameExceptionShape(*exception(0, 5, 1), *exception(0, 6, 1)));
    EXPECT_FALSE(CExportPads::SameExceptionShape(*exception(2, 5, 1), *exception(2, 5, 2)));
    // Code 5 is written as RF like code 2, yet its second dimension is not compared, so 1 and 2
    // count as the same shape.
    EXPECT_TRUE(CExportPads::SameExceptionShape(*exception(5, 5, 1), *exception(5, 5, 2)));
    // Two exceptions of code 6 are unequal even with identical values. That is why the first stack
    // case above gives layer 3 a line of its own.
    EXPECT_FALSE(CExportPads::SameExceptionShape(*exception(6, 5, 1), *exception(6, 5, 1)));
}

} // namespace
