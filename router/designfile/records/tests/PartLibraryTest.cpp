/*
 * Checks the via padstack list that a part library keeps beside its padstacks and packages:
 * lookup, adding, removing, mirroring and the question whether a padstack is in use. The fixture
 * builds one four-layer stack with five padstacks, and the tests then choose which of them are via
 * padstacks. The via list holds pointers to padstacks that the padstack list owns as well, so a
 * change to the via list leaves the padstacks in place.
 */
#include "router/designfile/records/PartLibrary.h"

#include "RecordFixtures.h"

#include <gtest/gtest.h>

using namespace marrowick::designfile;
using namespace marrowick::designfile::testing;
using marrowick::geometry::IntegerVector;

namespace {

// Four layers; padstacks: through via, blind top (0-1), buried (1-2), blind
// bottom (2-3), and an SMD pad for package pins.
struct LibraryFixture : ::testing::Test {
    // Members are initialised in the order of declaration, so the padstacks must come before the
    // members that add to them or take the pointer.
    std::shared_ptr<Padstacks> padstacks = std::make_shared<Padstacks>(fourLayers());
    // The order of these five calls fixes the numbers 1 to 5; a test below expects the buried one
    // under number 3.
    PadstackPtr through = padstacks->add("Via", span(4, 0, 3), true, false);
    PadstackPtr blindTop = padstacks->add("BlindTop", span(4, 0, 1), true, false);
    PadstackPtr buried = padstacks->add("Buried", span(4, 1, 2), true, false);
    PadstackPtr blindBottom = padstacks->add("BlindBottom", span(4, 2, 3), true, false);
    PadstackPtr smd = padstacks->add("Smd", span(4, 0, 0), true, false);
    std::shared_ptr<Packages> packages = std::make_shared<Packages>(padstacks);
    PartLibrary library{padstacks, packages};
};

TEST(PartLibraryTest, AnEmptyLibraryHasNothing) {
    PartLibrary library;
    EXPECT_EQ(library.padstacks(), nullptr);
    EXPECT_EQ(library.packages(), nullptr);
    // Even a default library has a list of part swap groups, while padstacks and packages stay
    // null.
    ASSERT_NE(library.partSwapGroups(), nullptr);
    EXPECT_EQ(library.partSwapGroups()->count(), 0);
    // An absent via list is told apart from one that is present; counting and lookup on it still
    // work and find nothing.
    EXPECT_FALSE(library.hasViaPadstackList());
    EXPECT_EQ(library.viaPadstackCount(), 0);
    EXPECT_TRUE(library.viaPadstackArray().empty());
    EXPECT_EQ(library.viaPadstack(0), nullptr);
    EXPECT_EQ(library.findViaPadstack("Via"), nullptr);
}

TEST_F(LibraryFixture, ViaPadstackNamesAreExactWhilePadstackNamesIgnoreCase) {
    library.setViaPadstacks({through, buried});
    EXPECT_EQ(library.findViaPadstack("Via"), through);
    EXPECT_EQ(library.findViaPadstack("via"), nullptr);
    EXPECT_EQ(padstacks->find("via"), through);
    // A second via padstack of the same exact name is refused; another case
    // is another name.
    EXPECT_FALSE(library.addViaPadstack(through));
    // The padstack list accepts this name although it differs from "Via" just in case.
    auto upper = padstacks->add("VIA", span(4, 0, 3), true, false);
    EXPECT_TRUE(library.addViaPadstack(upper));
    EXPECT_EQ(library.viaPadstackCount(), 3);
    EXPECT_EQ(library.viaPadstack(2), upper);
    EXPECT_EQ(library.viaPadstack(3), nullptr);
    EXPECT_EQ(library.viaPadstack(-1), nullptr);
}

TEST_F(LibraryFixture, AddingToAnAbsentViaListCreatesIt) {
    EXPECT_TRUE(library.addViaPadstack(through));
    EXPECT_TRUE(library.hasViaPadstackList());
    EXPECT_EQ(library.viaPadstackArray(), std::vector<PadstackPtr>{through});
}

TEST_F(LibraryFixture, RemovingAViaPadstack) {
    library.setViaPadstacks({through, buried, blindTop});
    EXPECT_TRUE(library.removeViaPadstack(*buried));
    // The second call finds nothing to remove and says so; the remaining via padstacks keep their
    // order.
    EXPECT_FALSE(library.removeViaPadstack(*buried));
    EXPECT_EQ(library.viaPadstackArray(), (std::vector<PadstackPtr>{through, blindTop}));
    // The padstack itself stays in the library.
    EXPECT_EQ(padstacks->get(3), buried);
}

TEST_F(LibraryFixture, MirroredViaPadstack) {
    // Mirroring turns layer i of the four into 3 - i: layers 0 to 1 become 2 to 3, while 0 to 3
    // and 1 to 2 map onto themselves.
    library.setViaPadstacks({through, blindTop, buried, blindBottom});
    struct Case {
        const char* name;
        PadstackPtr padstack;
        PadstackPtr expected;
    };
    const Case cases[] = {
        {"a through via is its own mirror", through, through},
        {"blind top becomes blind bottom", blindTop, blindBottom},
        {"blind bottom becomes blind top", blindBottom, blindTop},
        {"a buried via symmetric in the stack", buried, buried},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(library.mirroredViaPadstack(c.padstack), c.expected);
    }
    library.setViaPadstacks({through, blindTop});
    // The blind bottom padstack still exists in the padstack list, but the mirror is sought among
    // the via padstacks alone.
    EXPECT_EQ(library.mirroredViaPadstack(blindTop), nullptr);
    EXPECT_EQ(library.mirroredViaPadstack(through), through);
}

TEST_F(LibraryFixture, APadstackIsUsedByABoardItemOrAPackagePin) {
    // The pin refers to its padstack by number, so this package alone makes the SMD padstack count
    // as used.
    packages->add("R0603", {PackagePin("1", smd->number(), IntegerVector(-300, 0), 0)}, std::nullopt, {}, {}, {},
                  true);
    const auto noBoardItem = [](const Padstack&) { return false; };
    EXPECT_TRUE(library.isPadstackUsed(*smd, noBoardItem));
    EXPECT_FALSE(library.isPadstackUsed(*through, noBoardItem));
    // A null predicate means that no board items are asked about; the package pins still are.
    EXPECT_FALSE(library.isPadstackUsed(*through, nullptr));
    // Comparing addresses works because the library passes on the very padstack it was asked
    // about, not a copy.
    const auto viaOnBoard = [&](const Padstack& p) { return &p == through.get(); };
    EXPECT_TRUE(library.isPadstackUsed(*through, viaOnBoard));
}

} // namespace
