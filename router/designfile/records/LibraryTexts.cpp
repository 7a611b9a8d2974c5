/*
 * Holds one constant table of words, an English list followed by a German one, and hands it out by
 * reference. Package::printInfo looks up its labels here by key and locale.
 */
#include "router/designfile/records/LibraryTexts.h"

namespace marrowick::designfile {

namespace {

// Both lists carry the same eleven keys, so a key added to one needs its counterpart in the other.
// Callers pass keys as plain strings, which the compiler cannot check: a renamed key must be
// changed at each use as well.
const board::MessageSet texts("library",
                              {
                                  {"padstack", "padstack"},
                                  {"on_layer", "on layer"},
                                  {"package", "package"},
                                  {"pin", "pin"},
                                  {"position", "at"},
                                  {"rotation", "rotation"},
                                  {"swap_group", "part swap group"},
                                  {"gate", "gate"},
                                  {"gate_swap_code", "gate swap code"},
                                  {"gate_pin", "gate pin"},
                                  {"gate_pin_swap_code", "pin swap code"},
                              },
                              {
                                  {"padstack", "Padstack"},
                                  {"on_layer", "auf Lage"},
                                  {"package", "Bauform"},
                                  {"pin", "Pin"},
                                  {"position", "bei"},
                                  {"rotation", "Drehung"},
                                  {"swap_group", "Tauschgruppe"},
                                  {"gate", "Gatter"},
                                  {"gate_swap_code", "Gatter-Tauschcode"},
                                  {"gate_pin", "Gatter-Pin"},
                                  {"gate_pin_swap_code", "Pin-Tauschcode"},
                              });

} // namespace

// The table is a namespace-scope object, so static initializers in other source files must not
// count on it being built already.
const board::MessageSet& libraryTexts() { return texts; }

} // namespace marrowick::designfile
