/*
 * Pins down how a rule book hands out its defaults, net classes, via policies and clearance class
 * numbers. The default net class is made lazily and serves as the template for further classes, so
 * what a test sets on it beforehand shows up in the classes made later. Clearance class numbers
 * are held in several places at once (table, board items, net classes with their per-kind slots,
 * via types), and the replace and remove tests check that these stay in step. Via policies are
 * either appended by hand or built from the registered via types for one net class. State builds
 * up within a test, so the order of the calls is part of what is checked.
 */
#include "router/board/RuleBook.h"

#include "PadFixtures.h"
#include "RuleFixtures.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace marrowick::board {
namespace {

using geometry::DiagnosticsCapture;
using testing::layerStack;
using testing::padstack;

// The two operations the rule book needs of a board item.
struct FakeItem {
    // Both setters write this one field, so a test reads the new class number here whichever of
    // them the rule book calls.
    int cls;
    int getClearanceClass() const { return cls; }
    void setClearanceClassRaw(int c) { cls = c; }
    void setClearanceClass(int c) { cls = c; }
};

// GoogleTest makes a new fixture for each test, so classes, policies and widths do not leak
// between tests. The members are initialised in declaration order: the table needs the layers, and
// the rule book needs both.
struct RuleBookFixture : ::testing::Test {
    LayerStructurePtr layers = layerStack(4);
    // Starts with classes 0 and 1, so the first class a test adds gets number 2. The rule book
    // shares this table, and changes made through the pointer are seen by both.
    std::shared_ptr<ClearanceTable> table = ClearanceTable::createDefault(layers, 10);
    RuleBook rules{layers, table};

    // Registers a via type whose padstack has the same name and spans the layers first to last of
    // four. A refused registration fails the calling test. The cls argument is the clearance class
    // that the replace, remove and policy tests look at.
    ViaTypePtr addViaType(std::string name, int first, int last, double size, int cls = 1, double lastSize = -1.0) {
        auto type = std::make_shared<ViaType>(name, padstack(name, 4, first, last, size, lastSize), cls, false, table);
        EXPECT_TRUE(rules.viaTypes().add(type));
        return type;
    }
};

TEST_F(RuleBookFixture, FreshRuleBookHasItsDefaults) {
    // The minimum starts above the maximum, an empty range. The first width set then becomes both
    // ends, as the 500 step of HalfWidthSettersWidenTheRange shows.
    EXPECT_EQ(rules.minHalfWidth(), 100000);
    EXPECT_EQ(rules.maxHalfWidth(), 100);
    EXPECT_EQ(rules.angleRule(), AngleRule::DIAGONAL_45);
    EXPECT_FALSE(rules.copperAreasAreObstacles());
    EXPECT_FALSE(rules.uncompensatedTrees());
    EXPECT_EQ(rules.ruleSetting(), 0.0);
    EXPECT_EQ(rules.firstViaPolicy(), nullptr);
    // Must come before any call that needs the default class, since such a call would create it
    // and make the count 1.
    EXPECT_EQ(rules.netClasses().count(), 0) << "the default class is made on first use";
    EXPECT_EQ(RuleBook::noClearanceClass(), 0);
    EXPECT_EQ(RuleBook::defaultClearanceClass(), 1);
    EXPECT_EQ(rules.layerCount(), 4);
}

TEST_F(RuleBookFixture, DefaultClassIsMadeOnFirstUse) {
    NetClassPtr def = rules.defaultNetClass();
    EXPECT_EQ(def->name(), RuleBook::DEFAULT_NET_CLASS_NAME);
    EXPECT_EQ(def->clearanceClass(), 1);
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(def->halfWidth(layer), 1500);
    // A second call hands back the same object, so the count below stays at 1.
    EXPECT_EQ(rules.defaultNetClass(), def);
    EXPECT_EQ(rules.netClasses().count(), 1);
    EXPECT_EQ(rules.defaultHalfWidth(2), 1500);
}

TEST_F(RuleBookFixture, HalfWidthSettersWidenTheRange) {
    struct Step {
        const char* name;
        int layer; // -1: all layers
        std::int32_t halfWidth;
        std::int32_t min;
        std::int32_t max;
    };
    // The steps build on each other and must keep their order. The range goes 500..500, 200..500,
    // 200..900 and stays there. It records widths ever set, not those in use: after 900 on all
    // layers no default width is 200 any more, yet the minimum remains 200.
    const Step steps[] = {
        {"first width moves both", 0, 500, 500, 500},
        {"smaller lowers the minimum", 1, 200, 200, 500},
        {"larger raises the maximum", -1, 900, 200, 900},
        {"in between changes neither", 2, 300, 200, 900},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.layer < 0)
            rules.setDefaultHalfWidthAllLayers(s.halfWidth);
        else
            rules.setDefaultHalfWidth(s.layer, s.halfWidth);
        EXPECT_EQ(rules.minHalfWidth(), s.min);
        EXPECT_EQ(rules.maxHalfWidth(), s.max);
        // For the all-layers step layer 3 is read, which no other step sets by itself, so its 900
        // can only come from that call.
        EXPECT_EQ(rules.defaultHalfWidth(s.layer < 0 ? 3 : s.layer), s.halfWidth);
    }
}

TEST_F(RuleBookFixture, NonPositiveWidthForAllLayersWarnsAndChangesNothing) {
    // A valid width first, so that a stored 0 or -3 would show up in both the width and the
    // minimum.
    rules.setDefaultHalfWidthAllLayers(400);
    for (std::int32_t bad : {0, -3}) {
        // A new capture in each round, so the count of 1 is the warning for this value alone.
        DiagnosticsCapture capture;
        rules.setDefaultHalfWidthAllLayers(bad);
        EXPECT_EQ(capture.count(), 1u);
        EXPECT_EQ(rules.defaultHalfWidth(0), 400);
        EXPECT_EQ(rules.minHalfWidth(), 400);
    }
}

TEST_F(RuleBookFixture, ObtainNetClassCopiesTheDefaultClass) {
    auto policy = std::make_shared<ViaPolicy>("p");
    NetClassPtr def = rules.defaultNetClass();
    def->setViaPolicy(policy);
    def->setClearanceClass(1);
    // Layers 0 and 3 get different widths while 1 and 2 keep 1500. A layer by layer copy would
    // give 700, 1500, 1500, 300; the new class has 700 on all four.
    def->setHalfWidth(0, 700);
    def->setHalfWidth(3, 300);
    def->itemClearanceClasses().set(ItemTypeRule::VIA, 4);

    NetClassPtr power = rules.obtainNetClass("power");
    EXPECT_EQ(power->name(), "power");
    EXPECT_EQ(power->viaPolicy(), policy);
    EXPECT_EQ(power->clearanceClass(), 1);
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(power->halfWidth(layer), 700) << "layer 0's width everywhere";
    EXPECT_EQ(power->itemClearanceClasses().get(ItemTypeRule::VIA), 4);
    // A known name returns the existing class instead of copying again, so the count is 2: the
    // default class and this one.
    EXPECT_EQ(rules.obtainNetClass("power"), power);
    EXPECT_EQ(rules.netClasses().count(), 2);
}

// A new class is copied from the default class, which is itself made on demand. Asking for the
// default's own name must therefore not leave two classes under that name.
TEST_F(RuleBookFixture, ObtainingTheDefaultNameOnAnEmptyBookMakesOneClass) {
    NetClassPtr def = rules.obtainNetClass(RuleBook::DEFAULT_NET_CLASS_NAME);
    EXPECT_EQ(rules.netClasses().count(), 1);
    EXPECT_EQ(def, rules.defaultNetClass());
}

TEST_F(RuleBookFixture, GeneratedClassesTakeTheirPolicyFromDifferentPlaces) {
    auto first = std::make_shared<ViaPolicy>("first");
    auto own = std::make_shared<ViaPolicy>("own");
    rules.appendViaPolicy(first);
    NetClassPtr def = rules.defaultNetClass();
    // The default class gets a policy other than the book's first one, so that the two sources can
    // be told apart.
    def->setViaPolicy(own);
    def->setClearanceClass(1);
    def->setHalfWidthAllLayers(250);
    def->itemClearanceClasses().setAll(3);

    // Takes policy, widths and clearance class from the default class, but not its per-kind
    // classes: TRACE is 1 here despite the setAll(3) above. obtainNetClass does copy those.
    NetClassPtr likeDefault = rules.appendNetClassLikeDefault(Locale::english());
    EXPECT_EQ(likeDefault->name(), "class1");
    EXPECT_EQ(likeDefault->viaPolicy(), own);
    EXPECT_EQ(likeDefault->halfWidth(3), 250);
    EXPECT_EQ(likeDefault->clearanceClass(), 1);
    EXPECT_EQ(likeDefault->itemClearanceClasses().get(ItemTypeRule::TRACE), 1) << "item kinds keep their defaults";

    // Unlike the call above, this takes the book's first via policy, while the width of 250 still
    // comes from the default class.
    NetClassPtr appended = rules.appendNetClass(Locale::english());
    EXPECT_EQ(appended->name(), "class2");
    EXPECT_EQ(appended->viaPolicy(), first);
    EXPECT_EQ(appended->halfWidth(2), 250);

    NetClassPtr added = rules.addNetClass("named");
    EXPECT_EQ(added->viaPolicy(), first);
    EXPECT_EQ(added->clearanceClass(), 1);
    // Index 3 because classes are kept in order of creation: the default at 0, then class1, class2
    // and named.
    EXPECT_EQ(rules.netClasses().get(3), added);
}

TEST_F(RuleBookFixture, ReplaceClearanceClassReachesItemsClassesAndViaTypes) {
    table->addClass("a");
    table->addClass("b");
    // Shared pointers here, raw pointers in the call further down: replaceClearanceClass accepts
    // lists of either kind.
    std::vector<std::shared_ptr<FakeItem>> items = {std::make_shared<FakeItem>(FakeItem{2}),
                                                    std::make_shared<FakeItem>(FakeItem{1})};
    NetClassPtr c = rules.obtainNetClass("c");
    c->setClearanceClass(2);
    c->itemClearanceClasses().set(ItemTypeRule::AREA, 2);
    auto via = addViaType("via", 0, 3, 10.0, 2);
    auto other = addViaType("other", 0, 3, 10.0, 1);

    // Class 2 becomes 3 wherever it is used, while the item, the TRACE slot and the via type of
    // class 1 serve as controls. The table keeps both classes; only the references change.
    rules.replaceClearanceClass(2, 3, items);
    EXPECT_EQ(items[0]->cls, 3);
    EXPECT_EQ(items[1]->cls, 1);
    EXPECT_EQ(c->clearanceClass(), 3);
    EXPECT_EQ(c->itemClearanceClasses().get(ItemTypeRule::AREA), 3);
    EXPECT_EQ(c->itemClearanceClasses().get(ItemTypeRule::TRACE), 1);
    EXPECT_EQ(via->clearanceClass(), 3);
    EXPECT_EQ(other->clearanceClass(), 1);

    // Class 0 is replaced in the NONE slot too.
    rules.replaceClearanceClass(0, 1, std::vector<FakeItem*>{});
    EXPECT_EQ(c->itemClearanceClasses().get(ItemTypeRule::NONE), 1);
}

// One use of a class is enough to block its removal, whether by an item, a net class, a per-kind
// slot or a via type. Classes 0 and 1 are refused as well, and so are numbers outside 0..4.
TEST_F(RuleBookFixture, AClassInUseCannotBeRemoved) {
    for (const char* n : {"a", "b", "c"}) table->addClass(n);
    NetClassPtr def = rules.defaultNetClass();
    struct Case {
        const char* name;
        int classNo;
    };
    std::vector<FakeItem> storage = {{4}};
    // Points into storage, so storage must not grow after this.
    std::vector<FakeItem*> items = {&storage[0]};
    // Obtained before the default's SURFACE_PIN slot is set to 2. Otherwise the copy would carry
    // the 2 as well, and class 2 would no longer be used by that one slot alone.
    NetClassPtr byClass = rules.obtainNetClass("byClass");
    byClass->setClearanceClass(3);
    def->itemClearanceClasses().set(ItemTypeRule::SURFACE_PIN, 2);
    addViaType("via", 0, 3, 10.0, 4);
    // Class 4 is used by both an item and a via type; make a via-type-only case
    // by moving the item away.
    const Case refused[] = {
        {"no clearance class", 0}, {"default class", 1}, {"an item kind", 2}, {"a net class", 3},
        {"an item", 4},           {"outside", 5},       {"negative", -1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(rules.removeClearanceClass(c.classNo, items));
        // Checked after each attempt, since a refused removal must leave the table as it was:
        // classes 0 and 1 plus the three added.
        EXPECT_EQ(table->classCount(), 5);
    }
    storage[0].cls = 1;
    EXPECT_FALSE(rules.removeClearanceClass(4, items)) << "used only by a via type";
    EXPECT_EQ(table->classCount(), 5);
}

TEST_F(RuleBookFixture, RemovingAFreeClassRenumbersTheRest) {
    for (const char* n : {"a", "b", "c"}) table->addClass(n); // classes 2, 3, 4
    // Distinct values for the pairs (4,4), (3,4) and (4,3), so that it can be seen where they end
    // up. With class 2 gone, 3 becomes 2 and 4 becomes 3: the 40 is then read at (3,3) and the 34
    // at (2,3).
    table->setAllLayers(4, 4, 40);
    table->setAllLayers(3, 4, 34);
    table->setAllLayers(4, 3, 34);
    std::vector<FakeItem> storage = {{4}, {1}, {3}};
    std::vector<FakeItem*> items = {&storage[0], &storage[1], &storage[2]};
    NetClassPtr c = rules.obtainNetClass("c");
    c->setClearanceClass(4);
    c->itemClearanceClasses().set(ItemTypeRule::VIA, 3);
    auto via = addViaType("via", 0, 3, 10.0, 4);

    // Nothing refers to class 2, so the removal goes through. Numbers above 2 drop by one in
    // items, net classes, per-kind slots and via types; the 1s below it stay. The checks that
    // follow mean nothing without the removal, hence the assert.
    ASSERT_TRUE(rules.removeClearanceClass(2, items));
    EXPECT_EQ(table->classCount(), 4);
    EXPECT_EQ(*table->className(2), "b");
    EXPECT_EQ(*table->className(3), "c");
    EXPECT_EQ(storage[0].cls, 3);
    EXPECT_EQ(storage[1].cls, 1);
    EXPECT_EQ(storage[2].cls, 2);
    EXPECT_EQ(c->clearanceClass(), 3);
    EXPECT_EQ(c->itemClearanceClasses().get(ItemTypeRule::VIA), 2);
    EXPECT_EQ(c->itemClearanceClasses().get(ItemTypeRule::TRACE), 1);
    EXPECT_EQ(via->clearanceClass(), 3);
    EXPECT_EQ(table->getValue(3, 3, 0), 40) << "values move with their classes";
    EXPECT_EQ(table->getValue(2, 3, 1), 34);
    EXPECT_EQ(table->getValue(1, 1, 2), 10);
}

TEST_F(RuleBookFixture, ViaPolicyForALayerSpanKeepsTheSmallestPad) {
    struct Candidate {
        const char* name;
        int first;
        int last;
        double size;
        int cls;
    };
    struct Case {
        const char* name;
        std::vector<Candidate> types;
        std::vector<std::string> expected;
    };
    // Types are taken in the order they were added, with one kept per layer span. In the first
    // case small (20) beats big (30) on span 0..3; big is taken out and small appended, so blind
    // comes first. In the last, d (8) replaces b (10) on span 1..2 and lands after c.
    const Case cases[] = {
        {"smaller later pad replaces and goes to the end",
         {{"big", 0, 3, 30, 1}, {"blind", 0, 1, 20, 1}, {"small", 0, 3, 20, 1}},
         {"blind", "small"}},
        {"tie keeps the first", {{"first", 0, 3, 20, 1}, {"second", 0, 3, 20, 1}}, {"first"}},
        {"larger later pad is dropped", {{"small", 0, 3, 10, 1}, {"big", 0, 3, 15, 1}}, {"small"}},
        {"only the class's via clearance class", {{"other", 0, 3, 5, 2}, {"mine", 0, 3, 50, 1}}, {"mine"}},
        {"one per span", {{"a", 0, 1, 10, 1}, {"b", 1, 2, 10, 1}, {"c", 2, 3, 10, 1}, {"d", 1, 2, 8, 1}},
         {"a", "c", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate book per case, because via types and policies stay in a book and would mix
        // with those of the next case.
        auto layers4 = layerStack(4);
        auto clearance = ClearanceTable::createDefault(layers4, 0);
        // Becomes class 2, which the candidate named "other" uses. The default class asks for via
        // clearance class 1, so that candidate is passed over although its pad is the smallest.
        clearance->addClass("other");
        RuleBook book(layers4, clearance);
        for (const auto& t : c.types)
            book.viaTypes().add(std::make_shared<ViaType>(t.name, padstack(t.name, 4, t.first, t.last, t.size), t.cls,
                                                          false, clearance));
        NetClassPtr netClass = book.defaultNetClass();
        ViaPolicyPtr policy = book.createViaPolicyFor("vias", *netClass);
        ASSERT_NE(policy, nullptr);
        std::vector<std::string> names;
        for (const auto& t : policy->types()) names.push_back(t->name());
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(policy->name(), "vias");
        // Besides returning the policy, the call assigns it to the net class and appends it to the
        // book, where it can be found as the first one and by name.
        EXPECT_EQ(netClass->viaPolicy(), policy);
        EXPECT_EQ(book.firstViaPolicy(), policy);
        EXPECT_EQ(book.viaPolicyNamed("vias"), policy);
    }
}

TEST_F(RuleBookFixture, ViaPolicyFollowsTheClassesViaClearanceClass) {
    table->addClass("via");
    addViaType("plain", 0, 3, 10.0, 1);
    // The larger pad on purpose: it wins although plain is smaller, so the clearance class filter
    // comes before the size comparison. The filter uses the VIA slot, as the net class's own
    // clearance class is still 1.
    addViaType("special", 0, 3, 12.0, 2);
    NetClassPtr netClass = rules.obtainNetClass("n");
    netClass->itemClearanceClasses().set(ItemTypeRule::VIA, 2);
    ViaPolicyPtr policy = rules.createViaPolicyFor("n", *netClass);
    ASSERT_EQ(policy->count(), 1);
    EXPECT_EQ(policy->get(0)->name(), "special");
}

// Without a usable via type the result is null and nothing else happens: no empty policy is added
// to the book and the net class keeps its null policy.
TEST_F(RuleBookFixture, NoViaTypesNoPolicy) {
    NetClassPtr netClass = rules.defaultNetClass();
    EXPECT_EQ(rules.createViaPolicyFor("vias", *netClass), nullptr);
    EXPECT_EQ(rules.viaPolicyCount(), 0);
    EXPECT_EQ(netClass->viaPolicy(), nullptr);
}

TEST_F(RuleBookFixture, DefaultViaSizeIsTheLargerEndPadOfTheFirstPolicysFirstType) {
    EXPECT_EQ(rules.defaultViaSize(), 0.0) << "no policy";
    auto empty = std::make_shared<ViaPolicy>("empty");
    rules.appendViaPolicy(empty);
    EXPECT_EQ(rules.defaultViaSize(), 0.0) << "empty first policy";

    struct Case {
        const char* name;
        double firstSize;
        double lastSize;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sizes are those of the pads on layers 0 and 3, so 20 and 30 give 30, and 40 and 30 give
    // 40. A NaN on layer 0 is passed through instead of giving way to the 30.
    const Case cases[] = {
        {"bottom larger", 20, 30, 30}, {"top larger", 40, 30, 40}, {"equal", 25, 25, 25}, {"NaN wins", nan, 30, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto layers4 = layerStack(4);
        auto clearance = ClearanceTable::createDefault(layers4, 0);
        RuleBook book(layers4, clearance);
        auto policy = std::make_shared<ViaPolicy>("p");
        policy->append(std::make_shared<ViaType>("v", padstack("v", 4, 0, 3, c.firstSize, c.lastSize), 1, false,
                                                 clearance));
        // A second type with a larger pad, which must not count: a result of 99 would mean that
        // more than the first type was looked at.
        policy->append(std::make_shared<ViaType>("w", padstack("w", 4, 0, 3, 99), 1, false, clearance));
        book.appendViaPolicy(policy);
        // NaN is unequal to itself, so EXPECT_EQ could not succeed for that case.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(book.defaultViaSize()));
        else
            EXPECT_EQ(book.defaultViaSize(), c.expected);
    }
}

TEST_F(RuleBookFixture, ViaPoliciesAreNumberedOnceAndFoundByNumber) {
    auto a = std::make_shared<ViaPolicy>("a");
    auto b = std::make_shared<ViaPolicy>("b");
    rules.appendViaPolicy(a);
    rules.appendViaPolicy(b);
    // Appending gives a policy its number, counting from 1.
    EXPECT_EQ(a->number(), 1);
    EXPECT_EQ(b->number(), 2);
    EXPECT_EQ(rules.findViaPolicyByNumber(2), b);
    // The empty policy is found under its reserved number without having been appended; other
    // unknown numbers, such as 7, give null.
    EXPECT_EQ(rules.findViaPolicyByNumber(ViaPolicy::EMPTY_POLICY_NUMBER), ViaPolicy::empty());
    EXPECT_EQ(rules.findViaPolicyByNumber(7), nullptr);

    EXPECT_TRUE(rules.removeViaPolicy(*a));
    EXPECT_FALSE(rules.removeViaPolicy(*a));
    EXPECT_EQ(rules.firstViaPolicy(), b);
    // Appended again, a goes behind b but keeps number 1. The next new policy gets 3, so neither 1
    // nor 2 is handed out twice.
    rules.appendViaPolicy(a);
    EXPECT_EQ(a->number(), 1) << "a policy keeps its number";
    auto c = std::make_shared<ViaPolicy>("c");
    rules.appendViaPolicy(c);
    EXPECT_EQ(c->number(), 3);
    EXPECT_EQ(rules.viaPolicyNamed("c"), c);
    // Names are compared with regard to case.
    EXPECT_EQ(rules.viaPolicyNamed("C"), nullptr);
}

TEST_F(RuleBookFixture, NetWidthsComeFromTheNetsClass) {
    Net* net = rules.netTable().addNet("n", 1, false, true);
    NetClassPtr narrow = rules.obtainNetClass("narrow");
    narrow->setHalfWidthAllLayers(80);
    net->setNetClass(narrow);
    EXPECT_EQ(rules.netHalfWidth(1, 2), 80);
    EXPECT_FALSE(rules.isLayerDependentWidth(1));
    // One layer that differs is enough to make the width layer dependent: 80 on layers 0 to 2, 60
    // on layer 3.
    narrow->setHalfWidth(3, 60);
    EXPECT_TRUE(rules.isLayerDependentWidth(1));
    // No net has number 2. Both queries answer with a neutral value, 0 and false, instead of
    // failing.
    EXPECT_EQ(rules.netHalfWidth(2, 0), 0) << "unknown net";
    EXPECT_FALSE(rules.isLayerDependentWidth(2));
}

TEST_F(RuleBookFixture, DefaultItemClearanceClassesLiveOnTheDefaultClass) {
    EXPECT_EQ(rules.defaultItemClearanceClass(ItemTypeRule::AREA), 1);
    // Must precede the VIA setting, which it would otherwise overwrite with 3. The NONE slot is
    // left out and stays 0.
    rules.setDefaultItemClearanceClasses(3);
    rules.setDefaultItemClearanceClass(ItemTypeRule::VIA, 2);
    EXPECT_EQ(rules.defaultItemClearanceClass(ItemTypeRule::VIA), 2);
    EXPECT_EQ(rules.defaultItemClearanceClass(ItemTypeRule::TRACE), 3);
    EXPECT_EQ(rules.defaultItemClearanceClass(ItemTypeRule::NONE), 0);
    EXPECT_EQ(rules.obtainNetClass("x")->itemClearanceClasses().get(ItemTypeRule::VIA), 2);
}

// Each value differs from the default of a fresh rule book, so a setter that did nothing would be
// noticed.
TEST_F(RuleBookFixture, PlainSettingsAreKept) {
    rules.setCopperAreasAreObstacles(true);
    rules.setRuleSetting(12.5);
    rules.setUncompensatedTrees(true);
    rules.setAngleRule(AngleRule::ORTHOGONAL_90);
    EXPECT_TRUE(rules.copperAreasAreObstacles());
    EXPECT_EQ(rules.ruleSetting(), 12.5);
    EXPECT_TRUE(rules.uncompensatedTrees());
    EXPECT_EQ(rules.angleRule(), AngleRule::ORTHOGONAL_90);
}

TEST(AngleRule, OrdinalsNamesAndTheSavedForm) {
    auto values = angleRuleValues();
    // An assert, because the lines below index the values.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], AngleRule::ANY_ANGLE);
    EXPECT_EQ(values[1], AngleRule::DIAGONAL_45);
    EXPECT_EQ(values[2], AngleRule::ORTHOGONAL_90);
    for (AngleRule r : values) {
        EXPECT_EQ(angleRuleFromOrdinal(ordinal(r)), r);
        EXPECT_EQ(angleRuleFromName(name(r)), r);
        EXPECT_FALSE(toString(r).empty());
    }
    // The two lookups fail differently: an ordinal outside 0..2 gives nullopt, an unknown name
    // throws. Callers that read names have to expect the exception.
    EXPECT_EQ(angleRuleFromOrdinal(3), std::nullopt);
    EXPECT_EQ(angleRuleFromOrdinal(-1), std::nullopt);
    EXPECT_THROW(angleRuleFromName("45"), std::invalid_argument);
}

} // namespace
} // namespace marrowick::board
