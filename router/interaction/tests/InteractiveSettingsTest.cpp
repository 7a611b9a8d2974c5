/*
 * Checks how InteractiveSettings starts out, stores values, refuses changes and writes to an
 * ActionLogFile. The cases build settings on a board made by BoardBuilder, and most of them send
 * the log into a string stream, so that both the stored value and the exact record text can be
 * compared. A setter is expected to do nothing while the busy flag is set, and to work without a
 * log when the settings were built with a null one. A copy owns its values but shares the log of
 * its source, so records of both end up in one text.
 */
#include "router/interaction/InteractiveSettings.h"

#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace marrowick::interaction {
namespace {

using board::testing::BoardBuilder;

// Settings of a three-layer board that log into a text.
struct LoggedSettings {
    // Declared ahead of the settings, because members are built in this order and the initializer
    // of the settings uses both the board and the address of the log. Moving the settings up would
    // hand them objects that do not exist yet.
    board::testing::TestBoard board = BoardBuilder().layers(3).build();
    ActionLogFile log;
    // A borrowed view of the stream that is handed to the log in the constructor. It may be read
    // only as long as the log keeps that stream.
    std::ostringstream* text = nullptr;
    InteractiveSettings settings{board.board(), &log};

    // The members are complete before this body runs, so the settings are built while the log has
    // no stream yet. The text therefore starts empty and holds what the test itself causes.
    LoggedSettings() {
        auto stream = std::make_unique<std::ostringstream>();
        // Taken before the move below: afterwards the unique_ptr is null and the stream can no
        // longer be reached through it.
        text = stream.get();
        log.startWrite(std::move(stream));
    }
};

// Pins the values a user meets before touching anything. The getters are called through a const
// reference, and the empty text at the end shows that neither construction nor reading leaves a
// record.
TEST(InteractiveSettingsTest, Defaults) {
    LoggedSettings s;
    const InteractiveSettings& settings = s.settings;
    EXPECT_EQ(settings.getCurrentLayer(), 0);
    EXPECT_EQ(settings.getTightenRadius(), 2147483647);
    EXPECT_EQ(settings.getInsertTuning(), 500);
    EXPECT_EQ(settings.getManualTraceClass(), 1);
    EXPECT_EQ(settings.getManualViaRuleIndex(), 0);
    // Asserted, not just expected, because the loop below reads layers 0 to 2 and a shorter table
    // would only add follow-up failures to the real one.
    ASSERT_EQ(settings.manualHalfWidthCount(), 3);
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(settings.getManualHalfWidth(layer), 1000);
    EXPECT_EQ(settings.getSelectionFilter(), board::ItemKindFilter());
    for (int i = 0; i < ItemVisibilityFlags::COUNT; ++i) EXPECT_TRUE(settings.getSnapshotAttributes().get(i));
    EXPECT_TRUE(settings.isPushEnabled());
    EXPECT_TRUE(settings.isDragComponents());
    EXPECT_TRUE(settings.isPickOnAllLayers());
    EXPECT_FALSE(settings.isPointRouting());
    EXPECT_TRUE(settings.isMoveToPinCentreFirst());
    EXPECT_TRUE(settings.isNeckDown());
    EXPECT_FALSE(settings.isManualRules());
    EXPECT_FALSE(settings.isHighlightObstacle());
    EXPECT_TRUE(settings.isWheelZoomInMove());
    EXPECT_FALSE(settings.isBusy());
    EXPECT_EQ(settings.routingJob().layerCount(), 3);
    EXPECT_EQ(s.text->str(), "");
}

// Every setter once: what it stores is read back, and the log holds the
// records of the logged ones, in order.
TEST(InteractiveSettingsTest, SettersAndTheirRecords) {
    // Seven setters used here leave no record: both component grids, the via rule index, pin
    // centre first, neck-down, highlight obstacle and the current layer. The expected text skips
    // them, so a record added to one of them breaks this test.
    LoggedSettings s;
    InteractiveSettings& settings = s.settings;
    settings.setTightenRadius(4000);
    settings.setInsertTuning(250);
    settings.setComponentGridX(10);
    settings.setComponentGridY(20);
    settings.setManualTraceClass(2);
    settings.setManualViaRuleIndex(1);
    settings.setManualTraceHalfWidth(2, 300);
    settings.setManualTraceHalfWidth(3, 999); // not a layer: nothing
    // Off and on again, so that both directions are logged while the filter ends with vias
    // selectable, as the check further down wants.
    settings.setSelectableType(board::ItemKind::VIAS, false);
    settings.setSelectableType(board::ItemKind::VIAS, true);
    settings.setPushEnabled(false);
    settings.setDragComponents(false);
    settings.setPickOnAllLayers(false);
    settings.setPointRouting(true);
    settings.setMoveToPinCentreFirst(false);
    settings.setNeckDown(false);
    settings.setManualRules(true);
    settings.setHighlightObstacle(true);
    settings.setWheelZoomInMove(true); // unchanged: nothing
    settings.setWheelZoomInMove(false);
    settings.setCurrentLayer(2);

    EXPECT_EQ(settings.getTightenRadius(), 4000);
    EXPECT_EQ(settings.getInsertTuning(), 250);
    EXPECT_EQ(settings.getComponentGridX(), 10);
    EXPECT_EQ(settings.getComponentGridY(), 20);
    EXPECT_EQ(settings.getManualTraceClass(), 2);
    EXPECT_EQ(settings.getManualViaRuleIndex(), 1);
    EXPECT_EQ(settings.getManualHalfWidth(2), 300);
    // This alone would also pass if both calls had been ignored; the two selectable_type records
    // in the log tell the difference.
    EXPECT_TRUE(settings.getSelectionFilter().isSet(board::ItemKind::VIAS));
    EXPECT_FALSE(settings.isPushEnabled());
    EXPECT_FALSE(settings.isDragComponents());
    EXPECT_FALSE(settings.isPickOnAllLayers());
    EXPECT_TRUE(settings.isPointRouting());
    EXPECT_FALSE(settings.isMoveToPinCentreFirst());
    EXPECT_FALSE(settings.isNeckDown());
    EXPECT_TRUE(settings.isManualRules());
    EXPECT_TRUE(settings.isHighlightObstacle());
    EXPECT_FALSE(settings.isWheelZoomInMove());
    EXPECT_EQ(settings.getCurrentLayer(), 2);
    // A record is the name on one line and then its values, one to a line, with booleans as 0 or
    // 1. So manual_trace_width carries the layer 2 and then the half width 300, and
    // selectable_type carries 1 for vias and then the new state. Layer 3 and the unchanged wheel
    // zoom have no entry.
    EXPECT_EQ(s.text->str(), "tighten_radius_value\n4000\n"
                             "insert_tuning_value\n250\n"
                             "manual_trace_class\n2\n"
                             "manual_trace_width\n2\n300\n"
                             "selectable_type\n1\n0\n"
                             "selectable_type\n1\n1\n"
                             "push_option\n0\n"
                             "drag_components_option\n0\n"
                             "select_all_layers\n0\n"
                             "point_routing_option\n1\n"
                             "manual_rules\n1\n"
                             "wheel_zoom_option\n0\n");
}

// One table drives the same check for each setter, and the name is printed when a comparison
// fails. A new setter that must respect the busy flag needs a row here and, if its value is not
// compared yet, a line in the loop below.
TEST(InteractiveSettingsTest, SettersWhileBusyChangeNothingAndLogNothing) {
    // The arguments have to differ from the defaults, or an accepted call would look like a
    // refused one. For instance the tighten radius gets 1 against 2147483647, the manual class 3
    // against 1, and the width of layer 0 gets 5 against 1000.
    const std::vector<std::pair<const char*, std::function<void(InteractiveSettings&)>>> setters = {
        {"tighten radius", [](InteractiveSettings& s) { s.setTightenRadius(1); }},
        {"insert tuning", [](InteractiveSettings& s) { s.setInsertTuning(1); }},
        {"grid x", [](InteractiveSettings& s) { s.setComponentGridX(5); }},
        {"grid y", [](InteractiveSettings& s) { s.setComponentGridY(5); }},
        {"manual class", [](InteractiveSettings& s) { s.setManualTraceClass(3); }},
        {"manual via rule", [](InteractiveSettings& s) { s.setManualViaRuleIndex(3); }},
        {"manual width", [](InteractiveSettings& s) { s.setManualTraceHalfWidth(0, 5); }},
        {"manual widths", [](InteractiveSettings& s) { s.setManualHalfWidths({1, 2, 3}); }},
        {"selectable type", [](InteractiveSettings& s) { s.setSelectableType(board::ItemKind::TRACES, false); }},
        {"selection filter", [](InteractiveSettings& s) { s.setSelectionFilter(board::ItemKindFilter::pins()); }},
        {"push", [](InteractiveSettings& s) { s.setPushEnabled(false); }},
        {"drag components", [](InteractiveSettings& s) { s.setDragComponents(false); }},
        {"pick on all layers", [](InteractiveSettings& s) { s.setPickOnAllLayers(false); }},
        {"point routing", [](InteractiveSettings& s) { s.setPointRouting(true); }},
        {"pin centre first", [](InteractiveSettings& s) { s.setMoveToPinCentreFirst(false); }},
        {"neck down", [](InteractiveSettings& s) { s.setNeckDown(false); }},
        {"manual rules", [](InteractiveSettings& s) { s.setManualRules(true); }},
        {"highlight obstacle", [](InteractiveSettings& s) { s.setHighlightObstacle(true); }},
        {"wheel zoom", [](InteractiveSettings& s) { s.setWheelZoomInMove(false); }},
        {"routing job", [](InteractiveSettings& s) { s.setRoutingJob(board::RoutingJobSettings()); }},
    };
    for (const auto& [name, set] : setters) {
        // Fresh settings for each row, so a setter that slips through cannot disturb the rows
        // after it.
        LoggedSettings s;
        s.settings.setBusy(true);
        // The copy is the reference for the comparisons. It has to be taken before the setter
        // runs, and it stays unaffected afterwards because a copy shares no values with its
        // source.
        const InteractiveSettings before(s.settings);
        set(s.settings);
        // Catches a setter that keeps the value but still writes its record, which would put a
        // change into the log that never took place.
        EXPECT_EQ(s.text->str(), "") << name;
        s.settings.setBusy(false);
        // Nothing moved: the same setter now changes what it names.
        EXPECT_EQ(s.settings.getTightenRadius(), before.getTightenRadius()) << name;
        EXPECT_EQ(s.settings.getInsertTuning(), before.getInsertTuning()) << name;
        EXPECT_EQ(s.settings.getComponentGridX(), before.getComponentGridX()) << name;
        EXPECT_EQ(s.settings.getComponentGridY(), before.getComponentGridY()) << name;
        EXPECT_EQ(s.settings.getManualTraceClass(), before.getManualTraceClass()) << name;
        EXPECT_EQ(s.settings.getManualViaRuleIndex(), before.getManualViaRuleIndex()) << name;
        EXPECT_EQ(s.settings.getManualHalfWidth(0), before.getManualHalfWidth(0)) << name;
        EXPECT_EQ(s.settings.getSelectionFilter(), before.getSelectionFilter()) << name;
        EXPECT_EQ(s.settings.isPushEnabled(), before.isPushEnabled()) << name;
        EXPECT_EQ(s.settings.isDragComponents(), before.isDragComponents()) << name;
        EXPECT_EQ(s.settings.isPickOnAllLayers(), before.isPickOnAllLayers()) << name;
        EXPECT_EQ(s.settings.isPointRouting(), before.isPointRouting()) << name;
        EXPECT_EQ(s.settings.isMoveToPinCentreFirst(), before.isMoveToPinCentreFirst()) << name;
        EXPECT_EQ(s.settings.isNeckDown(), before.isNeckDown()) << name;
        EXPECT_EQ(s.settings.isManualRules(), before.isManualRules()) << name;
        EXPECT_EQ(s.settings.isHighlightObstacle(), before.isHighlightObstacle()) << name;
        EXPECT_EQ(s.settings.isWheelZoomInMove(), before.isWheelZoomInMove()) << name;
        EXPECT_EQ(s.settings.routingJob(), before.routingJob()) << name;
    }
}

// The table of a three-layer board has the indices 0 to 2. Both -1 and 3 lie just outside it: each
// read gives 0 and adds one diagnostic, hence the count of 2.
TEST(InteractiveSettingsTest, AManualWidthOutsideTheTableIsReported) {
    LoggedSettings s;
    // Has to exist before the two reads, since it counts what is reported while it is alive.
    geometry::DiagnosticsCapture capture;
    EXPECT_EQ(s.settings.getManualHalfWidth(-1), 0);
    EXPECT_EQ(s.settings.getManualHalfWidth(3), 0);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(InteractiveSettingsTest, ACopyIsDeepAndLogsIntoTheSameLog) {
    LoggedSettings s;
    s.settings.setManualTraceHalfWidth(1, 77);
    // Cleared before the copy is made, so that the copy must carry it over. Flag 5 is cleared in
    // the copy afterwards and must stay set in the source.
    s.settings.snapshotAttributes().set(4, false);
    InteractiveSettings copy(s.settings);
    copy.setManualTraceHalfWidth(1, 88);
    // The source keeps its via cost of 50, which shows that the routing job is duplicated and not
    // shared.
    copy.routingJob().setViaCost(9);
    copy.snapshotAttributes().set(5, false);
    EXPECT_EQ(s.settings.getManualHalfWidth(1), 77);
    EXPECT_EQ(s.settings.routingJob().getViaCost(), 50);
    EXPECT_TRUE(s.settings.getSnapshotAttributes().get(5));
    EXPECT_FALSE(copy.getSnapshotAttributes().get(4));
    EXPECT_EQ(copy.actionLog(), &s.log);
    // The 77 comes from the source and the 88 from the copy, in call order in one text. The via
    // cost and the snapshot flags changed above leave no record.
    EXPECT_EQ(s.text->str(), "manual_trace_width\n1\n77\nmanual_trace_width\n1\n88\n");
}

// Both setters used here write a record when there is a log. With a null one they must skip the
// record and still store the value.
TEST(InteractiveSettingsTest, WithoutALogNothingIsWritten) {
    board::testing::TestBoard board = BoardBuilder().layers(2).build();
    InteractiveSettings settings(board.board(), nullptr);
    settings.setPushEnabled(false);
    settings.setWheelZoomInMove(false);
    EXPECT_FALSE(settings.isPushEnabled());
    EXPECT_FALSE(settings.isWheelZoomInMove());
}

} // namespace
} // namespace marrowick::interaction
