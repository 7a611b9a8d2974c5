/*
 * Tests the two containers of via types and the text they print. ViaTypeTable owns the naming and
 * numbering: it refuses a second type of the same name and gives numbers that outlive removals.
 * ViaPolicy is an ordered list in which the order decides which member a lookup by layer span
 * finds, and membership goes by object. The printing tests record lines and links in a
 * RecordingInfoOutput and compare them with the expected text.
 */
#include "router/board/ViaPolicy.h"
#include "router/board/ViaTypeTable.h"

#include "PadFixtures.h"
#include "RuleFixtures.h"
#include "router/board/ClearanceTable.h"
#include "router/board/output/RecordingInfoOutput.h"

#include <gtest/gtest.h>

namespace marrowick::board {
namespace {

using testing::padstack;

// googletest builds a new fixture for each test, so a class added to the table in one test is not
// seen by another.
struct ViaFixture : ::testing::Test {
    std::shared_ptr<ClearanceTable> table = ClearanceTable::createDefault(testing::layerStack(4), 0);

    // The padstack's name is made from the span: layers 0 to 3 give number 3, layers 0 to 1 give
    // 1. Types with the same span therefore get padstacks of the same name.
    ViaTypePtr viaType(std::string name, int first = 0, int last = 3, double size = 10.0, int cls = 1) {
        return std::make_shared<ViaType>(std::move(name), padstack(testing::numbered("ps", first * 10 + last), 4,
                                                                   first, last, size),
                                         cls, false, table);
    }
};

TEST_F(ViaFixture, TableRefusesADuplicateNameAndNumbersWhatItAdds) {
    ViaTypeTable types;
    auto a = viaType("via");
    auto b = viaType("via");
    auto c = viaType("micro", 0, 1);
    EXPECT_TRUE(types.add(a));
    EXPECT_FALSE(types.add(b));
    EXPECT_EQ(types.count(), 1);
    // A refused type keeps number 0, the value it had before the attempt.
    EXPECT_EQ(b->number(), 0);
    EXPECT_TRUE(types.add(c));
    EXPECT_EQ(a->number(), 1);
    EXPECT_EQ(c->number(), 2);
    EXPECT_EQ(types.findByName("micro"), c);
    EXPECT_EQ(types.findByName("Micro"), nullptr) << "names compare exactly";
    EXPECT_TRUE(types.containsName("via"));
    // get counts positions from 0 while numbers start at 1, so c is at position 1 and has number
    // 2.
    EXPECT_EQ(types.get(1), c);
    EXPECT_THROW(types.get(2), std::out_of_range);

    EXPECT_TRUE(types.remove(*a));
    EXPECT_FALSE(types.remove(*a));
    EXPECT_EQ(types.count(), 1);
    // Removing a moves c to another position but leaves its number alone.
    EXPECT_EQ(types.findByNumber(2), c);
    EXPECT_EQ(types.findByNumber(1), nullptr);
    auto d = viaType("blind", 0, 2);
    ASSERT_TRUE(types.add(d));
    EXPECT_EQ(d->number(), 3) << "numbers are never reused";
}

TEST_F(ViaFixture, SwapExchangesMembersAndRefusesStrangers) {
    ViaPolicy policy("p");
    auto a = viaType("a");
    auto b = viaType("b");
    auto c = viaType("c");
    auto x = viaType("x");
    policy.append(a);
    policy.append(b);
    policy.append(c);

    EXPECT_TRUE(policy.swap(*a, *a));
    EXPECT_EQ(policy.get(0), a);
    // A stranger on either side refuses the swap. The order checked below, c, b, a, also shows
    // that the refused calls moved nothing.
    EXPECT_FALSE(policy.swap(*a, *x));
    EXPECT_FALSE(policy.swap(*x, *c));
    EXPECT_TRUE(policy.swap(*a, *c));
    EXPECT_EQ(policy.get(0), c);
    EXPECT_EQ(policy.get(1), b);
    EXPECT_EQ(policy.get(2), a);
    EXPECT_THROW(policy.get(3), std::out_of_range);
}

TEST_F(ViaFixture, MembershipAndLookupByLayerSpan) {
    ViaPolicy policy("p");
    auto through = viaType("through", 0, 3);
    auto blindFirst = viaType("blind1", 0, 1);
    auto blindSecond = viaType("blind2", 0, 1);
    policy.append(through);
    policy.append(blindFirst);
    policy.append(blindSecond);

    EXPECT_EQ(policy.findByLayerSpan(0, 1), blindFirst) << "the first of two with the same span";
    EXPECT_EQ(policy.findByLayerSpan(0, 3), through);
    EXPECT_EQ(policy.findByLayerSpan(1, 3), nullptr);
    EXPECT_TRUE(policy.contains(*blindSecond));
    EXPECT_FALSE(policy.contains(*viaType("through", 0, 3))) << "membership is by object";
    EXPECT_TRUE(policy.containsPadstack(*through->getPadstack()));
    EXPECT_FALSE(policy.containsPadstack(*padstack("other", 4, 0, 3, 10.0)));

    EXPECT_TRUE(policy.remove(*blindFirst));
    EXPECT_FALSE(policy.remove(*blindFirst));
    // With the first of the two equal spans gone, the lookup falls through to the second.
    EXPECT_EQ(policy.findByLayerSpan(0, 1), blindSecond);
    EXPECT_EQ(policy.count(), 2);
}

TEST(ViaPolicy, TheSharedEmptyPolicyIsOneObjectWithoutMembers) {
    const auto& empty = ViaPolicy::empty();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count(), 0);
    // Comparing raw pointers shows that both calls return the same object and not merely equal
    // ones.
    EXPECT_EQ(empty.get(), ViaPolicy::empty().get());
    EXPECT_EQ(empty->number(), ViaPolicy::EMPTY_POLICY_NUMBER);
    EXPECT_EQ(ViaPolicy("fresh").number(), 0);
}

TEST_F(ViaFixture, PolicyPrintsItsMembersFivePerLine) {
    ViaPolicy policy("rule");
    for (int i = 1; i <= 7; ++i) policy.append(viaType(testing::numbered("v", i)));
    RecordingInfoOutput out;
    policy.printInfo(out, Locale::english());
    const std::vector<std::string> expected = {"via rule rule", "v1, v2, v3, v4, v5", "v6, v7"};
    EXPECT_EQ(out.lines(), expected);
}

TEST_F(ViaFixture, ViaTypeDescribesPadstackClassAndAttachFlag) {
    // The new class gets index 2, which the type below names, so it has to be added before
    // printing.
    table->addClass("wide");
    ViaType type("via", padstack("round", 4, 0, 3, 10.0), 2, true, table);
    RecordingInfoOutput out;
    type.printInfo(out, Locale::english());
    const std::vector<std::string> expected = {"via type via, padstack [round]",
                                               "clearance class [wide], attach allowed"};
    EXPECT_EQ(out.lines(), expected);
    auto links = out.links();
    // Each bracketed word in the text is a link, in order of appearance: first the padstack, then
    // the row of the clearance class.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].objects.at(0).get(), type.getPadstack().get());
    EXPECT_EQ(links[1].objects.at(0).get(), table->row(2).get());

    ViaType unknownClass("odd", padstack("round", 4, 0, 3, 10.0), 9, false, table);
    out.clear();
    unknownClass.printInfo(out, Locale::english());
    EXPECT_EQ(out.lines().at(1), "clearance class 9, attach not allowed") << "a class outside the table as a number";

    ViaTypeTable types;
    // The table keeps shared pointers, so it is given a copy of the local object.
    types.add(std::make_shared<ViaType>(type));
    out.clear();
    types.printInfo(out, Locale::german());
    EXPECT_EQ(out.lines(), (std::vector<std::string>{"Durchkontaktierungstypen", "[via]"}));
}

TEST_F(ViaFixture, ViaTypesOrderByName) {
    EXPECT_LT(viaType("a")->compareTo(*viaType("b")), 0);
    // Only the name counts: these two differ in layer span and still compare equal.
    EXPECT_EQ(viaType("a")->compareTo(*viaType("a", 0, 1)), 0);
    EXPECT_GT(viaType("b")->compareTo(*viaType("B")), 0);
}

} // namespace
} // namespace marrowick::board
