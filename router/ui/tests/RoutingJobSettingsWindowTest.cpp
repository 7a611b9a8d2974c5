/*
 * Checks that the routing job window and its detail window write the user's input straight into
 * the routing job settings of the open board. Each test opens a small design in a scratch folder,
 * works the controls as a user would, and reads the settings back through the controller. Since
 * the settings are held by reference, a test can also change them directly and see how the
 * controls follow. Fields are checked twice where input is corrected or refused: for the stored
 * value and for the text shown afterwards.
 */
#include "router/ui/AutorouteDetailWindow.h"
#include "router/ui/NumberField.h"
#include "router/ui/RoutingJobSettingsWindow.h"
#include "router/ui/tests/SettingsWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace marrowick::ui {
namespace {

using testing::ScratchFolder;
using testing::settingsTestDesign;
using testing::typeInto;

class RoutingJobSettingsWindowTest : public testing::SettingsWindowFixture {
protected:
    // The cast is not checked at run time, so the index and the window type must belong together.
    static RoutingJobSettingsWindow& routingJobWindow(const BoardWindow& window) {
        return *static_cast<RoutingJobSettingsWindow*>(window.secondaryWindow(SecondaryWindowIndex::ROUTING_JOB_SETTINGS));
    }
    // Returns a reference into the live settings, so a test can fetch it once and still see what
    // later clicks store.
    static board::RoutingJobSettings& routingJob(const BoardWindow& window) {
        return window.controller().getSettings()->routingJob();
    }
};

TEST_F(RoutingJobSettingsWindowTest, OneRowPerSignalLayerInLayerOrder) {
    for (const int layers : {1, 2, 4}) {
        SCOPED_TRACE(layers);
        ScratchFolder folder("routing_job_rows");
        std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(layers));
        ASSERT_TRUE(window);
        RoutingJobSettingsWindow& w = routingJobWindow(*window);
        ASSERT_EQ(w.signalLayerRows(), layers);
        EXPECT_EQ(w.detailWindow().signalLayerRows(), layers);
        // Rows count from 0 but the layer names from 1, so row 0 shows L1.
        for (int i = 0; i < layers; ++i) EXPECT_EQ(w.layerNameLabel(i).text(), QString("L%1").arg(i + 1));
    }
}

TEST_F(RoutingJobSettingsWindowTest, ControlsSetTheSettingsAtOnceWithoutLogging) {
    ScratchFolder folder("routing_job_controls");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    RoutingJobSettingsWindow& w = routingJobWindow(*window);
    board::RoutingJobSettings& job = routingJob(*window);

    // click() toggles the box, which starts checked. The first check ties the setting to the box,
    // the second fixes the direction, so that both being wrong together is noticed.
    w.layerActiveBox(1).click();
    EXPECT_EQ(job.isLayerActive(1), w.layerActiveBox(1).isChecked());
    EXPECT_FALSE(job.isLayerActive(1));
    const bool horizontal = job.isPreferredHorizontal(0);
    // Index 0 stands for horizontal and 1 for the other direction, so this picks the opposite of
    // the current one. Setting the index in code does not emit activated, which Qt sends for a
    // user's choice, so the test emits it itself.
    w.directionBox(0).setCurrentIndex(horizontal ? 1 : 0);
    emit w.directionBox(0).activated(horizontal ? 1 : 0);
    EXPECT_EQ(job.isPreferredHorizontal(0), !horizontal);
    w.viasAllowedBox().click();
    EXPECT_FALSE(job.isViasAllowed());

    // A pass switch starts the next run with the first pass.
    job.setStartPassNumber(7);
    // The start pass is set to 7 before each click, because switching the optimiser off and
    // switching it on must both bring it back to 1.
    w.optimiseButton().click();
    EXPECT_FALSE(job.isOptimizerOn());
    EXPECT_EQ(job.getStartPassNumber(), 1);
    job.setStartPassNumber(7);
    w.optimiseButton().click();
    EXPECT_TRUE(job.isOptimizerOn());
    EXPECT_EQ(job.getStartPassNumber(), 1);
    // Turning fanout on must leave the routing passes on as well.
    w.fanoutButton().click();
    EXPECT_TRUE(job.isFanoutOn());
    EXPECT_TRUE(job.isRoutingPassesOn());

    // Refresh shows what the settings hold.
    job.setLayerActive(1, true);
    // Both values were switched off by the clicks above. Setting them here bypasses the controls,
    // so the boxes can only be right again through refresh.
    job.setViasAllowed(true);
    w.refresh();
    EXPECT_TRUE(w.layerActiveBox(1).isChecked());
    EXPECT_TRUE(w.viasAllowedBox().isChecked());
}

TEST_F(RoutingJobSettingsWindowTest, EditsWaitWhileAReplaySetsTheSettings) {
    ScratchFolder folder("routing_job_replay");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    RoutingJobSettingsWindow& w = routingJobWindow(*window);
    board::RoutingJobSettings& job = routingJob(*window);
    window->controller().setReplayRunning(true);
    // While a replay runs the click changes no setting, and the box returns to checked instead of
    // showing a value that was not stored.
    w.viasAllowedBox().click();
    EXPECT_TRUE(job.isViasAllowed());
    EXPECT_TRUE(w.viasAllowedBox().isChecked());
    // The field behaves like the box: the typed 7 is dropped and the text goes back to the stored
    // cost.
    typeInto(w.detailWindow().viaCostField(), "7");
    EXPECT_EQ(job.getViaCost(), board::RoutingJobSettings::DEFAULT_VIA_COST);
    EXPECT_EQ(w.detailWindow().viaCostField().text(), QString::number(board::RoutingJobSettings::DEFAULT_VIA_COST));
    window->controller().setReplayRunning(false);
    // The box is still checked, so the same click now turns vias off and shows that the block
    // ended with the replay.
    w.viasAllowedBox().click();
    EXPECT_FALSE(job.isViasAllowed());
}

TEST_F(RoutingJobSettingsWindowTest, DetailButtonPlacesTheDetailWindowOnce) {
    ScratchFolder folder("routing_job_detail");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    RoutingJobSettingsWindow& w = routingJobWindow(*window);
    w.move(300, 200);
    w.detailButton().click();
    EXPECT_TRUE(w.detailWindow().isVisible());
    // The first opening places the window 200 pixels right of and 100 below its parent: (300 +
    // 200, 200 + 100).
    EXPECT_EQ(w.detailWindow().pos(), QPoint(500, 300));
    // Once the user has moved the window, hiding it and pressing the button again must keep that
    // place.
    w.detailWindow().move(10, 20);
    w.detailWindow().hide();
    w.detailButton().click();
    EXPECT_EQ(w.detailWindow().pos(), QPoint(10, 20));
}

// One row of the table below: the member pointers choose the field to type into and the getter to
// read back. The value stored is also the text the field must show afterwards.
struct DetailFieldCase {
    const char* name;
    NumberField& (AutorouteDetailWindow::*field)() const;
    int (board::RoutingJobSettings::*get)() const;
    const char* typed;
    int stored;
};

TEST_F(RoutingJobSettingsWindowTest, IntegerFieldsStoreWhatTheRulesAllow) {
    // Costs below 1 are raised to 1, and the start pass is held between 1 and 99, so 150 becomes
    // 99 and 0 becomes 1. Text that is no number leaves the old value in place.
    const DetailFieldCase cases[] = {
        {"via cost 0", &AutorouteDetailWindow::viaCostField, &board::RoutingJobSettings::getViaCost, "0", 1},
        {"via cost -5", &AutorouteDetailWindow::viaCostField, &board::RoutingJobSettings::getViaCost, "-5", 1},
        {"via cost 70", &AutorouteDetailWindow::viaCostField, &board::RoutingJobSettings::getViaCost, "70", 70},
        {"via cost text", &AutorouteDetailWindow::viaCostField, &board::RoutingJobSettings::getViaCost, "x",
         board::RoutingJobSettings::DEFAULT_VIA_COST},
        {"second via cost 0", &AutorouteDetailWindow::secondViaCostField,
         &board::RoutingJobSettings::getSecondViaCost, "0", 1},
        {"rip-up cost 3", &AutorouteDetailWindow::ripupCostField, &board::RoutingJobSettings::getStartRipupCost, "3", 3},
        {"start pass 150", &AutorouteDetailWindow::startPassField, &board::RoutingJobSettings::getStartPassNumber,
         "150", 99},
        {"start pass 0", &AutorouteDetailWindow::startPassField, &board::RoutingJobSettings::getStartPassNumber, "0", 1},
        {"start pass 12", &AutorouteDetailWindow::startPassField, &board::RoutingJobSettings::getStartPassNumber, "12",
         12},
    };
    ScratchFolder folder("routing_job_integers");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    AutorouteDetailWindow& detail = routingJobWindow(*window).detailWindow();
    for (const DetailFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is shared by all cases. Without this reset the case that types "x" would find
        // the 70 left by the case before it instead of the default.
        window->controller().getSettings()->routingJob().setViaCost(board::RoutingJobSettings::DEFAULT_VIA_COST);
        NumberField& field = (detail.*c.field)();
        typeInto(field, c.typed);
        EXPECT_EQ((routingJob(*window).*c.get)(), c.stored);
        EXPECT_EQ(field.text(), QString::number(c.stored));
    }
}

TEST_F(RoutingJobSettingsWindowTest, LayerCostFieldsKeepTheOldValueForNoPositiveNumber) {
    ScratchFolder folder("routing_job_costs");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    AutorouteDetailWindow& detail = routingJobWindow(*window).detailWindow();
    board::RoutingJobSettings& job = routingJob(*window);
    typeInto(detail.preferredCostField(1), "2.5");
    EXPECT_DOUBLE_EQ(job.getPreferredCost(1), 2.5);
    // A negative cost is refused and 2.5 stays, in the setting and in the field.
    typeInto(detail.preferredCostField(1), "-2");
    EXPECT_DOUBLE_EQ(job.getPreferredCost(1), 2.5);
    EXPECT_EQ(detail.preferredCostField(1).text(), "2.5");
    // Here the input is positive but too small, so it is not refused but raised to the minimum.
    typeInto(detail.againstCostField(0), "0.01");
    EXPECT_DOUBLE_EQ(job.getAgainstCost(0), board::RoutingJobSettings::MIN_TRACE_COST);
}

TEST_F(RoutingJobSettingsWindowTest, FocusLossDiscardsAnUncommittedEdit) {
    ScratchFolder folder("routing_job_focus");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    AutorouteDetailWindow& detail = routingJobWindow(*window).detailWindow();
    for (NumberField* field : {&detail.viaCostField(), &detail.startPassField(), &detail.againstCostField(1)}) {
        const QString shown = field->text();
        // The false leaves the typing uncommitted. 42 would be valid in each of these fields, so
        // the return of the old text comes from the loss of focus and not from a refused value.
        typeInto(*field, "42", false);
        QFocusEvent out(QEvent::FocusOut);
        // sendEvent delivers at once, so the fields need no real keyboard focus.
        QCoreApplication::sendEvent(field, &out);
        EXPECT_EQ(field->text(), shown);
    }
    EXPECT_EQ(routingJob(*window).getViaCost(), board::RoutingJobSettings::DEFAULT_VIA_COST);
}

TEST_F(RoutingJobSettingsWindowTest, CompensationBoxOnlyAboveTheNormalDiagnosticsLevel) {
    ScratchFolder folder("routing_job_compensation");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    EXPECT_EQ(routingJobWindow(*window).detailWindow().compensationBox(), nullptr);

    window->controller().getBoard()->setTestLevel(board::DiagnosticsLevel::BASIC);
    // The existing detail window was built at the lower level and has no box. A second one is
    // built after the level is raised, and it gets the box.
    AutorouteDetailWindow diagnostic(*window);
    ASSERT_NE(diagnostic.compensationBox(), nullptr);
    diagnostic.compensationBox()->setCurrentIndex(1);
    // As with the direction box, choosing an index in code does not count as a user's choice, so
    // activated is emitted by hand. Index 1 turns uncompensated trees on in the board rules.
    emit diagnostic.compensationBox()->activated(1);
    EXPECT_TRUE(window->controller().getBoard()->rules().uncompensatedTrees());
}

} // namespace
} // namespace marrowick::ui
