/*
 * Connects the keywords of the interface settings file to the values they stand for. Each table
 * row pairs a keyword with a getter and a setter that take the controller, so that reader and
 * writer need no code for the single parameter. The two lookup functions give access to the
 * tables, which stay private to this unit. Neither the getters nor the setters check for a missing
 * board or missing settings.
 */
#include "router/ui/GuiSettingsEntries.h"

#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"

namespace marrowick::ui::guisettings {

namespace {

// Callers make sure that the controller holds a board and its settings.
interaction::InteractiveSettings& settingsOf(const interaction::BoardController& c) { return *c.getSettings(); }

// Most rows go straight to the interactive settings, but the last two read the state from the
// board and change it through the controller. The copper row inverts: when copper areas are
// obstacles its getter gives false, which corresponds to OFF. The lambdas capture nothing, which
// is what lets them convert to the plain function pointers of SwitchEntry.
const std::array<SwitchEntry, 8> SWITCH_ENTRIES = {{
    {K::PICK_ON_ALL_LAYERS, K::ALL_LAYERS, K::CURRENT_LAYER_ONLY,
     [](const interaction::BoardController& c) { return settingsOf(c).isPickOnAllLayers(); },
     [](interaction::BoardController& c, bool on) { settingsOf(c).setPickOnAllLayers(on); }},
    {K::MOVE_TO_PIN_CENTRE_FIRST, K::ON, K::OFF,
     [](const interaction::BoardController& c) { return settingsOf(c).isMoveToPinCentreFirst(); },
     [](interaction::BoardController& c, bool on) { settingsOf(c).setMoveToPinCentreFirst(on); }},
    {K::POINT_ROUTING, K::POINT_ROUTE, K::FOLLOW_ROUTE,
     [](const interaction::BoardController& c) { return settingsOf(c).isPointRouting(); },
     [](interaction::BoardController& c, bool on) { settingsOf(c).setPointRouting(on); }},
    {K::PUSH_ENABLED, K::ON, K::OFF,
     [](const interaction::BoardController& c) { return settingsOf(c).isPushEnabled(); },
     [](interaction::BoardController& c, bool on) { settingsOf(c).setPushEnabled(on); }},
    {K::DRAG_COMPONENTS_OPTION, K::ON, K::OFF,
     [](const interaction::BoardController& c) { return settingsOf(c).isDragComponents(); },
     [](interaction::BoardController& c, bool on) { settingsOf(c).setDragComponents(on); }},
    {K::HIGHLIGHT_OBSTACLE, K::ON, K::OFF,
     [](const interaction::BoardController& c) { return settingsOf(c).isHighlightObstacle(); },
     [](interaction::BoardController& c, bool on) { settingsOf(c).setHighlightObstacle(on); }},
    {K::SEARCH_TREE_FLAG, K::ON, K::OFF,
     [](const interaction::BoardController& c) { return c.getBoard()->searchTrees().isDefaultTreeCompensated(); },
     [](interaction::BoardController& c, bool on) { c.setSearchTreeFlag(on); }},
    // The controller's operation makes copper areas obstacles exactly when
    // they are not ignored.
    {K::COPPER_AREAS_IGNORED_ENTRY, K::ON, K::OFF,
     [](const interaction::BoardController& c) { return !c.getBoard()->rules().copperAreasAreObstacles(); },
     [](interaction::BoardController& c, bool on) { c.setCopperAreasIgnored(on); }},
}};

// The values are passed on as they come; a range check, if one is wanted, is not made at this
// level.
const std::array<IntegerEntry, 2> INTEGER_ENTRIES = {{
    {K::TIGHTEN_RADIUS, [](const interaction::BoardController& c) { return settingsOf(c).getTightenRadius(); },
     [](interaction::BoardController& c, int value) { settingsOf(c).setTightenRadius(value); }},
    {K::INSERT_TUNING, [](const interaction::BoardController& c) { return settingsOf(c).getInsertTuning(); },
     [](interaction::BoardController& c, int value) { settingsOf(c).setInsertTuning(value); }},
}};

} // namespace

// Answers null for a keyword that is no switch, which the reader uses to go on to the next sort of
// parameter. The pointer leads into a constant table and stays valid while the program runs.
const SwitchEntry* switchEntry(GuiSettingsKeyword keyword) {
    for (const SwitchEntry& entry : SWITCH_ENTRIES)
        if (entry.keyword == keyword) return &entry;
    return nullptr;
}

const IntegerEntry* integerEntry(GuiSettingsKeyword keyword) {
    for (const IntegerEntry& entry : INTEGER_ENTRIES)
        if (entry.keyword == keyword) return &entry;
    return nullptr;
}

} // namespace marrowick::ui::guisettings
