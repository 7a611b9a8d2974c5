#include "router/interaction/BoardStatusBar.h"

#include "router/interaction/RecordingStatusFields.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

// The fields are declared before the bar because the bar's initializer uses them; members are
// built in this order and destroyed in reverse, so the fields outlive the bar.
struct Bar {
    RecordingStatusFields fields;
    BoardStatusBar bar{fields, board::Locale::english()};
};

TEST(BoardStatusBarTest, TheSameAddOnTextIsWrittenOnce) {
    Bar b;
    b.fields.clearWrites();
    b.bar.showAddOnMessage("net GND");
    b.bar.showAddOnMessage("net GND");
    ASSERT_EQ(b.fields.writes().size(), 1u);
    EXPECT_EQ(b.fields.addOn(), "Info: net GND");
}

// Freezing holds back the message, add-on, layer and position texts, and both clear calls as well.
// The earlier texts must survive all six calls.
TEST(BoardStatusBarTest, FrozenBarKeepsItsTextsButNotItsCounts) {
    Bar b;
    b.bar.setMessage("before");
    b.bar.showLayer("Top");
    b.bar.showMousePosition(geometry::RealPoint(1.5, 2.0));
    b.bar.setFrozen(true);
    b.fields.clearWrites();
    b.bar.setMessage("after");
    b.bar.showAddOnMessage("net GND");
    b.bar.showLayer("Bottom");
    b.bar.showMousePosition(geometry::RealPoint(3.0, 4.0));
    b.bar.clear();
    b.bar.clearAddOnMessage();
    EXPECT_TRUE(b.fields.writes().empty());
    EXPECT_EQ(b.fields.message(), "before");
    EXPECT_EQ(b.fields.layer(), "Layer Top");
    EXPECT_EQ(b.fields.position(), "(1.5, 2)");
    // The count displays write through.
    b.bar.showRoutingProgress(10, 4, 6, 1);
    // The counts share the add-on and layer fields, so they replace "Layer Top" even though the
    // bar is still frozen.
    EXPECT_EQ(b.fields.addOn(), "to route: 10, routed: 4");
    EXPECT_EQ(b.fields.layer(), "remaining: 6, failed: 1");
    // The add-on text given while frozen was not taken: after thawing it is
    // written.
    b.bar.setFrozen(false);
    b.fields.clearWrites();
    b.bar.showAddOnMessage("net GND");
    EXPECT_EQ(b.fields.writes().size(), 1u);
    EXPECT_EQ(b.fields.addOn(), "Info: net GND");
}

TEST(BoardStatusBarTest, ClearKeepsThePosition) {
    Bar b;
    b.bar.setMessage("m");
    b.bar.showAddOnMessage("a");
    b.bar.showLayer("Top");
    b.bar.showMousePosition(geometry::RealPoint(-2.0, 0.25));
    b.bar.clear();
    EXPECT_EQ(b.fields.message(), "");
    EXPECT_EQ(b.fields.addOn(), "");
    EXPECT_EQ(b.fields.layer(), "");
    EXPECT_EQ(b.fields.position(), "(-2, 0.25)");
    // The add-on text was forgotten too: the same text is shown again.
    b.bar.showAddOnMessage("a");
    EXPECT_EQ(b.fields.addOn(), "Info: a");
}

TEST(BoardStatusBarTest, NoPointChangesNothing) {
    Bar b;
    b.bar.showMousePosition(geometry::RealPoint(1.0, 1.0));
    b.fields.clearWrites();
    // An empty optional means there is no position to show; the last one stays instead of being
    // blanked.
    b.bar.showMousePosition(std::nullopt);
    EXPECT_TRUE(b.fields.writes().empty());
}

TEST(BoardStatusBarTest, CountDisplays) {
    Bar b;
    b.bar.showOptimizerProgress(17, 12.3456789);
    EXPECT_EQ(b.fields.addOn(), "vias: 17");
    EXPECT_EQ(b.fields.layer(), "trace length: 12.3457");
    b.bar.showFanoutProgress(2, 31);
    EXPECT_EQ(b.fields.addOn(), "fanout pass 2:");
    // The blank at the end belongs to the expected text.
    EXPECT_EQ(b.fields.layer(), "pins to fan out: 31 ");
    b.bar.showSelectionProgress(3, 1, 5);
    EXPECT_EQ(b.fields.addOn(), "to route: 5");
    EXPECT_EQ(b.fields.layer(), "selection routed: 3, failed: 1");
}

TEST(BoardStatusBarTest, GermanNumbers) {
    RecordingStatusFields fields;
    BoardStatusBar bar(fields, board::Locale::german());
    bar.showOptimizerProgress(1, 12.3456789);
    EXPECT_EQ(fields.layer(), "Leiterbahnlänge: 12,3457");
    bar.showMousePosition(geometry::RealPoint(1.5, -2.25));
    // The comma is the decimal mark here, so a semicolon has to part the two coordinates.
    EXPECT_EQ(fields.position(), "(1,5; -2,25)");
    bar.showLayer("Oben");
    EXPECT_EQ(fields.layer(), "Lage Oben");
}

} // namespace
} // namespace marrowick::interaction
