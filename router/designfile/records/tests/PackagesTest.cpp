/*
 * Checks how packages and part swap groups are numbered from 1 and found again by number or by
 * name, packages also by board side. Two helpers supply fixed pins and the empty arguments of a
 * package, so a test states just a name and a side. A lookup must hand back the same shared
 * pointer that add returned, so the tests compare pointers. Pin indices out of range give null and
 * a diagnostic, which DiagnosticsCapture counts.
 */
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/PartSwapGroups.h"

#include "RecordFixtures.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <climits>

using namespace marrowick::designfile;
using namespace marrowick::designfile::testing;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerVector;

namespace {

// The position in this vector is the pin index, so index 1 is the pin named "2" with rotation 90,
// and "A1" has index 2; PackageTest relies on this order.
std::vector<PackagePin> pins() {
    return {PackagePin("1", 1, IntegerVector(-500, 0), 0), PackagePin("2", 1, IntegerVector(500, 0), 90),
            PackagePin("A1", 2, IntegerVector(0, 500), 45)};
}

PackagePtr addPackage(Packages& packages, const char* name, bool front) {
    return packages.add(name, pins(), std::nullopt, {}, {}, {}, front);
}

TEST(PackagesTest, FindTakesTheSideVariantAndIgnoresCase) {
    auto padstacks = std::make_shared<Padstacks>(fourLayers());
    Packages packages(padstacks);
    PackagePtr front = addPackage(packages, "SOIC8", true);
    PackagePtr back = addPackage(packages, "SOIC8", false);
    EXPECT_EQ(front->number(), 1);
    EXPECT_EQ(back->number(), 2);
    EXPECT_EQ(packages.find("soic8", true), front);
    EXPECT_EQ(packages.find("Soic8", false), back);
    EXPECT_EQ(packages.find("SOIC14", true), nullptr);
    // Only a back variant exists: the front lookup finds nothing.
    addPackage(packages, "DIP8", false);
    EXPECT_EQ(packages.find("DIP8", true), nullptr);
}

TEST(PackagesTest, GeneratedPackagesContinueTheNumbers) {
    // The pins carry padstack numbers, but adding a package does not need the padstacks
    // themselves, so null serves here.
    Packages packages(nullptr);
    addPackage(packages, "R0603", true);
    PackagePtr generated = packages.add(pins());
    EXPECT_EQ(generated->number(), 2);
    EXPECT_EQ(generated->name(), "package_2");
    EXPECT_TRUE(generated->isFront());
    EXPECT_FALSE(generated->outline().has_value());
    EXPECT_TRUE(generated->keepouts().empty());
    EXPECT_EQ(packages.get(2), generated);
    EXPECT_EQ(packages.get(3), nullptr);
    EXPECT_EQ(packages.get(0), nullptr);
}

TEST(PackageTest, PinsByIndexAndByExactName) {
    Packages packages(nullptr);
    PackagePtr package = addPackage(packages, "BGA", true);
    EXPECT_EQ(package->pinCount(), 3);
    EXPECT_EQ(package->pinIndex("A1"), 2);
    // Pin names are compared exactly, unlike package names, and a name that is not there gives -1.
    EXPECT_EQ(package->pinIndex("a1"), -1);
    EXPECT_EQ(package->pinIndex("B1"), -1);
    EXPECT_EQ(package->pin(1)->rotation, 90);
    DiagnosticsCapture capture;
    EXPECT_EQ(package->pin(3), nullptr);
    EXPECT_EQ(package->pin(-1), nullptr);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(PartSwapGroupsTest, NumbersLookupsAndEntries) {
    PartSwapGroups groups;
    // The entries stand in the order of their pin index, so pin(1) reaches the second one, whose
    // fifth argument is the gate pin name.
    std::vector<OrderedIntEntry> entries{OrderedIntEntry(0, "1", "A", 1, "A1", 2),
                                         OrderedIntEntry(1, "2", "A", 0, "A2", 0)};
    PartSwapGroupPtr first = groups.add("LM358", entries);
    PartSwapGroupPtr second = groups.add("NE555", {});
    EXPECT_EQ(first->number(), 1);
    EXPECT_EQ(second->number(), 2);
    EXPECT_EQ(groups.count(), 2);
    EXPECT_EQ(groups.find("lm358"), first);
    // A mere prefix of a stored name must not match.
    EXPECT_EQ(groups.find("LM35"), nullptr);
    EXPECT_EQ(groups.get(2), second);
    EXPECT_EQ(groups.get(3), nullptr);
    EXPECT_EQ(first->pin(1)->gatePinName, "A2");
    DiagnosticsCapture capture;
    EXPECT_EQ(first->pin(2), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

TEST(OrderedIntEntryTest, ComparesByPinIndexOnlyIn32Bits) {
    const OrderedIntEntry a(3, "x", "", 0, "", 0), b(5, "a", "z", 9, "q", 9);
    EXPECT_EQ(a.compareTo(b), -2);
    EXPECT_EQ(b.compareTo(a), 2);
    // In 32 bits, -2147483648 minus 1 comes out as 2147483647, so the smaller index yields a
    // positive result here.
    const OrderedIntEntry low(INT_MIN, "", "", 0, "", 0), one(1, "", "", 0, "", 0);
    // The plain subtraction wraps around.
    EXPECT_EQ(low.compareTo(one), INT_MAX);
}

} // namespace
