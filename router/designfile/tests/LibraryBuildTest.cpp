// The board's library made from the records of the library scopes.

#include "router/designfile/tests/LibraryBuildTestSupport.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::BuiltLibrary;
using testing::buildLibrary;
using testing::libraryDesign;

// Turns the shapes into one word per layer, in layer order, with "-" where the padstack has no
// shape. A padstack with pads on the two outer layers of three gives pad, -, pad.
std::vector<std::string> padLayers(const Padstack& padstack) {
    std::vector<std::string> layers;
    for (const geometry::ConvexOutlinePtr& shape : padstack.shapes()) layers.push_back(shape ? "pad" : "-");
    return layers;
}

TEST(LibraryBuildTest, PadstacksOnTheirLayers) {
    BuiltLibrary built;
    buildLibrary(built, libraryDesign("(library\n"
                                      "(padstack Via (shape (circle signal 60)) (attach off))\n"
                                      "(padstack via (shape (circle Top 10)))\n"
                                      "(padstack Top (shape (rect Top -5 -5 5 5)) (absolute on))\n"
                                      "(padstack Every (shape (circle pcb 20)))\n"
                                      "(padstack Layered (shape (circle Top 20)) (shape (rect Bottom -1 -1 1 1))"
                                      " (shape (circle Bottom 4)))\n"
                                      "(padstack none))"));
    ASSERT_TRUE(built.ok);
    const Padstacks& padstacks = *built.target.padstacks();
    // The second entry of a name in another case is passed over.
    ASSERT_EQ(padstacks.count(), 5);
    // The lookup ignores case, and the entry keeps the spelling it was first given. So "VIA" finds
    // "Via", and the later "via" with its circle on Top has changed nothing.
    const PadstackPtr via = padstacks.find("VIA");
    ASSERT_TRUE(via);
    EXPECT_EQ(via->name(), "Via");
    EXPECT_FALSE(via->attachAllowed());
    // The signal layer word puts a pad on every layer, the power layer too.
    EXPECT_EQ(padLayers(*via), (std::vector<std::string>{"pad", "pad", "pad"}));
    const auto circle = std::dynamic_pointer_cast<const geometry::Circle>(via->shape(0));
    ASSERT_TRUE(circle);
    // 60 file units across at 10 board units each.
    EXPECT_EQ(circle->radius(), 300);
    // A shape that names a single layer leaves the others empty, and "absolute on" is what sets
    // the layers as fixed.
    EXPECT_EQ(padLayers(*padstacks.find("Top")), (std::vector<std::string>{"pad", "-", "-"}));
    EXPECT_TRUE(padstacks.find("Top")->layersFixed());
    EXPECT_EQ(padLayers(*padstacks.find("Every")), (std::vector<std::string>{"pad", "pad", "pad"}));
    // A later shape on a layer replaces an earlier one.
    const PadstackPtr layered = padstacks.find("Layered");
    // Bottom is given a rectangle and then a circle, so layer 2 must hold the circle. The power
    // layer between them stays empty.
    EXPECT_EQ(padLayers(*layered), (std::vector<std::string>{"pad", "-", "pad"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<const geometry::Circle>(layered->shape(2)));
    const PadstackPtr none = padstacks.find("none");
    // Without any pad the first layer is the layer count and the last is -1, so a loop from first
    // to last runs over nothing.
    EXPECT_EQ(none->firstLayer(), 3);
    EXPECT_EQ(none->lastLayer(), -1);
    // The full list is compared, so the repeated name and the replaced shape are known to pass
    // without a message.
    EXPECT_EQ(built.messages, (std::vector<std::string>{
                                  "test.dsn:16: padstack 'none' has no shape: it has no pad on any layer"}));
}

TEST(LibraryBuildTest, PadShapesMadeConvexAndWithArea) {
    BuiltLibrary built;
    // The first number after the layer is the polygon's width, and the corners follow. They form
    // an L whose inner corner at 10,10 makes it concave. The rectangle runs from 0,0 to 10,0 and
    // so has no height.
    buildLibrary(built, libraryDesign("(library\n"
                                      "(padstack L (shape (polygon Top 0 0 0 20 0 20 10 10 10 10 20 0 20)))\n"
                                      "(padstack Flat (shape (rect Top 0 0 10 0))))"));
    ASSERT_TRUE(built.ok);
    const Padstacks& padstacks = *built.target.padstacks();
    ASSERT_TRUE(padstacks.find("L")->shape(0));
    ASSERT_TRUE(padstacks.find("Flat")->shape(0));
    // Dimension 2 means a real area; the flat rectangle would have been a line. Both shapes are
    // repaired and reported, and the read still succeeds.
    EXPECT_EQ(padstacks.find("Flat")->shape(0)->dimension(), 2);
    EXPECT_EQ(built.messages,
              (std::vector<std::string>{
                  "test.dsn:11: a pad shape of padstack 'L' is not convex: its first convex piece is taken",
                  "test.dsn:12: a pad shape of padstack 'Flat' has no area: it is enlarged by one unit"}));
}

TEST(LibraryBuildTest, ViaPadstacksOfTheStructure) {
    BuiltLibrary built;
    // The second argument adds text to the structure scope, which comes ahead of the library. The
    // via names can thus be matched only once the padstacks are known.
    buildLibrary(built, libraryDesign("(library (padstack V1 (shape (circle signal 6))) (padstack V2 (shape (circle signal 8))))",
                                      "(via v2 missing V1)\n"));
    ASSERT_TRUE(built.ok);
    ASSERT_TRUE(built.target.viaPadstacks());
    std::vector<std::string> names;
    for (const PadstackPtr& padstack : *built.target.viaPadstacks()) names.push_back(padstack->name());
    // The order is that of the via list, not of the library, and the names are spelled as in the
    // library: "v2" gives V2.
    EXPECT_EQ(names, (std::vector<std::string>{"V2", "V1"}));
    EXPECT_EQ(built.messages,
              (std::vector<std::string>{"test.dsn: via padstack 'missing' is not in the library: it is left out"}));

    BuiltLibrary withoutVias;
    buildLibrary(withoutVias, libraryDesign("(library (padstack V1 (shape (circle signal 6))))"));
    ASSERT_TRUE(withoutVias.ok);
    // Without a via list in the structure there is no value at all, which differs from a list that
    // is empty.
    EXPECT_FALSE(withoutVias.target.viaPadstacks());
}

TEST(LibraryBuildTest, PackagesWithPinsOutlinesAndKeepouts) {
    BuiltLibrary built;
    // The image name occurs twice, once for the back and once without a side. Unlike padstacks of
    // one name, both are kept, as the side is part of the lookup. The padstack stands after the
    // images that use it, so pins cannot be tied to their padstacks while the images are being
    // read.
    buildLibrary(built, libraryDesign("(library\n"
                                      "(image SO (side back)\n"
                                      "  (pin smd 1 -1.26 2 (rotate 22.5)) (pin SMD 2 1.24 2)\n"
                                      "  (outline (rect signal -3 -3 3 3))\n"
                                      "  (keepout (rect Top 0 0 1 1)) (keepout k (rect signal 0 0 1 1) (window (rect Top 0.2 0.2 0.4 0.4)))\n"
                                      "  (via_keepout v (rect Bottom 0 0 1 1))\n"
                                      "  (place_keepout (rect Top 0 0 1 1)))\n"
                                      "(image SO (pin smd 1 0 0))\n"
                                      "(padstack smd (shape (rect Top -1 -1 1 1))))"));
    ASSERT_TRUE(built.ok) << built.messages.front();
    const Packages& packages = *built.target.packages();
    ASSERT_EQ(packages.count(), 2);
    const PackagePtr back = packages.find("so", false);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number(), 1);
    EXPECT_NE(packages.find("SO", true), back);
    ASSERT_EQ(back->pinCount(), 2);
    const PackagePin& pin1 = back->pins()[0];
    EXPECT_EQ(pin1.name, "1");
    // Positions are scaled by 10 and rounded to the nearest unit: -1.26 gives -12.6 and so -13,
    // while 1.24 gives 12.4 and so 12. Cutting off the fraction would give -12 for the first.
    EXPECT_EQ(pin1.relativePosition, geometry::IntegerVector(-13, 20));
    EXPECT_EQ(pin1.rotation, 22.5);
    EXPECT_EQ(pin1.padstackNumber, built.target.padstacks()->find("smd")->number());
    // The padstack is found whatever the case of its name.
    EXPECT_EQ(back->pins()[1].relativePosition, geometry::IntegerVector(12, 20));
    EXPECT_EQ(back->pins()[1].padstackNumber, pin1.padstackNumber);
    ASSERT_TRUE(back->outline());
    EXPECT_EQ(back->outline()->size(), 1u);
    ASSERT_EQ(back->keepouts().size(), 2u);
    // One unnamed keepout names them all by place.
    EXPECT_EQ(back->keepouts()[0].name, "keepout_1");
    EXPECT_EQ(back->keepouts()[0].layer, 0);
    // This is the keepout called k in the text; its own name gives way because the one before it
    // has none.
    EXPECT_EQ(back->keepouts()[1].name, "keepout_2");
    // Layer -1 stands for the signal word, that is, no single layer. The window in the same
    // keepout becomes a hole in its area.
    EXPECT_EQ(back->keepouts()[1].layer, -1);
    EXPECT_EQ(back->keepouts()[1].area->holes().size(), 1u);
    ASSERT_EQ(back->viaKeepouts().size(), 1u);
    // The kinds of keepout are named separately. The via keepout keeps its name v although the
    // plain ones were renamed, and the unnamed placement keepout starts at 1 again.
    EXPECT_EQ(back->viaKeepouts()[0].name, "v");
    EXPECT_EQ(back->viaKeepouts()[0].layer, 2);
    ASSERT_EQ(back->placementKeepouts().size(), 1u);
    EXPECT_EQ(back->placementKeepouts()[0].name, "place_keepout_1");
}

// A missing padstack is fatal for a pin, whereas a via list that names one merely loses that
// entry. The reason is the last message given.
TEST(LibraryBuildTest, PinWithoutPadstackFailsTheRead) {
    BuiltLibrary built;
    buildLibrary(built, libraryDesign("(library (image A (pin nothere 1 0 0)))"));
    EXPECT_FALSE(built.ok);
    EXPECT_EQ(built.messages.back(),
              "test.dsn:10: pin '1' of package 'A' names padstack 'nothere', which the library lacks");
}

} // namespace
} // namespace marrowick::designfile
