/*
 * Keeps the user messages of several interaction states in one constant table and gives access to
 * it through a single function. Each message has a short key that is the same in both languages,
 * so the code that shows a message names the key and leaves the wording to the table. The table is
 * private to this translation unit and constant, so all callers share one object and none can
 * change a text. A new message needs an entry in both lists and no other change here.
 */
#include "router/interaction/EditingTexts.h"

namespace marrowick::interaction {

namespace {

// The first list is English, the second German, with the same keys in the same order, which makes
// a missing entry easy to spot. A {0} marks the place of a value, here a layer, and has to appear
// in both wordings. route_hint and follow_hint have no such mark and end with the word for net, so
// a net can only follow the text. In the two step hints a digit d means 10^d, so 3 stands for 1000
// steps or cells. locked_item and item_locked are separate keys with similar texts; a mix-up would
// still compile.
const board::MessageSet texts("editing_states",
                              {
                                  {"route_hint", "click to add a corner, ESC to cancel; net"},
                                  {"follow_hint", "move the mouse to route, click to end; net"},
                                  {"layer_not_allowed", "layer {0} is not allowed for this net"},
                                  {"layer_changed", "current layer: {0}"},
                                  {"via_blocked", "no via fits here; blocked on layer {0}"},
                                  {"step_search", "n: one step, a: to the end, digit d: 10^d steps"},
                                  {"step_cells", "n: grow one cell, a: grow all, digit d: 10^d cells"},
                                  {"step_finished", "the search has ended"},
                                  {"nothing_selected", "nothing is selected"},
                                  {"locked_item", "a locked item cannot be moved"},
                                  {"locked_items", "the move contains locked items (now selected)"},
                                  {"fixed_connection", "these items connect the move to items that stay (now selected)"},
                                  {"move_violations", "the items cannot be put down here: clearance violations"},
                                  {"items_moved", "items moved"},
                                  {"different_rotations", "the components have different rotations"},
                                  {"side_not_changed", "the side cannot be changed"},
                                  {"all_inserted", "all items inserted"},
                                  {"some_not_inserted", "some items could not be inserted"},
                                  {"item_locked", "the item is locked and cannot be moved"},
                                  {"drag_hint", "drag the item, release to put it down"},
                                  {"drag_ended", "drag ended"},
                                  {"no_pin_there", "no pin at this point"},
                                  {"not_a_pin", "the item is not a pin"},
                                  {"two_pins_needed", "two pins are needed"},
                                  {"first_pin_blocked", "the first pin cannot take the other net"},
                                  {"second_pin_blocked", "the second pin cannot take the other net"},
                                  {"pins_exchanged", "pins exchanged"},
                                  {"board_held", "refused: finish or cancel the move or drag first"},
                              },
                              {
                                  {"route_hint", "Klick setzt eine Ecke, ESC bricht ab; Netz"},
                                  {"follow_hint", "Maus bewegen zum Verlegen, Klick beendet; Netz"},
                                  {"layer_not_allowed", "Lage {0} ist für dieses Netz nicht erlaubt"},
                                  {"layer_changed", "aktuelle Lage: {0}"},
                                  {"via_blocked", "hier passt keine Durchkontaktierung; blockiert auf Lage {0}"},
                                  {"step_search", "n: ein Schritt, a: bis zum Ende, Ziffer d: 10^d Schritte"},
                                  {"step_cells", "n: eine Zelle, a: alle Zellen, Ziffer d: 10^d Zellen"},
                                  {"step_finished", "die Suche ist beendet"},
                                  {"nothing_selected", "nichts ausgewählt"},
                                  {"locked_item", "ein fixiertes Objekt kann nicht verschoben werden"},
                                  {"locked_items", "die Verschiebung enthält fixierte Objekte (jetzt ausgewählt)"},
                                  {"fixed_connection",
                                   "diese Objekte verbinden die Verschiebung mit bleibenden Objekten (jetzt ausgewählt)"},
                                  {"move_violations", "die Objekte können hier nicht abgelegt werden: Abstandsverletzungen"},
                                  {"items_moved", "Objekte verschoben"},
                                  {"different_rotations", "die Bauteile haben verschiedene Drehungen"},
                                  {"side_not_changed", "die Seite kann nicht gewechselt werden"},
                                  {"all_inserted", "alle Objekte eingefügt"},
                                  {"some_not_inserted", "einige Objekte konnten nicht eingefügt werden"},
                                  {"item_locked", "das Objekt ist fixiert und kann nicht verschoben werden"},
                                  {"drag_hint", "Objekt ziehen, loslassen zum Ablegen"},
                                  {"drag_ended", "Ziehen beendet"},
                                  {"no_pin_there", "hier ist kein Anschluss"},
                                  {"not_a_pin", "das Objekt ist kein Anschluss"},
                                  {"two_pins_needed", "zwei Anschlüsse werden gebraucht"},
                                  {"first_pin_blocked", "der erste Anschluss kann das andere Netz nicht tragen"},
                                  {"second_pin_blocked", "der zweite Anschluss kann das andere Netz nicht tragen"},
                                  {"pins_exchanged", "Anschlüsse getauscht"},
                                  {"board_held", "abgelehnt: erst die Verschiebung oder das Ziehen beenden"},
                              });

} // namespace

// Returns a reference, not a copy; it stays valid until static objects are destroyed at program
// end. The table is an object at namespace scope, and the order in which such objects are
// initialised across translation units is not fixed. A static initialiser elsewhere should
// therefore not call this function, because the table might not be constructed yet. Calls made
// once main is running, such as those from event handling, do not meet this problem.
const board::MessageSet& editingTexts() { return texts; }

} // namespace marrowick::interaction
