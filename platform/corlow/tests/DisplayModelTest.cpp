/*
 * Drives the drawing-side objects of a design in memory, without reading or writing a file. Colour
 * sets keep visibility words and hidden numbers, designs walk layers and spans through a POSITION,
 * and dimensions and call-outs recompute their points when their geometry changes. Each test
 * builds its own objects, so the tests share no state and may run in any order. Angles are
 * integers at 100000 to the degree, so 9000000 is a quarter turn.
 */
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignDisplay.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/DimensionItems.h"
#include "platform/corlow/ItemClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DisplayModelTest, ColourSetWordsByClassAndCategory) {
    CColourSet colours;
    EXPECT_EQ(colours.GetVisibility(ItemClass<CPad>(), 0), 0u);
    // A word belongs to a pair of class and category. The second call for the same pair overwrites
    // the first instead of adding bits, otherwise the result would be 0x5000000. Category 0 of the
    // same class still reads 0 afterwards, as does a pair that was never set.
    colours.SetVisibility(ItemClass<CPad>(), 0x1000000, 1);
    colours.SetVisibility(ItemClass<CPad>(), 0x4000000, 1); // replaces
    colours.SetVisibility(ItemClass<CVia>(), 0x7, 1);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CPad>(), 1), 0x4000000u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CPad>(), 0), 0u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CVia>(), 1), 0x7u);
    EXPECT_NE(ItemClass<CPad>(), ItemClass<CBondPad>());
    EXPECT_EQ(std::string(ItemClass<CTrack>()->m_lpszClassName), "CTrack");

    EXPECT_TRUE(colours.IsVisible(31));
    colours.SetVisible(31, false);
    // Hiding twice is deliberate: one SetVisible(31, true) below must be enough to show 31 again,
    // so hides are not counted.
    colours.SetVisible(31, false);
    EXPECT_FALSE(colours.IsVisible(31));
    EXPECT_TRUE(colours.IsVisible(30));
    colours.SetVisible(31, true);
    EXPECT_TRUE(colours.IsVisible(31));
}

TEST(DisplayModelTest, LayersInLayerOrderAndViaSpans) {
    CPcbDesign design;
    CPcbItems& items = design.PcbItems();
    CLayer* a = items.AddLayer("A", nullptr, 2, 0);
    CLayer* b = items.AddLayer("B", nullptr, 2, 1);
    CLayer* c = items.AddLayer("C", nullptr, 4, 5);
    // The order fields are changed after the layers were added, so the walk must sort by their
    // present values: b has 0, a has 1 and c comes last, although a was added first.
    b->order = 0;
    a->order = 1;
    std::vector<CLayer*> walked;
    POSITION pos = nullptr;
    for (CLayer* l = design.FirstLayer(pos); l; l = design.NextLayer(pos)) walked.push_back(l);
    EXPECT_EQ(walked, (std::vector<CLayer*>{b, a, c}));

    CLayerSpan* ab = items.AddLayerSpan(a, b, "AB");
    CLayerSpan* stack = items.AddCompositeSpan("Stack", {ab});
    std::vector<CLayerSpan*> plain, all;
    // The flag decides whether composite spans are visited. With false the walk passes over
    // "Stack", with true it returns both. The same value must be given to the First and Next calls
    // of one walk.
    for (CLayerSpan* s = design.FirstLayerSpan(pos, false); s; s = design.NextLayerSpan(pos, false)) plain.push_back(s);
    for (CLayerSpan* s = design.FirstLayerSpan(pos, true); s; s = design.NextLayerSpan(pos, true)) all.push_back(s);
    EXPECT_EQ(plain, std::vector<CLayerSpan*>{ab});
    EXPECT_EQ(all, (std::vector<CLayerSpan*>{ab, stack}));

    // A symbol design answers the same walks without a board: its span walk is empty from the
    // start, and its layer walk ends after its one layer.
    CSymbolDesign noBoard;
    EXPECT_EQ(noBoard.FirstLayerSpan(pos, true), nullptr);
    CLayer* own = noBoard.NewLayer("Own");
    EXPECT_EQ(noBoard.FirstLayer(pos), own);
    EXPECT_EQ(noBoard.NextLayer(pos), nullptr);
}

TEST(DisplayModelTest, DimensionsAndCallOuts) {
    CRadialDimension radial;
    radial.ChangeArc(CPoint(0, 0), 100, CAngle(0), CAngle(9000000), true);
    EXPECT_EQ(radial.GetArrowEnd(), CPoint(100, 0));
    radial.SetEndPoint(CPoint(0, 100));
    // The arrow stood straight above the old centre, at (0, 100). That direction is applied to the
    // new centre and radius, giving (50, 50 + 200). The zero angles passed here do not pull the
    // arrow back to angle 0.
    radial.ChangeArc(CPoint(50, 50), 200, CAngle(0), CAngle(0), false);
    EXPECT_EQ(radial.GetArrowEnd(), CPoint(50, 250)); // keeps its direction from the centre
    EXPECT_EQ(radial.GetStartPoint(), CPoint(50, 50));
    EXPECT_EQ(radial.GetKind(), 8);

    CAngularDimension angular;
    // Each line is given by two points. The first runs along the x axis and the second towards
    // (-100, 100), which is 135 degrees anticlockwise from it. Clockwise, the same two lines
    // enclose the rest of the turn, 360 - 135 = 225 degrees.
    angular.SetLines({0, 0}, {100, 0}, {0, 0}, {-100, 100});
    EXPECT_EQ(angular.GetMeasurementAngle().Value(), 13500000);
    angular.SetAntiClockwise(false);
    EXPECT_EQ(angular.GetMeasurementAngle().Value(), 22500000);
    EXPECT_EQ(angular.GetKind(), 16);

    CLinearDimension linear;
    linear.SetEndPoint(CPoint(7, 8));
    EXPECT_EQ(linear.to, CPoint(7, 8));
    EXPECT_EQ(linear.GetKind(), 0);
    EXPECT_EQ(linear.GetStartAttachment(), nullptr);
    CAttachment* start = linear.AttachStart();
    // Type and flags share one word, the type in the low bits and the flags above them: 0x30002
    // splits into 2 and 0x30000. Each setter replaces its own part and leaves the other, so 5 and
    // 0x40000 combine to 0x40005.
    start->SetTypeWord(0x30002);
    EXPECT_EQ(start->GetType(), 2u);
    EXPECT_EQ(start->GetFlags(), 0x30000u);
    start->SetType(5);
    start->SetFlags(0x40000);
    EXPECT_EQ(start->GetTypeWord(), 0x40005u);
    EXPECT_EQ(linear.GetStartAttachment(), start);
    linear.DetachStart();
    EXPECT_EQ(linear.GetStartAttachment(), nullptr);

    CCallOut callOut;
    callOut.SetPosition(CPoint(10, 10));
    callOut.SetTextPosition(CPoint(100, 100));
    // Setting the position alone leaves the text where it was put. ShiftBy moves both points by
    // the same amount.
    callOut.SetPosition(CPoint(20, 10));
    EXPECT_EQ(callOut.GetTextPosition(), CPoint(100, 100));
    callOut.ShiftBy(CPoint(5, -5));
    EXPECT_EQ(callOut.GetPosition(), CPoint(25, 5));
    EXPECT_EQ(callOut.GetTextPosition(), CPoint(105, 95));
}

TEST(DisplayModelTest, LayerDisplayAndDesignParts) {
    CLayer top("Top"), bottom("Bottom");
    EXPECT_TRUE(top.GetVisible());
    top.GetColourSet()->SetGeneralVisibility(CColourSet::kHidden);
    EXPECT_FALSE(top.GetVisible());
    // The swap link goes one way. Setting it on top does not set it on bottom, so a mutual pair
    // needs two calls.
    top.SetSwapLayer(&bottom);
    EXPECT_EQ(top.GetSwapLayer(), &bottom);
    EXPECT_EQ(bottom.GetSwapLayer(), nullptr);

    CPcbDesign design;
    EXPECT_EQ(design.GetDesignColours(), design.GetDesignColours());
    EXPECT_EQ(design.GetSelectionOverview()->GetCount(), 0);
    // The overview returns the very address it was given. The layer is declared before the design
    // and therefore outlives it.
    design.GetSelectionOverview()->Add(&top);
    EXPECT_EQ(design.GetSelectionOverview()->GetItem(0), &top);
    EXPECT_EQ(design.GetDesignDefaults()->dimensionAppearance, 0u);
}

} // namespace
