/*
 * Checks the table that keeps a board's components: numbering, lookup, moves, turns and side
 * changes, undo and redo, and the printed description. Changes go through the table by component
 * number, and the tests read the result back through table.get(). Numbers count from 1 in the
 * order of creation and, unlike names, do not repeat. newSnapshot() marks a state that undo() can
 * return to, so it has to come before the change to be undone.
 */
#include "router/board/ComponentTable.h"

#include "router/board/output/RecordingInfoOutput.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/PartSwapGroups.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marrowick::board;
using marrowick::designfile::PackagePin;
using marrowick::designfile::PackagePtr;
using marrowick::designfile::Packages;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::IntegerVector;

namespace {

// Gives each test an empty table and two packages of the same name, one for each side. The
// packages are made by the store declared first, so the order of the members matters.
struct ComponentFixture : ::testing::Test {
    Packages packages{nullptr};
    PackagePtr front = packages.add("SOIC8", {PackagePin("1", 1, IntegerVector(0, 0), 0)}, std::nullopt, {}, {}, {},
                                    true);
    PackagePtr back = packages.add("SOIC8", {PackagePin("1", 1, IntegerVector(0, 0), 0)}, std::nullopt, {}, {}, {},
                                   false);
    ComponentTable table;

    ComponentPtr place(const std::string& name, IntegerPoint at, double rotation = 0, bool onFront = true) {
        return table.add(name, at, rotation, onFront, front, back, true);
    }
};

TEST(ComponentTest, RotationIsNormalised) {
    // Results lie from 0 up to but not including 360: -450 + 720 gives 270, and 810 - 720 gives
    // 90.
    const std::pair<double, double> cases[] = {
        {0, 0}, {360, 0}, {-90, 270}, {-450, 270}, {810, 90}, {359.5, 359.5}, {-360, 0}, {720.25, 0.25},
    };
    for (const auto& [given, stored] : cases) {
        SCOPED_TRACE(given);
        EXPECT_DOUBLE_EQ(Component::normaliseRotation(given), stored);
    }
    // Values where repeated subtraction would not end in time, or at all.
    const double huge = Component::normaliseRotation(1e300);
    // Near 1e300 doubles lie so far apart that subtracting 360 changes nothing. Only the range of
    // the result is checked, not its exact value.
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 360);
    // Infinity has no remainder, so the result is NaN and a caller cannot count on a value from 0
    // to 360.
    EXPECT_TRUE(std::isnan(Component::normaliseRotation(std::numeric_limits<double>::infinity())));
}

TEST_F(ComponentFixture, ComponentsAreNumberedInTheOrderOfCreation) {
    ComponentPtr a = table.add(IntegerPoint(0, 0), 0, true, front);
    // No location means not placed: the component still takes number 2 and is included in count(),
    // but placedComponents() leaves it out.
    ComponentPtr b = table.add(std::nullopt, 0, true, front);
    ComponentPtr c = table.add(IntegerPoint(5, 5), 360, false, front);
    EXPECT_EQ(a->no(), 1);
    EXPECT_EQ(b->no(), 2);
    EXPECT_EQ(c->no(), 3);
    EXPECT_EQ(a->name(), "Component_1");
    EXPECT_EQ(c->name(), "Component_3");
    EXPECT_FALSE(a->isPositionFixed());
    EXPECT_EQ(c->packageBack(), front);
    EXPECT_EQ(c->getRotation(), 0);
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(table.get(2), b);
    EXPECT_EQ(table.placedComponents(), (std::vector<ComponentPtr>{a, c}));
}

TEST_F(ComponentFixture, LookupsByNumberAndName) {
    ComponentPtr first = place("U1", IntegerPoint(0, 0));
    place("U1", IntegerPoint(10, 0));
    // Names may repeat; the lookup by name gives the component created first.
    EXPECT_EQ(table.get("U1"), first);
    EXPECT_EQ(table.get("U9"), nullptr);
    DiagnosticsCapture capture;
    // Valid numbers are 1 and 2 here. Each bad number gives null and one diagnostic; the moveBy()
    // below adds the third.
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.get(3), nullptr);
    EXPECT_EQ(capture.count(), 2u);
    // A bad number changes nothing and breaks nothing.
    table.moveBy(7, IntegerVector(1, 1));
    EXPECT_EQ(capture.count(), 3u);
}

TEST_F(ComponentFixture, ThePackageFollowsTheSide) {
    place("U1", IntegerPoint(10, 5));
    EXPECT_EQ(table.get(1)->getPackage(), front);
    table.changeSide(1, IntegerPoint(2, 0));
    ComponentPtr u1 = table.get(1);
    EXPECT_FALSE(u1->isOnFront());
    EXPECT_EQ(u1->getPackage(), back);
    // The side change mirrors at the vertical line through the given point: 2 * 2 - 10 = -6, while
    // y stays 5.
    EXPECT_EQ(u1->getLocation(), IntegerPoint(-6, 5));
    EXPECT_EQ(u1->getRotation(), 0);
}

TEST_F(ComponentFixture, TurnsAndRotations) {
    place("U1", IntegerPoint(10, 0), 30);
    table.turn90Degree(1, 1, IntegerPoint(0, 0));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(0, 10));
    EXPECT_DOUBLE_EQ(table.get(1)->getRotation(), 120);
    // Three quarter turns back equal one forward, so (0, 10) goes to (-10, 0); the rotation is 120
    // - 270 = -150, stored as 210.
    table.turn90Degree(1, -3, IntegerPoint(0, 0));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(-10, 0));
    EXPECT_DOUBLE_EQ(table.get(1)->getRotation(), 210);
    table.rotate(1, 45, IntegerPoint(0, 0));
    // The exact point is about (-7.07, -7.07); locations are integers, so it is rounded.
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(-7, -7));
    EXPECT_DOUBLE_EQ(table.get(1)->getRotation(), 255);
    table.rotate(1, 0, IntegerPoint(100, 100));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(-7, -7));
}

// With the setting on, a component on the back has the angle subtracted, 0 - 90 stored as 270,
// while one on the front has it added. The location turns the same way for both.
TEST_F(ComponentFixture, MirrorAfterRotationTurnsBackSideRotationsTheOtherWay) {
    table.setMirrorAfterRotation(true);
    place("U1", IntegerPoint(10, 0), 0, false);
    place("U2", IntegerPoint(10, 0), 0, true);
    table.rotate(1, 90, IntegerPoint(0, 0));
    table.rotate(2, 90, IntegerPoint(0, 0));
    EXPECT_DOUBLE_EQ(table.get(1)->getRotation(), 270);
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(0, 10));
    EXPECT_DOUBLE_EQ(table.get(2)->getRotation(), 90);
    EXPECT_EQ(table.get(2)->getLocation(), IntegerPoint(0, 10));
}

TEST_F(ComponentFixture, AnUnplacedComponentStaysUnplacedButTurns) {
    table.add("J1", std::nullopt, 0, true, front, back, false);
    // There is no location to shift, turn or mirror, so these three calls alter only the rotation
    // and the side.
    table.moveBy(1, IntegerVector(5, 5));
    table.turn90Degree(1, 1, IntegerPoint(1, 1));
    table.changeSide(1, IntegerPoint(1, 1));
    ComponentPtr j1 = table.get(1);
    EXPECT_FALSE(j1->isPlaced());
    EXPECT_DOUBLE_EQ(j1->getRotation(), 90);
    EXPECT_FALSE(j1->isOnFront());
}

TEST_F(ComponentFixture, AZeroTurnChangesNothingButIsSavedForUndo) {
    place("U1", IntegerPoint(3, 4), 90);
    table.newSnapshot();
    table.turn90Degree(1, 0, IntegerPoint(0, 0));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(3, 4));
    EXPECT_DOUBLE_EQ(table.get(1)->getRotation(), 90);
    std::vector<int> restored;
    EXPECT_TRUE(table.undo([&](const ComponentPtr& c) { restored.push_back(c->no()); }));
    EXPECT_EQ(restored, std::vector<int>{1});
}

// Two components of one name used to share one entry of the undo store, so
// that one of them disappeared on undo; the store is keyed by number.
TEST_F(ComponentFixture, ComponentsOfOneNameKeepTheirOwnHistory) {
    DiagnosticsCapture capture;
    ComponentPtr first = place("R1", IntegerPoint(0, 0));
    ComponentPtr second = place("R1", IntegerPoint(100, 0));
    table.newSnapshot();
    // The two moves go in different directions, so histories mixed up between the components would
    // show in the locations.
    table.moveBy(1, IntegerVector(1, 0));
    table.moveBy(2, IntegerVector(0, 1));
    EXPECT_EQ(capture.count(), 0u);

    std::vector<int> seen;
    const auto observer = [&](const ComponentPtr& c) { seen.push_back(c->no()); };
    ASSERT_TRUE(table.undo(observer));
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(0, 0));
    EXPECT_EQ(table.get(2)->getLocation(), IntegerPoint(100, 0));
    EXPECT_EQ(table.get(1)->no(), 1);
    EXPECT_EQ(table.get(2)->no(), 2);

    ASSERT_TRUE(table.redo(nullptr));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(1, 0));
    EXPECT_EQ(table.get(2)->getLocation(), IntegerPoint(100, 1));

    seen.clear();
    // Rebuilding reports both components in number order and keeps their present state, here the
    // one after the redo.
    table.rebuildList(observer);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(table.get(2)->getLocation(), IntegerPoint(100, 1));
    EXPECT_EQ(capture.count(), 0u);
}

TEST_F(ComponentFixture, UndoAndRedoAtTheEnds) {
    place("U1", IntegerPoint(0, 0));
    EXPECT_FALSE(table.undo(nullptr));
    EXPECT_FALSE(table.redo(nullptr));
    table.newSnapshot();
    table.moveBy(1, IntegerVector(5, 0));
    table.newSnapshot();
    table.moveBy(1, IntegerVector(5, 0));
    // Two snapshots allow two undo steps, from x = 10 to 5 and then to 0; a third finds nothing to
    // return to.
    EXPECT_TRUE(table.undo(nullptr));
    EXPECT_TRUE(table.undo(nullptr));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(0, 0));
    EXPECT_FALSE(table.undo(nullptr));
    EXPECT_TRUE(table.redo(nullptr));
    EXPECT_EQ(table.get(1)->getLocation(), IntegerPoint(5, 0));
    // A change after an undo drops what could still be redone.
    table.changeSide(1, IntegerPoint(0, 0));
    EXPECT_FALSE(table.redo(nullptr));
}

TEST_F(ComponentFixture, AnUndoneAdditionLeavesTheListAndRedoBringsItBack) {
    place("U1", IntegerPoint(0, 0));
    table.newSnapshot();
    ComponentPtr u2 = place("U2", IntegerPoint(5, 0));
    std::vector<int> seen;
    ASSERT_TRUE(table.undo([&](const ComponentPtr& c) { seen.push_back(c->no()); }));
    // An undone component is no placed part of the board any more.
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(table.placedComponents().size(), 1u);
    ASSERT_TRUE(table.redo(nullptr));
    EXPECT_EQ(table.count(), 2);
    // Redo brings back the same object under the same number, so the pointer taken before the undo
    // matches the table again.
    EXPECT_EQ(table.get(2), u2);
}

TEST_F(ComponentFixture, ACopyIsEqualButSeparate) {
    ComponentPtr u1 = place("U1", IntegerPoint(1, 2), 45);
    auto copy = u1->copy();
    EXPECT_NE(copy.get(), u1.get());
    EXPECT_EQ(copy->compareTo(*u1), 0);
    EXPECT_EQ(copy->getLocation(), u1->getLocation());
    EXPECT_EQ(copy->getPackage(), u1->getPackage());
    ComponentPtr u2 = place("A9", IntegerPoint(0, 0));
    // compareTo() goes by number, so U1 with 1 comes before A9 with 2; compareNames() goes by name
    // and gives the opposite order.
    EXPECT_LT(u1->compareTo(*u2), 0);
    EXPECT_GT(u1->compareNames(*u2), 0);
}

TEST_F(ComponentFixture, DescriptionOfPlacedAndUnplacedComponents) {
    marrowick::designfile::PartSwapGroups groups;
    auto u1 = table.add("U1", IntegerPoint(1500, -200), 90, false, front, back, true);
    auto part = groups.add("LM358", {});
    u1->setLibraryPart(part);
    RecordingInfoOutput output;
    u1->printInfo(output, Locale::english());
    EXPECT_EQ(output.text(), "component U1, at (1500; -200), rotation 90, back, package [SOIC8], library part [LM358]\n");
    const auto links = output.links();
    ASSERT_EQ(links.size(), 2u);
    // Both packages print as SOIC8, so only the link shows that the back package was chosen. Links
    // follow the order of the text.
    EXPECT_EQ(links[0].objects[0], back);
    EXPECT_EQ(links[1].objects[0], part);

    ComponentPtr j1 = table.add("J1", std::nullopt, 0, true, front, back, false);
    RecordingInfoOutput german;
    j1->printInfo(german, Locale::german());
    // An unplaced component has its location, rotation and side left out, and no library part is
    // printed because none was set.
    EXPECT_EQ(german.text(), "Bauteil J1, nicht platziert, Bauform [SOIC8]\n");
}

} // namespace
