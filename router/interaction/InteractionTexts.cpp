/*
 * Builds the texts shown to the user as three constant message sets, each from a set name, an
 * English list and a German list of key and text pairs. The sets sit in an unnamed namespace, so
 * other source files reach them only through the three accessors at the end, which hand out
 * references and copy nothing. The key ties the two languages together: within a set both lists
 * carry the same keys in the same order, and a text added to one list needs its partner in the
 * other.
 */
#include "router/interaction/InteractionTexts.h"

namespace marrowick::interaction {

namespace {

// These entries hold no placeholder, so a number or name has to be shown beside the label and
// cannot be filled into it. Go by the text and not the key when choosing an entry: "optimizer",
// for example, yields "vias:" in English and "Durchkontaktierungen:" in German.
const board::MessageSet statusBar("status_bar",
                                  {
                                      {"layer", "Layer"},
                                      {"add_on", "Info:"},
                                      {"to_route", "to route:"},
                                      {"routed", "routed:"},
                                      {"remaining", "remaining:"},
                                      {"failed", "failed:"},
                                      {"fanout_pass", "fanout pass"},
                                      {"fanout_pass_end", ":"},
                                      {"fanout_count", "pins to fan out:"},
                                      {"fanout_count_end", ""},
                                      {"selection_routed", "selection routed:"},
                                      {"optimizer", "vias:"},
                                      {"trace_length", "trace length:"},
                                  },
                                  {
                                      {"layer", "Lage"},
                                      {"add_on", "Info:"},
                                      {"to_route", "zu verlegen:"},
                                      {"routed", "verlegt:"},
                                      {"remaining", "übrig:"},
                                      {"failed", "fehlgeschlagen:"},
                                      {"fanout_pass", "Fanout-Durchgang"},
                                      {"fanout_pass_end", ":"},
                                      {"fanout_count", "noch aufzufächernde Anschlüsse:"},
                                      {"fanout_count_end", ""},
                                      {"selection_routed", "Auswahl verlegt:"},
                                      {"optimizer", "Durchkontaktierungen:"},
                                      {"trace_length", "Leiterbahnlänge:"},
                                  });

// The count messages carry numbered placeholders, and both languages must use the same numbers
// because one caller supplies the values for either. "incomplete_and_length" needs two values: 3
// and 2 stand for 3 open connections and 2 nets with a length violation. "incomplete_connections"
// and "violations_shown" take one value, and "violations_hidden" takes none.
const board::MessageSet controller("board_controller",
                                   {
                                       {"select_mode", "select mode"},
                                       {"route_mode", "route mode"},
                                       {"drag_mode", "drag mode"},
                                       {"undo", "undo"},
                                       {"redo", "redo"},
                                       {"nothing_to_undo", "nothing to undo"},
                                       {"nothing_to_redo", "nothing to redo"},
                                       {"incomplete_connections", "{0} incomplete connections"},
                                       {"incomplete_and_length",
                                        "{0} incomplete connections and {1} nets with a length violation"},
                                       {"violations_shown", "{0} clearance violations"},
                                       {"violations_hidden", "clearance violations hidden"},
                                   },
                                   {
                                       {"select_mode", "Auswahlmodus"},
                                       {"route_mode", "Verlegemodus"},
                                       {"drag_mode", "Ziehmodus"},
                                       {"undo", "rückgängig gemacht"},
                                       {"redo", "wiederhergestellt"},
                                       {"nothing_to_undo", "nichts rückgängig zu machen"},
                                       {"nothing_to_redo", "nichts wiederherzustellen"},
                                       {"incomplete_connections", "{0} offene Verbindungen"},
                                       {"incomplete_and_length",
                                        "{0} offene Verbindungen und {1} Netze mit Längenverletzung"},
                                       {"violations_shown", "{0} Abstandsverletzungen"},
                                       {"violations_hidden", "Abstandsverletzungen ausgeblendet"},
                                   });

// Plain sentences without placeholders; "items selected" therefore leaves any count to the caller.
// The umlauts here and in the sets above stand directly in narrow string literals, so saving this
// source in another encoding, or compiling it with another character set, changes the bytes of the
// German texts.
const board::MessageSet states("interaction_states",
                               {
                                   {"select_mode_hint", "left button: select items; drag: select a region"},
                                   {"route_mode_hint", "left button: start a route"},
                                   {"selection_hint", "items selected"},
                                   {"region_hint", "drag the mouse to the second corner of the region"},
                                   {"no_pin", "no pin at this point"},
                                   {"no_exchangeable_pin", "this pin has no exchangeable pin"},
                                   {"second_pin", "click the pin to exchange with"},
                               },
                               {
                                   {"select_mode_hint", "linke Taste: Objekte wählen; Ziehen: Bereich wählen"},
                                   {"route_mode_hint", "linke Taste: Verbindung beginnen"},
                                   {"selection_hint", "Objekte gewählt"},
                                   {"region_hint", "die Maus zur zweiten Ecke des Bereichs ziehen"},
                                   {"no_pin", "kein Anschluss an dieser Stelle"},
                                   {"no_exchangeable_pin", "dieser Anschluss hat keinen Tauschpartner"},
                                   {"second_pin", "den Tauschpartner anklicken"},
                               });

} // namespace

// The reference stays valid until static objects are destroyed at program exit. Initializers of
// static objects in other source files should not call the accessors, since C++ does not fix the
// order of initialization between source files.
const board::MessageSet& statusBarTexts() { return statusBar; }
const board::MessageSet& controllerTexts() { return controller; }
const board::MessageSet& stateTexts() { return states; }

} // namespace marrowick::interaction
