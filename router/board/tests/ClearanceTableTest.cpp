/*
 * Checks a table of clearances per ordered pair of classes and per layer, together with the maxima
 * it keeps beside them. Stored values are even, while the maxima remember the values as given and
 * don't fall when a value is lowered. Pair (a, b) belongs to row b and is independent of (b, a),
 * so tests that need symmetry set both orders. Lookups, setters and maxima each treat bad indices
 * in their own way: an answer of zero or null, an exception, or clamping.
 */
#include "router/board/ClearanceTable.h"

#include "RuleFixtures.h"
#include "router/board/output/RecordingInfoOutput.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <climits>

namespace marrowick::board {
namespace {

using geometry::DiagnosticsCapture;
using testing::layerStack;

// The classes are named c0, c1 and so on, and the tests look them up and expect them in printed
// text under these names. Class 0 is an ordinary row here, though the bulk setters leave it out.
std::shared_ptr<ClearanceTable> tableOf(int classes, int layers) {
    std::vector<std::string> names;
    for (int i = 0; i < classes; ++i) names.push_back(testing::numbered("c", i));
    return std::make_shared<ClearanceTable>(names, layerStack(layers));
}

// One value passed to setValue(), with what getValue() must return and what the maxima must show
// afterwards; the two differ for odd and negative input.
struct SetValueCase {
    const char* name;
    std::int32_t value;
    std::int32_t stored;
    std::int32_t maxAfter; // row and table maximum on the layer
};

TEST(ClearanceTable, SetValueRoundsUpToEvenAndKeepsTheGivenValueAsMaximum) {
    const SetValueCase cases[] = {
        {"even", 10, 10, 10},
        {"odd is raised", 7, 8, 7},
        {"one", 1, 2, 1},
        {"zero", 0, 0, 0},
        {"negative stores zero, maxima unchanged", -5, 0, 0},
        {"largest odd int is lowered instead of overflowing", INT32_MAX, INT32_MAX - 1, INT32_MAX},
        {"largest even int", INT32_MAX - 1, INT32_MAX - 1, INT32_MAX - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf(3, 2);
        // With the value 7 the pair reads back as 8 while the maxima say 7. Classes 1 and 2 differ
        // on purpose, so that a mix-up of row and column shows.
        table->setValue(1, 2, 0, c.value);
        EXPECT_EQ(table->getValue(1, 2, 0), c.stored);
        EXPECT_EQ(table->getValue(2, 1, 0), 0) << "only (a, b) is set";
        EXPECT_EQ(table->getValue(1, 2, 1), 0) << "only the one layer";
        EXPECT_EQ(table->maxOnLayer(0), c.maxAfter);
        EXPECT_EQ(table->maxOfClassOnLayer(2, 0), c.maxAfter) << "the pair (a, b) lives in row b";
        EXPECT_EQ(table->maxOfClassOnLayer(1, 0), 0);
        EXPECT_EQ(table->maxOnLayer(1), 0);
    }
}

TEST(ClearanceTable, MaximaNeverDecrease) {
    auto table = tableOf(2, 1);
    table->setValue(1, 1, 0, 30);
    // The second, lower value replaces the stored one, but the maxima still answer 30: they are
    // upper bounds, not the largest current value.
    table->setValue(1, 1, 0, 4);
    EXPECT_EQ(table->getValue(1, 1, 0), 4);
    EXPECT_EQ(table->maxOnLayer(0), 30);
    EXPECT_EQ(table->maxOfClassOnLayer(1, 0), 30);
}

TEST(ClearanceTable, DefaultTableHasTwoNamedClassesAndTheValueOnClassOne) {
    auto table = ClearanceTable::createDefault(layerStack(3), 7);
    ASSERT_EQ(table->classCount(), 2);
    EXPECT_EQ(table->layerCount(), 3);
    EXPECT_EQ(*table->className(0), ClearanceTable::NO_CLASS_NAME);
    EXPECT_EQ(*table->className(1), ClearanceTable::DEFAULT_CLASS_NAME);
    for (int layer = 0; layer < 3; ++layer) {
        // The 7 passed in is stored as 8, and half of that is the compensation of 4 checked below;
        // the maximum stays 7.
        EXPECT_EQ(table->getValue(1, 1, layer), 8);
        EXPECT_EQ(table->getValue(0, 1, layer), 0);
        EXPECT_EQ(table->getValue(0, 0, layer), 0);
        EXPECT_EQ(table->maxOnLayer(layer), 7);
    }
    EXPECT_EQ(table->compensationValue(1, 0), 4);
}

TEST(ClearanceTable, OutOfRangeLookupsAnswerZeroOrNullWithAWarning) {
    auto table = ClearanceTable::createDefault(layerStack(2), 10);
    EXPECT_EQ(table->getValue(-1, 0, 0), 0);
    EXPECT_EQ(table->getValue(0, table->classCount(), 0), 0);
    EXPECT_EQ(table->getValue(1, 1, table->layerCount()), 0);
    EXPECT_EQ(table->getValue(1, 1, -1), 0);
    EXPECT_EQ(table->getValue(INT_MIN, 1, 0), 0);
    EXPECT_EQ(table->classIndex("missing"), -1);
    EXPECT_EQ(table->classIndex("default"), 1);

    // Capturing starts only here, so the count of 2 belongs to className() and row() and says
    // nothing about the lookups above.
    DiagnosticsCapture capture;
    EXPECT_EQ(table->className(2), nullptr);
    EXPECT_EQ(table->row(-1), nullptr);
    EXPECT_EQ(capture.count(), 2u);

    // Writing with a bad class or layer throws, whereas reading with one answers 0.
    EXPECT_THROW(table->setValue(2, 0, 0, 1), std::out_of_range);
    EXPECT_THROW(table->setValue(0, 0, 2, 1), std::out_of_range);
}

TEST(ClearanceTable, MaximaClampTheirIndices) {
    auto table = tableOf(3, 2);
    table->setValue(1, 2, 1, 40);
    table->setValue(2, 2, 0, 20);
    // Layer 5 is taken as the last layer, 1, and layer -3 as layer 0. In the same way class 9 on
    // layer 9 becomes class 2 on layer 1, which gives 40.
    EXPECT_EQ(table->maxOnLayer(5), 40);
    EXPECT_EQ(table->maxOnLayer(-3), 20);
    EXPECT_EQ(table->maxOfClassOnLayer(9, 9), 40);
    EXPECT_EQ(table->maxOfClassOnLayer(-1, 0), 0);
}

TEST(ClearanceTable, CompensationValueIsTheRoundedUpHalfOfTheClassWithItself) {
    auto table = tableOf(3, 1);
    table->setValue(2, 2, 0, 8);
    table->setValue(1, 1, 0, 5); // stored as 6
    EXPECT_EQ(table->compensationValue(2, 0), 4);
    EXPECT_EQ(table->compensationValue(1, 0), 3);
    EXPECT_EQ(table->compensationValue(0, 0), 0);
    // A class out of range gives 0 and isn't clamped; clamping to class 2 would give 4.
    EXPECT_EQ(table->compensationValue(7, 0), 0);
}

TEST(ClearanceTable, AddClassStartsWithTheClearancesOfClassOne) {
    auto table = tableOf(3, 2);
    // Fills both orders of each pair with class 1, class 0 included, since the new class has to
    // take over its row and its column.
    for (int other = 0; other < 3; ++other) {
        table->setAllLayers(1, other, 10);
        table->setAllLayers(other, 1, 10);
    }
    // A value that class 1 doesn't have, so a new class copied from the last class instead would
    // be noticed.
    table->setAllLayers(2, 2, 30);
    ASSERT_TRUE(table->addClass("new"));
    ASSERT_EQ(table->classCount(), 4);
    EXPECT_EQ(table->classIndex("new"), 3);
    for (int layer = 0; layer < 2; ++layer) {
        for (int other = 0; other < 4; ++other) {
            SCOPED_TRACE(other);
            EXPECT_EQ(table->getValue(3, other, layer), 10);
            EXPECT_EQ(table->getValue(other, 3, layer), 10);
        }
        EXPECT_EQ(table->getValue(2, 2, layer), 30) << "old values stay";
        EXPECT_EQ(table->maxOfClassOnLayer(3, layer), 10);
    }
    // A name already in use is refused and the table keeps its size.
    EXPECT_FALSE(table->addClass("new"));
    EXPECT_FALSE(table->addClass("c1"));
    EXPECT_EQ(table->classCount(), 4);
}

TEST(ClearanceTable, AddClassKeepsExistingValuesAndMaxima) {
    auto table = tableOf(3, 3);
    table->setValue(2, 1, 2, 50);
    // Lowering 50 to 12 sets the maximum apart from the value. If adding a class rebuilt the
    // maxima from the stored values, 12 would come out instead of 50.
    table->setValue(2, 1, 2, 12);
    table->setValue(1, 2, 0, 6);
    ASSERT_TRUE(table->addClass("x"));
    ASSERT_TRUE(table->addClass("y"));
    EXPECT_EQ(table->getValue(2, 1, 2), 12);
    EXPECT_EQ(table->getValue(1, 2, 0), 6);
    EXPECT_EQ(table->maxOfClassOnLayer(1, 2), 50);
    EXPECT_EQ(table->maxOnLayer(2), 50);
    EXPECT_EQ(*table->className(2), "c2");
}

// There is no class 1 to copy from yet; the added class becomes class 1 itself and starts with
// zeros.
TEST(ClearanceTable, AddClassToATableOfOnlyClassZero) {
    auto table = tableOf(1, 2);
    ASSERT_TRUE(table->addClass("one"));
    EXPECT_EQ(table->classCount(), 2);
    EXPECT_EQ(table->getValue(1, 1, 0), 0);
    EXPECT_EQ(table->getValue(1, 0, 1), 0);
}

TEST(ClearanceTable, RemoveClassKeepsTheOtherValuesAndRenumbers) {
    auto table = tableOf(4, 2);
    // A value per pair that tells the pair and the layer apart.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int layer = 0; layer < 2; ++layer) table->setValue(a, b, layer, 100 * a + 10 * b + 2 * layer);
    // Holding the row keeps it alive past its removal, so that its index can be seen to turn to
    // -1.
    auto removedRow = table->row(2);
    table->removeClass(2);
    ASSERT_EQ(table->classCount(), 3);
    EXPECT_EQ(*table->className(2), "c3");
    EXPECT_EQ(removedRow->index(), -1);
    EXPECT_EQ(table->row(2)->index(), 2);
    // Maps each new class number to its old one. New pair (2, 1) on layer 1 was (3, 1), so it must
    // still read 300 + 10 + 2 = 312.
    const int oldClass[] = {0, 1, 3};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int layer = 0; layer < 2; ++layer)
                EXPECT_EQ(table->getValue(a, b, layer), 100 * oldClass[a] + 10 * oldClass[b] + 2 * layer)
                    << a << "," << b << " on " << layer;
    EXPECT_EQ(table->maxOnLayer(0), 330) << "the table maximum stays";
    EXPECT_EQ(table->maxOfClassOnLayer(2, 0), 330) << "old row 3 keeps its maxima";
    EXPECT_THROW(table->removeClass(3), std::out_of_range);
}

TEST(ClearanceTable, BulkSettersTouchTheirLayersAndNeverClassZero) {
    auto table = tableOf(3, 4);
    table->setAll(6);
    for (int layer = 0; layer < 4; ++layer) {
        EXPECT_EQ(table->getValue(1, 2, layer), 6);
        EXPECT_EQ(table->getValue(2, 2, layer), 6);
        EXPECT_EQ(table->getValue(0, 2, layer), 0);
        EXPECT_EQ(table->getValue(2, 0, layer), 0);
    }
    // The layer comes first, then the value: layer 3 gets 2 and the others keep 6.
    table->setOnLayer(3, 2);
    EXPECT_EQ(table->getValue(1, 1, 3), 2);
    EXPECT_EQ(table->getValue(1, 1, 2), 6);

    // Of the four layers only 1 and 2 are inner, so the outer ones keep 6 and 2.
    table->setInnerLayers(1, 2, 20);
    EXPECT_EQ(table->getValue(1, 2, 0), 6);
    EXPECT_EQ(table->getValue(1, 2, 1), 20);
    EXPECT_EQ(table->getValue(1, 2, 2), 20);
    EXPECT_EQ(table->getValue(1, 2, 3), 2);
    EXPECT_EQ(table->getValue(2, 1, 1), 6) << "one order only";
}

TEST(ClearanceTable, LayerDifferencesOfAPair) {
    struct Case {
        const char* name;
        int layers;
        std::vector<std::int32_t> values;
        bool innerDiffer;
        bool layersDiffer;
    };
    // Inner layers are those between the first and the last. With three layers only layer 1 is
    // left, which has nothing to differ from, yet the layers as a whole do differ.
    const Case cases[] = {
        {"all equal", 4, {4, 4, 4, 4}, false, false},
        {"outer differs", 4, {2, 4, 4, 4}, false, true},
        {"inner differs", 4, {4, 4, 6, 4}, true, true},
        {"bottom only", 4, {4, 4, 4, 8}, false, true},
        {"three layers: inner range empty", 3, {4, 6, 8}, false, true},
        {"two layers", 2, {4, 6}, false, true},
        {"one layer", 1, {4}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf(3, c.layers);
        for (int layer = 0; layer < c.layers; ++layer)
            table->setValue(1, 2, layer, c.values[static_cast<std::size_t>(layer)]);
        EXPECT_EQ(table->innerLayersDiffer(1, 2), c.innerDiffer);
        EXPECT_EQ(table->layersDiffer(1, 2), c.layersDiffer);
        // Pair (1, 2) is found in row 2 at entry 1, so the row is chosen by the second class.
        EXPECT_EQ(table->row(2)->entry(1).isLayerDependent(), c.layersDiffer);
    }
}

TEST(ClearanceTable, SameClearancesComparesTheRowsFromClassOneUp) {
    auto table = tableOf(4, 2);
    table->setAll(10);
    EXPECT_TRUE(table->sameClearances(2, 3));
    table->setValue(0, 2, 0, 50); // class 0 does not count
    EXPECT_TRUE(table->sameClearances(2, 3));
    // Row 3 now has 12 against class 1 on layer 1, where row 2 still has 10; one layer is enough
    // to make them differ.
    table->setValue(1, 3, 1, 12);
    EXPECT_FALSE(table->sameClearances(2, 3));
    EXPECT_TRUE(table->sameClearances(3, 3));
    // Class 4 is out of range in a table of four classes, and that counts as not the same.
    EXPECT_FALSE(table->sameClearances(2, 4));
    EXPECT_FALSE(table->sameClearances(-1, 2));
    // With only class 0 there is no row to compare, so the answer is true even for class 5, which
    // doesn't exist.
    EXPECT_TRUE(tableOf(1, 1)->sameClearances(0, 5)) << "a table of one class";

    EXPECT_TRUE(table->row(2)->entry(1).equals(table->row(2)->entry(3)));
    EXPECT_FALSE(table->row(3)->entry(1).equals(table->row(2)->entry(1)));
}

TEST(ClearanceTable, RowDescribesItsClearancesPerClass) {
    auto table = tableOf(3, 2);
    // A clearance that is equal on all layers is printed as one number, and one that varies is
    // listed layer by layer. Class 0 gets no line.
    table->setAllLayers(1, 2, 10);
    table->setValue(2, 2, 0, 4);
    table->setValue(2, 2, 1, 6);
    RecordingInfoOutput out;
    table->row(2)->printInfo(out, Locale::english());
    const std::vector<std::string> expected = {
        "clearance class c2",
        "clearance against c1: 10",
        "clearance against c2: on layer L0 4, on layer L1 6",
    };
    EXPECT_EQ(out.lines(), expected);
}

} // namespace
} // namespace marrowick::board
