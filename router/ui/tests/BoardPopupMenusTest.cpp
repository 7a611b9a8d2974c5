/*
 * Checks the popup menus of the board without a board: BoardFacts says what the board offers, a
 * function supplies the point, and a RecordingCommands collects the calls. The tests compare the
 * entries of each popup, trigger them, and follow the layer submenu as the current layer changes.
 * Another builds popups from facts that offer as little as possible, and the last maps the names
 * of states to popups. popupFacts gives the common starting point, which a test may alter before
 * it builds the popups.
 */
#include "router/ui/BoardPopupMenus.h"
#include "router/ui/tests/RecordingCommands.h"
#include "router/ui/tests/UiTestSupport.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace marrowick::ui::testing {
namespace {

using C = BoardCommand;
using Kind = BoardPopupMenus::Kind;

// Two signal layers and a plane between them; diagnostics and swap groups
// as each case asks.
BoardPopupMenus::BoardFacts popupFacts(board::DiagnosticsLevel level, bool swapGroups) {
    // currentSignalLayer is an index into signalLayers and not a layer number: 1 means the second
    // element, B.Cu, whose number is 2 because the plane lies between.
    BoardPopupMenus::BoardFacts facts;
    facts.level = level;
    facts.hasSwapGroups = swapGroups;
    facts.signalLayers = {{0, "F.Cu"}, {2, "B.Cu"}};
    facts.currentSignalLayer = 1;
    return facts;
}

// Away from the origin, so that a call carrying a zero point doesn't pass for one made at the
// popup.
const geometry::RealPoint POPUP_POINT(40.0, 25.0);

// A popup and the names of its direct entries in order; a submenu counts as one entry under its
// own name.
struct PopupCase {
    Kind kind;
    std::vector<std::string> entries;
};

// Uses WARNINGS and swap groups so that the optional entries are there;
// BoardDecidesTheOptionalEntries below shows the lists without them.
TEST(BoardPopupMenusTest, EntriesOfEveryPopupInOrder) {
    application();
    RecordingCommands owner;
    QWidget parent;
    BoardPopupMenus popups(board::Locale::english(), popupFacts(board::DiagnosticsLevel::WARNINGS, true), owner,
                           [] { return POPUP_POINT; }, &parent);
    const std::vector<PopupCase> cases = {
        {Kind::SELECT_MODE, {"select_here", "start_route_here", "shape", "exchange_pin", "centre_here", "zoom"}},
        {Kind::ROUTE, {"layer", "complete", "cancel", "undo_snapshot", "centre_here", "zoom"}},
        {Kind::INPUT, {"click_here", "complete", "cancel", "layer", "centre_here", "zoom"}},
        {Kind::CLICK_INPUT, {"click_here", "complete", "layer", "centre_here", "zoom"}},
        {Kind::SELECTION, {"move_here", "centre_here", "zoom", "copy_here"}},
        {Kind::MOVE, {"rotate", "change_side", "reset_rotation", "complete", "cancel", "centre_here", "zoom"}},
        {Kind::POLYGON_INPUT, {"click_here", "complete", "cancel"}},
        {Kind::TWO_CHOICE, {"complete", "cancel"}},
    };
    for (const PopupCase& c : cases)
        EXPECT_EQ(entryNames(*popups.popup(c.kind)), c.entries) << popups.popup(c.kind)->objectName().toStdString();
    // The lists above show only the names of submenus, so the contents of shape and rotate are
    // compared separately.
    const QMenu* shape = popups.popup(Kind::SELECT_MODE)->findChild<QMenu*>("shape");
    EXPECT_EQ(entryNames(*shape), (std::vector<std::string>{"tile_shape", "circle", "polygon", "hole"}));
    // The quarter turns come before the odd multiples of 45 degrees, so an entry's position
    // doesn't give its angle.
    const QMenu* rotate = popups.popup(Kind::MOVE)->findChild<QMenu*>("rotate");
    EXPECT_EQ(entryNames(*rotate), (std::vector<std::string>{"rotate_90", "rotate_180", "rotate_270", "rotate_45",
                                                             "rotate_135", "rotate_225", "rotate_315"}));
}

// The popup matters as well as the entry, since names such as complete and cancel occur in several
// popups.
struct EntryCase {
    Kind kind;
    const char* entry;
    CommandCall call;
};

// The German locale shows that the entries are found by the same names as in the English test
// above.
TEST(BoardPopupMenusTest, EveryEntryMakesItsCommandAtThePopupPoint) {
    application();
    RecordingCommands owner;
    QWidget parent;
    BoardPopupMenus popups(board::Locale::german(), popupFacts(board::DiagnosticsLevel::WARNINGS, true), owner,
                           [] { return POPUP_POINT; }, &parent);
    // Builds the expected call with POPUP_POINT in it, so that each row also checks that the point
    // was passed on.
    const auto at = [](C command, int argument = 0) { return CommandCall{command, argument, 0.0, POPUP_POINT}; };
    // ROTATE counts steps of 45 degrees: rotate_270 gives 270 / 45 = 6 and rotate_45 gives 1.
    const std::vector<EntryCase> cases = {
        {Kind::SELECT_MODE, "select_here", at(C::SELECT_HERE)},
        {Kind::SELECT_MODE, "start_route_here", at(C::START_ROUTE_HERE)},
        {Kind::SELECT_MODE, "tile_shape", at(C::TILE_SHAPE)},
        {Kind::SELECT_MODE, "circle", at(C::CIRCLE)},
        {Kind::SELECT_MODE, "polygon", at(C::POLYGON)},
        {Kind::SELECT_MODE, "hole", at(C::HOLE)},
        {Kind::SELECT_MODE, "exchange_pin", at(C::EXCHANGE_PIN)},
        {Kind::SELECT_MODE, "centre_here", at(C::CENTRE_HERE)},
        {Kind::SELECT_MODE, "zoom_in", at(C::ZOOM_IN)},
        {Kind::SELECT_MODE, "zoom_out", at(C::ZOOM_OUT)},
        {Kind::ROUTE, "complete", at(C::COMPLETE)},
        {Kind::ROUTE, "cancel", at(C::CANCEL)},
        {Kind::ROUTE, "undo_snapshot", at(C::UNDO_SNAPSHOT)},
        {Kind::INPUT, "click_here", at(C::CLICK_HERE)},
        {Kind::CLICK_INPUT, "complete", at(C::COMPLETE)},
        {Kind::SELECTION, "move_here", at(C::MOVE_HERE)},
        {Kind::SELECTION, "copy_here", at(C::COPY_HERE)},
        {Kind::MOVE, "rotate_90", at(C::ROTATE, 2)},
        {Kind::MOVE, "rotate_180", at(C::ROTATE, 4)},
        {Kind::MOVE, "rotate_270", at(C::ROTATE, 6)},
        {Kind::MOVE, "rotate_45", at(C::ROTATE, 1)},
        {Kind::MOVE, "rotate_135", at(C::ROTATE, 3)},
        {Kind::MOVE, "rotate_225", at(C::ROTATE, 5)},
        {Kind::MOVE, "rotate_315", at(C::ROTATE, 7)},
        {Kind::MOVE, "change_side", at(C::CHANGE_SIDE)},
        {Kind::MOVE, "reset_rotation", at(C::RESET_ROTATION)},
        {Kind::MOVE, "cancel", at(C::CANCEL)},
        {Kind::POLYGON_INPUT, "click_here", at(C::CLICK_HERE)},
        {Kind::POLYGON_INPUT, "cancel", at(C::CANCEL)},
        {Kind::TWO_CHOICE, "complete", at(C::COMPLETE)},
        {Kind::TWO_CHOICE, "cancel", at(C::CANCEL)},
    };
    for (const EntryCase& c : cases) {
        // The lookup also reaches into submenus: tile_shape sits in shape, rotate_90 in rotate.
        EXPECT_EQ(callsOfEntry(*popups.popup(c.kind), c.entry, owner), std::vector<CommandCall>{c.call}) << c.entry;
    }
}

// The entry of the current layer is disabled, so choosing a layer can only mean a change. The
// facts name index 1, which is B.Cu.
TEST(BoardPopupMenusTest, LayerSubmenuHoldsTheSignalLayersWithTheCurrentOneDisabled) {
    application();
    RecordingCommands owner;
    QWidget parent;
    BoardPopupMenus popups(board::Locale::english(), popupFacts(board::DiagnosticsLevel::QUIET, false), owner,
                           [] { return POPUP_POINT; }, &parent);
    for (const Kind kind : {Kind::ROUTE, Kind::INPUT, Kind::CLICK_INPUT}) {
        const QMenu* layers = popups.layerSubmenu(kind);
        // The assertions end the test before a missing submenu or a short list is used below.
        ASSERT_NE(layers, nullptr);
        const QList<QAction*> items = layers->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), "F.Cu");
        EXPECT_TRUE(items[0]->isEnabled());
        EXPECT_FALSE(items[1]->isEnabled());
        // The recorder is shared by the three rounds, so the calls of the round before must go
        // first.
        owner.calls.clear();
        // The disabled entry does nothing.
        items[1]->trigger();
        // The list must hold exactly this one call; one made by the disabled entry before it would
        // show up here as well.
        items[0]->trigger();
        EXPECT_EQ(owner.calls, (std::vector<CommandCall>{{C::CHANGE_LAYER, 0, 0.0, POPUP_POINT}}));
    }
    // Moving the current layer to index 0 swaps the two states in the existing popup, without
    // building it again.
    popups.setCurrentLayer(0);
    EXPECT_FALSE(popups.layerSubmenu(Kind::ROUTE)->actions()[0]->isEnabled());
    EXPECT_TRUE(popups.layerSubmenu(Kind::ROUTE)->actions()[1]->isEnabled());
}

// Compared with the first test, exchange_pin, tile_shape, copy_here and layer are gone, while the
// other entries keep their order.
TEST(BoardPopupMenusTest, BoardDecidesTheOptionalEntries) {
    application();
    RecordingCommands owner;
    QWidget parent;
    BoardPopupMenus::BoardFacts facts = popupFacts(board::DiagnosticsLevel::QUIET, false);
    // currentSignalLayer stays 1 and now points at no element, so the popups must be built without
    // relying on it.
    facts.signalLayers.clear();
    // The empty function gives no point; the test only lists entries and triggers none.
    BoardPopupMenus popups(board::Locale::english(), facts, owner, {}, &parent);
    EXPECT_EQ(entryNames(*popups.popup(Kind::SELECT_MODE)),
              (std::vector<std::string>{"select_here", "start_route_here", "shape", "centre_here", "zoom"}));
    EXPECT_EQ(entryNames(*popups.popup(Kind::SELECT_MODE)->findChild<QMenu*>("shape")),
              (std::vector<std::string>{"circle", "polygon", "hole"}));
    EXPECT_EQ(entryNames(*popups.popup(Kind::SELECTION)), (std::vector<std::string>{"move_here", "centre_here", "zoom"}));
    // A board without layers has no layer submenus.
    EXPECT_EQ(popups.layerSubmenu(Kind::ROUTE), nullptr);
    EXPECT_EQ(entryNames(*popups.popup(Kind::ROUTE)),
              (std::vector<std::string>{"complete", "cancel", "undo_snapshot", "centre_here", "zoom"}));
}

TEST(BoardPopupMenusTest, StatesNameTheirPopups) {
    // The circle flag tells apart the two popups that the name shape_popup can stand for.
    struct NameCase {
        const char* name;
        bool circle;
        std::optional<Kind> kind;
    };
    // A circle under construction gets complete and cancel only, a polygon also click_here. The
    // empty name and an unknown one give no popup, which a caller must expect.
    const std::vector<NameCase> cases = {
        {"mode_popup", false, Kind::SELECT_MODE}, {"selection_popup", false, Kind::SELECTION},
        {"shape_popup", true, Kind::TWO_CHOICE},  {"shape_popup", false, Kind::POLYGON_INPUT},
        {"follow_route_popup", false, Kind::ROUTE}, {"move_popup", false, Kind::MOVE},
        {"point_route_popup", false, Kind::INPUT},  {"copy_popup", false, Kind::CLICK_INPUT},
        {"", false, std::nullopt},                {"other", false, std::nullopt},
    };
    for (const NameCase& c : cases) EXPECT_EQ(BoardPopupMenus::kindFor(c.name, c.circle), c.kind) << c.name;
}

} // namespace
} // namespace marrowick::ui::testing
