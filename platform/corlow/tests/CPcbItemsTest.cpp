/*
 * Tests pad style outlines, the default layer order and the clearing of references on deletion.
 * Each test builds its own small model in code, so none depends on a board file or on another
 * test.
 */
#include "platform/corlow/CPcbItems.h"

#include <gtest/gtest.h>

namespace {

// Checks each pad shape by closedness, segment count and bounding box. A rounded or chamfered
// rectangle, for instance, has four sides and four corners, which makes 8 segments.
TEST(CPcbItems, PadStyleOutlinesSpanTheSizes) {
    struct Case {
        int kind, first, second, corner;
        int segments;
    };
    // The second dimension runs along x, the size along y.
    for (const Case& c : {Case{CPadStyle::kRound, 100, 100, 0, 2}, Case{CPadStyle::kSquare, 100, 100, 0, 4},
                          Case{CPadStyle::kRectangle, 100, 200, 0, 4},
                          Case{CPadStyle::kRoundedRectangle, 100, 200, 25, 8},
                          Case{CPadStyle::kChamfered, 100, 200, 25, 8}, Case{CPadStyle::kFinger, 100, 200, 0, 4},
                          Case{CPadStyle::kOctagon, 100, 100, 0, 8}}) {
        const CPadStyle style(CString(), CPadShapeValues{c.kind, c.first, c.second, c.corner, 0}, 0, false);
        const CShape outline = style.Outline();
        EXPECT_TRUE(outline.IsClosed()) << c.kind;
        EXPECT_EQ(outline.CountSegments(), c.segments) << c.kind;
        // The box is centred on the origin with x from the second dimension: 100 by 200 gives
        // (-100, -50, 100, 50).
        EXPECT_EQ(outline.Box(), CBox(-c.second / 2, -c.first / 2, c.second / 2, c.first / 2)) << c.kind;
    }
}

TEST(CPcbItems, DefaultLayerOrderPutsCopperBetweenTheSides) {
    CPcbItems items;
    CLayerClass* copper = items.AddLayerClass("Electrical", 2);
    CLayerClass* silk = items.AddLayerClass("Silk", 4);
    // Added out of order on purpose, so that keeping the order of adding would fail. The last
    // argument is 0 for the top layers, 1 for the bottom ones and 2 for the inner one.
    CLayer* bottom = items.AddLayer("Bottom", copper, 2, 1);
    CLayer* bottomSilk = items.AddLayer("Bottom Silk", silk, 4, 1);
    CLayer* inner = items.AddLayer("Inner", copper, 2, 2);
    CLayer* top = items.AddLayer("Top", copper, 2, 0);
    CLayer* topSilk = items.AddLayer("Top Silk", silk, 4, 0);
    items.SetDefaultLayerOrder();
    EXPECT_EQ(items.OrderedLayers(), (std::vector<CLayer*>{topSilk, top, inner, bottom, bottomSilk}));
    // The top and bottom copper are found by side number, whatever order they were added in.
    EXPECT_EQ(items.FindElectricalLayer(0), top);
    EXPECT_EQ(items.FindElectricalLayer(1), bottom);
}

TEST(CPcbItems, DeletingACopperOrNetLeavesNoDanglingReferences) {
    CPcbItems items;
    CNet* net = items.AddNet("A", true);
    items.Coppers().push_back(std::make_unique<CCopper>());
    // The list owns the copper; this pointer is dead once DeleteCopper has run and is not used
    // after that.
    CCopper* copper = items.Coppers().back().get();
    CPcbItems::SetCopperNet(copper, net);
    EXPECT_EQ(NetCoppers(*net), std::vector<CCopper*>{copper});
    items.DeleteCopper(copper);
    // The net outlives its copper and must have dropped its pointer to it.
    EXPECT_TRUE(NetCoppers(*net).empty());
    EXPECT_TRUE(items.Coppers().empty());

    CVia* via = items.AddNode<CVia>();
    items.AddNodeToNet(net, via);
    // The via was given no position, so it is looked up at the default point.
    EXPECT_EQ(CPcbItems::FindNode(net, CPoint(), nullptr), via);
    items.DeleteNet(net);
    // Deleting a net frees the net but not its nodes: the via must still exist, with its net
    // pointer cleared.
    EXPECT_EQ(via->GetNet(), nullptr);
    EXPECT_TRUE(items.Nets().empty());
}

} // namespace
