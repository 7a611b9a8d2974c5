/*
 * Describes the contents of the interface settings file as tables, so that its format is held in
 * one place. Colour entries carry their form and their targets in the drawing context, while
 * switches and integers carry function pointers that work on a BoardController. The reader looks a
 * keyword up and lets the row found decide which tokens must follow and where the values go. Array
 * order matters: it is the order written, and for the snapshot switches the position is also the
 * switch number.
 */
#pragma once

#include "router/board/output/DrawingKinds.h"
#include "router/ui/GuiSettingsKeyword.h"

#include <array>

namespace marrowick::interaction {
class BoardController;
}

// The entries of the interface settings file that reader and writer share,
// in the order written.
namespace marrowick::ui::guisettings {

using K = GuiSettingsKeyword;

// What follows the keyword of a colour entry: one colour, a factor and one colour, or a factor and
// a list of one or more colours that runs to the closing bracket. A colour is three integers.
enum class ColourForm { COLOUR, FACTOR_AND_COLOUR, FACTOR_AND_LIST };

// One row of the colour table. The form decides which of the last three fields count; the others
// hold the placeholders below and must not be used.
struct ColourEntry {
    GuiSettingsKeyword keyword;
    ColourForm form;
    // The factor's kind (factor forms), then where the colour goes: a further
    // colour (colour forms) or a column of the per-layer table (lists).
    board::ObjectKind factor;
    board::OtherColorKind other;
    board::ItemColorColumn column;
};

// The placeholders are ordinary values of their enumerations, not special ones. NO_OTHER, for
// example, equals the real BACKGROUND, so code has to look at the form first and can't recognise
// an unused field by its value.
inline constexpr board::ObjectKind NO_FACTOR = board::ObjectKind::COMPONENT_OUTLINES;
inline constexpr board::OtherColorKind NO_OTHER = board::OtherColorKind::BACKGROUND;
inline constexpr board::ItemColorColumn NO_COLUMN = board::ItemColorColumn::LAYER_NAME;

// Some rows share a factor: TRACES and FIXED_TRACES both set the visibility of the kind TRACES,
// and the two via rows both set that of VIAS. When a file gives them different factors, the one
// read last holds.
inline constexpr std::array<ColourEntry, 16> COLOUR_ENTRIES = {{
    {K::BACKGROUND, ColourForm::COLOUR, NO_FACTOR, board::OtherColorKind::BACKGROUND, NO_COLUMN},
    {K::HIGHLIGHT, ColourForm::FACTOR_AND_COLOUR, board::ObjectKind::HIGHLIGHT, board::OtherColorKind::HIGHLIGHT,
     NO_COLUMN},
    {K::INCOMPLETE_CONNECTIONS, ColourForm::FACTOR_AND_COLOUR, board::ObjectKind::INCOMPLETE_CONNECTIONS,
     board::OtherColorKind::INCOMPLETE_CONNECTIONS, NO_COLUMN},
    {K::BOARD_OUTLINE, ColourForm::COLOUR, NO_FACTOR, board::OtherColorKind::BOARD_OUTLINE, NO_COLUMN},
    {K::COMPONENT_BACK, ColourForm::COLOUR, NO_FACTOR, board::OtherColorKind::COMPONENT_OUTLINES_BACK, NO_COLUMN},
    {K::COMPONENT_FRONT, ColourForm::COLOUR, NO_FACTOR, board::OtherColorKind::COMPONENT_OUTLINES_FRONT, NO_COLUMN},
    {K::VIOLATIONS, ColourForm::COLOUR, NO_FACTOR, board::OtherColorKind::VIOLATIONS, NO_COLUMN},
    {K::ROUTE_MARKERS, ColourForm::FACTOR_AND_COLOUR, board::ObjectKind::ROUTE_MARKERS,
     board::OtherColorKind::ROUTE_MARKERS, NO_COLUMN},
    {K::TRACES, ColourForm::FACTOR_AND_LIST, board::ObjectKind::TRACES, NO_OTHER, board::ItemColorColumn::TRACES},
    {K::FIXED_TRACES, ColourForm::FACTOR_AND_LIST, board::ObjectKind::TRACES, NO_OTHER,
     board::ItemColorColumn::FIXED_TRACES},
    {K::VIAS, ColourForm::FACTOR_AND_LIST, board::ObjectKind::VIAS, NO_OTHER, board::ItemColorColumn::VIAS},
    {K::FIXED_VIAS, ColourForm::FACTOR_AND_LIST, board::ObjectKind::VIAS, NO_OTHER,
     board::ItemColorColumn::FIXED_VIAS},
    {K::PINS, ColourForm::FACTOR_AND_LIST, board::ObjectKind::PINS, NO_OTHER, board::ItemColorColumn::PINS},
    {K::COPPER_AREAS, ColourForm::FACTOR_AND_LIST, board::ObjectKind::COPPER_AREAS, NO_OTHER,
     board::ItemColorColumn::COPPER_AREAS},
    {K::KEEPOUTS, ColourForm::FACTOR_AND_LIST, board::ObjectKind::KEEPOUTS, NO_OTHER,
     board::ItemColorColumn::KEEPOUTS},
    {K::VIA_KEEPOUTS, ColourForm::FACTOR_AND_LIST, board::ObjectKind::VIA_KEEPOUTS, NO_OTHER,
     board::ItemColorColumn::VIA_KEEPOUTS},
}};

// The two-valued parameters: the keyword of true, of false, and the value's
// getter and setter.
struct SwitchEntry {
    GuiSettingsKeyword keyword;
    GuiSettingsKeyword onKeyword;
    GuiSettingsKeyword offKeyword;
    // Plain function pointers keep the row free of state; the controller is handed in on each call
    // and must hold a board and settings.
    bool (*get)(const interaction::BoardController&);
    void (*set)(interaction::BoardController&, bool);
};

// The integer parameters.
struct IntegerEntry {
    GuiSettingsKeyword keyword;
    int (*get)(const interaction::BoardController&);
    void (*set)(interaction::BoardController&, int);
};

// The row of the keyword, or null when the keyword belongs to no row of that table.
const SwitchEntry* switchEntry(GuiSettingsKeyword keyword);
const IntegerEntry* integerEntry(GuiSettingsKeyword keyword);

// The parameters in the order written.
inline constexpr std::array<GuiSettingsKeyword, 13> PARAMETER_KEYWORDS = {
    K::PICK_ON_ALL_LAYERS,   K::SELECTION_FILTER,   K::MOVE_TO_PIN_CENTRE_FIRST, K::POINT_ROUTING,
    K::PUSH_ENABLED,         K::DRAG_COMPONENTS_OPTION, K::HIGHLIGHT_OBSTACLE, K::TIGHTEN_RADIUS,
    K::INSERT_TUNING,        K::SEARCH_TREE_FLAG,   K::COPPER_AREAS_IGNORED_ENTRY, K::OTHER_LAYERS_FACTOR,
    K::SNAPSHOT_ATTRIBUTES,
};

// The switches 0 to 13 of the view snapshots' attributes (switch 14, the
// list windows, is not kept).
inline constexpr std::array<GuiSettingsKeyword, 14> SNAPSHOT_SWITCH_KEYWORDS = {
    K::COLOUR_TABLES,    K::OBJECT_VISIBILITY, K::LAYER_VISIBILITY, K::VIEW_PART,
    K::INTERACTION_MODE, K::PICK_ON_ALL_LAYERS, K::SELECTION_FILTER, K::CURRENT_LAYER,
    K::MANUAL_RULES,     K::MANUAL_RULE_VALUES, K::PUSH_SETTING,    K::DRAG_COMPONENTS_OPTION,
    K::TIGHTEN_RADIUS,   K::COMPONENT_GRID,
};

} // namespace marrowick::ui::guisettings
