/*
 * Checks the text that padstacks, packages and part swap groups write to the information window.
 * Each test fills a collection, prints one record into a recording output and compares the
 * captured lines, links or whole text. English and German locales are both used, so translated
 * labels are covered as well.
 */
#include "router/designfile/records/PartLibrary.h"

#include "RecordFixtures.h"
#include "router/board/output/RecordingInfoOutput.h"

#include <gtest/gtest.h>

using namespace marrowick::designfile;
using namespace marrowick::designfile::testing;
using marrowick::board::Locale;
using marrowick::board::RecordingInfoOutput;
using marrowick::geometry::IntegerVector;

namespace {

TEST(LibraryPrintInfoTest, APadstackNamesEveryLayerWithAPad) {
    Padstacks padstacks(fourLayers());
    PadstackPtr blind = padstacks.add("Blind", span(4, 1, 2), true, false);
    RecordingInfoOutput output;
    blind->printInfo(output, Locale::english());
    const auto lines = output.lines();
    // One heading and one line per occupied layer: pads on two of the four layers give 3. The
    // closing newline adds no further line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "padstack Blind");
    EXPECT_NE(lines[1].find(" on layer Inner1"), std::string::npos);
    EXPECT_NE(lines[2].find(" on layer Inner2"), std::string::npos);
}

TEST(LibraryPrintInfoTest, APackageLinksThePadstacksOfItsPins) {
    auto padstacks = std::make_shared<Padstacks>(fourLayers());
    PadstackPtr smd = padstacks->add("Smd", span(4, 0, 0), true, false);
    Packages packages(padstacks);
    // Both pins name number 1, which is Smd because it was the first padstack added.
    PackagePtr package = packages.add(
        "R0603", {PackagePin("1", 1, IntegerVector(-300, 0), 0), PackagePin("2", 1, IntegerVector(300, 0), 180)},
        std::nullopt, {}, {}, {}, true);
    RecordingInfoOutput output(Locale::german());
    package->printInfo(output, Locale::german());
    const auto lines = output.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Bauform R0603");
    EXPECT_EQ(lines[2], "    Pin 2, Padstack [Smd], bei (300; 0), Drehung 180");
    const auto links = output.links();
    // One link per pin, although both lead to the same padstack.
    ASSERT_EQ(links.size(), 2u);
    ASSERT_EQ(links[0].objects.size(), 1u);
    EXPECT_EQ(links[0].objects[0], smd);
}

TEST(LibraryPrintInfoTest, APartSwapGroupListsItsEntries) {
    PartSwapGroups groups;
    // The two swap codes differ, 1 for the gate and 0 for the gate pin, so swapping them in the
    // output would fail the comparison.
    PartSwapGroupPtr group = groups.add("LM358", {OrderedIntEntry(0, "1", "A", 1, "OUT", 0)});
    RecordingInfoOutput output;
    group->printInfo(output, Locale::english());
    // Comparing the whole text also pins down the separators and the blank line at the end.
    EXPECT_EQ(output.text(),
              "part swap group LM358\n    pin 1, gate A, gate swap code 1, gate pin OUT, pin swap code 0\n\n");
}

} // namespace
