/*
 * Checks what the Board records of a file turn into: which layers exist, their order and bias, the
 * nets of plane layers, and the messages for broken input. Each test gives Read a list of record
 * lines and then looks at the layers, items and messages that came out. The copper stack is
 * described by the NEXT and PREV fields, which link layer numbers into a chain, so most inputs
 * here are variations of such a chain. A few Track records are added where a layer's fate shows
 * best in what is drawn on it.
 */
#include "protelimport/pcbascii/tests/PcbReadFixture.h"

#include <string>
#include <vector>

namespace {

using BoardPass = PcbRead;

// The start of the first line decides, in exact case: "Boardxyz" passes because the text after
// "Board" does not matter, while a lower-case key or an empty first line gives nothing.
TEST_F(BoardPass, AcceptsOnlyFilesBeginningWithTheBoardRecord) {
    EXPECT_EQ(Read({"|RECORD=Boardxyz"}), MerrowbyComplete);
    EXPECT_EQ(Read({"|record=Board"}), MerrowbyNone);
    EXPECT_EQ(Read({"", "|RECORD=Board"}), MerrowbyNone);
}

TEST_F(BoardPass, TwoLayerOrderAndBias) {
    ASSERT_EQ(Read({TwoLayerBoard()}), MerrowbyComplete);
    EXPECT_EQ(m_reader->GetFormat(), "Protel_Advanced_PCB");
    EXPECT_EQ(m_reader->GetVersion(), "5.00");
    struct Expected {
        const char* name;
        int order;
        int bias;
    };
    // Orders run without gaps from 4 to 11, top to bottom. Bias counts the copper layers from 1 at
    // the top and is 0 for the others.
    const Expected expected[] = {
        {"Top Silkscreen", 4, 0}, {"TopPaste", 5, 0},    {"TopSolder", 6, 0},
        {"TopLayer", 7, 1},       {"BottomLayer", 8, 2}, {"Bottom Silkscreen", 9, 0},
        {"BottomPaste", 10, 0},   {"BottomSolder", 11, 0},
    };
    for (const Expected& e : expected) {
        CLayer* layer = Layer(e.name);
        // A failed ASSERT leaves the test, so the lines after the loop can use these layers
        // without a null check.
        ASSERT_TRUE(layer) << e.name;
        EXPECT_EQ(layer->order, e.order) << e.name;
        EXPECT_EQ(layer->bias, e.bias) << e.name;
    }
    EXPECT_EQ(Layer("TopLayer")->GetEffectiveType(), 2);
    EXPECT_EQ(Layer("BottomLayer")->side, 1);
    EXPECT_EQ(Layer("TopPaste")->layerClass->name, "Paste");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(BoardPass, UnusedInnerAndMechanicalLayers) {
    // The chain goes from layer 1 straight to 32, so MidLayer1 with both links 0 lies outside it
    // and is not made. Mechanical layers are outside the chain as well and depend on MECHENABLED.
    ASSERT_EQ(Read({"|RECORD=Board|LAYER1NAME=Top|LAYER1NEXT=32|LAYER32NAME=Bot|LAYER32PREV=1"
                    "|LAYER2NAME=MidLayer1|LAYER2PREV=0|LAYER2NEXT=0"
                    "|LAYER57NAME=Mech1|LAYER57MECHENABLED=TRUE|LAYER58NAME=Mech2|LAYER58MECHENABLED=FALSE",
                    "|RECORD=Track|LAYER=MID1|X1=0|Y1=0|X2=10mil|Y2=0",
                    "|RECORD=Track|LAYER=MECHANICAL1|X1=0|Y1=0|X2=10mil|Y2=0"}),
              MerrowbyComplete);
    EXPECT_FALSE(Layer("MidLayer1"));
    EXPECT_TRUE(Layer("Mech1"));
    EXPECT_FALSE(Layer("Mech2"));
    // The track on the unused inner layer has no layer: it becomes an
    // outline piece; the mechanical one a drawing on its layer.
    ASSERT_EQ(Items().DocShapes().size(), 1u);
    EXPECT_EQ(Items().DocShapes()[0]->layer, Layer("Mech1"));
    EXPECT_EQ(Items().Boards().size(), 1u);
}

TEST_F(BoardPass, PlaneNetNames) {
    // Layers 39, 40 and 41 take the names of planes 1, 2 and 3. The two names in brackets stand
    // for no single net, so they must reach neither the layer nor the list of net names.
    ASSERT_EQ(Read({"|RECORD=Board|PLANE1NETNAME=GND|PLANE2NETNAME=(Multiple Nets)|PLANE3NETNAME=(No Net)"
                    "|LAYER1NAME=Top|LAYER1NEXT=39|LAYER39NAME=P1|LAYER39PREV=1|LAYER39NEXT=40"
                    "|LAYER40NAME=P2|LAYER40PREV=39|LAYER40NEXT=41|LAYER41NAME=P3|LAYER41PREV=40|LAYER41NEXT=32"
                    "|LAYER32NAME=Bot|LAYER32PREV=41"}),
              MerrowbyComplete);
    EXPECT_EQ(Layer("P1")->netName, "GND");
    EXPECT_EQ(Layer("P2")->netName, "");
    EXPECT_EQ(Layer("P3")->netName, "");
    EXPECT_EQ(Items().netNames, std::vector<CString>{CString("GND")});
    // P2 is third in the chain 1, 39, 40, 41, 32; counted from 4, that gives 6.
    EXPECT_EQ(Layer("P2")->order, 6);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(BoardPass, MissingCopperLayersAreMadeAndLayersFromTheMissingLayerTable) {
    // The Board record names no layers at all, so the top and bottom layers checked below were
    // made without any data from the file.
    ASSERT_EQ(Read({"|RECORD=Board|KIND=Protel|VERSION=3", "|RECORD=Track|LAYER=MID3|X1=0|Y1=0|X2=1mil|Y2=0",
                    "|RECORD=Track|LAYER=MIDX|X1=0|Y1=0|X2=1mil|Y2=0",
                    "|RECORD=Track|LAYER=TOPOVERLAY|X1=0|Y1=0|X2=1mil|Y2=0"}),
              MerrowbyComplete);
    ASSERT_TRUE(Layer("TopLayer"));
    ASSERT_TRUE(Layer("BottomLayer"));
    ASSERT_TRUE(Layer("Inner3"));
    EXPECT_EQ(Layer("Inner3")->GetEffectiveType(), 2);
    ASSERT_TRUE(Layer("MIDX"));
    // MIDX has no number after MID, so it keeps its own name and does not get the copper type 2.
    EXPECT_EQ(Layer("MIDX")->GetEffectiveType(), 32);
    // The default order puts the copper between the top and bottom layers.
    EXPECT_LT(Layer("TopLayer")->order, Layer("Inner3")->order);
    EXPECT_LT(Layer("Inner3")->order, Layer("BottomLayer")->order);
    EXPECT_LT(Layer("Top Silkscreen")->order, Layer("TopLayer")->order);
}

TEST_F(BoardPass, BrokenAndLoopingNextChainsWarn) {
    // The first chain points to layer 5, which has no fields; the second runs 1, 2, 3 and back to
    // 2. Either way there is one warning, and the layers before the break keep their bias.
    for (const char* chain : {"|LAYER1NAME=T|LAYER1NEXT=2|LAYER2NAME=M|LAYER2PREV=1|LAYER2NEXT=5",
                              "|LAYER1NAME=T|LAYER1NEXT=2|LAYER2NAME=M|LAYER2PREV=1|LAYER2NEXT=3"
                              "|LAYER3NAME=N|LAYER3PREV=2|LAYER3NEXT=2"}) {
        ASSERT_EQ(Read({std::string("|RECORD=Board") + chain}), MerrowbyComplete) << chain;
        ASSERT_EQ(Messages().size(), 1u) << chain;
        EXPECT_EQ(Messages()[0].id, 21603u);
        EXPECT_EQ(Layer("T")->bias, 1);
        EXPECT_EQ(Layer("M")->bias, 2);
    }
}

TEST_F(BoardPass, EmptyLineEndsThePassWithAWarningWhenBoardLinesFollow) {
    ASSERT_EQ(Read({"|RECORD=Board|LAYER1NAME=T|LAYER1NEXT=32", "", "|RECORD=Board|LAYER32NAME=B|LAYER32PREV=1"}),
              MerrowbyComplete);
    EXPECT_FALSE(Layer("B"));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages()[0].id, 21689u);
    EXPECT_EQ(Messages()[0].line, 3);
    EXPECT_EQ(Messages()[0].file, CString(m_path));
    // Other records after an empty line are read quietly.
    ASSERT_EQ(Read({TwoLayerBoard(), "", "|RECORD=Net|ID=1|NAME=A"}), MerrowbyComplete);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Net("A"));
}

TEST_F(BoardPass, IllegalLayerDataStopsWithFileAndLine) {
    // MECHENABLED accepts TRUE or FALSE in any case, so "1" is illegal. The sound Board line
    // before it does not save the read.
    ASSERT_EQ(Read({"|RECORD=Board|KIND=x", "|RECORD=Board|LAYER57NAME=M|LAYER57MECHENABLED=1"}), MerrowbyNone);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].kind, ImportMessage::kError);
    EXPECT_EQ(Messages()[0].id, 21602u);
    EXPECT_EQ(Messages()[0].line, 2);
    // The unit "um" is neither mm nor mil.
    EXPECT_EQ(Read({"|RECORD=Board|LAYER1NAME=T|LAYER1COPTHICK=1.4um"}), MerrowbyNone);
}

TEST_F(BoardPass, PrinterOptionsColourBits) {
    CLayer* layer = nullptr;
    // 16711680 is 0xFF0000 and 33554687 is 0x020000FF. The number after PC is the layer number, so
    // PC99 and OTHER match no layer of this board.
    ASSERT_EQ(Read({"|RECORD=Board|LAYER1NAME=T|LAYER1NEXT=3|LAYER3NAME=M|LAYER3PREV=1|LAYER3NEXT=32"
                    "|LAYER32NAME=B|LAYER32PREV=3",
                    "|RECORD=PrinterOptions|PC3=16711680|PC32=33554687|PC99=5|OTHER=1"}),
              MerrowbyComplete);
    layer = Layer("M");
    // Bits 25 to 31 stay, bit 24 is cleared, the low 24 bits are taken.
    EXPECT_EQ(layer->visibility, 0xFEFF0000u);
    EXPECT_EQ(Layer("B")->visibility, 0xFE0000FFu);
    // There is no PC1 field, so layer 1 keeps all its bits set.
    EXPECT_EQ(Layer("T")->visibility, 0xFFFFFFFFu);
}

} // namespace
