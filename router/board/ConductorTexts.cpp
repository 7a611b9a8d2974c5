/*
 * Supplies the English and German words for describing traces, vias and pins, built once as a
 * constant set and shared by reference.
 */
#include "router/board/ConductorTexts.h"

namespace marrowick::board {

namespace {

// The eleven keys match across both lists and are what a lookup goes by, so renaming one means
// changing it in both lists and wherever it is asked for. The German word for length holds a
// non-ASCII letter, so the file's encoding must be the one the compiler expects.
const MessageSet kConductorTexts("conductor_item",
                       {
                           {"trace", "Trace"},
                           {"from", "from"},
                           {"to", "to"},
                           {"on_layer", "on layer"},
                           {"width", "width"},
                           {"length", "length"},
                           {"via", "Via"},
                           {"pin", "Pin"},
                           {"of_component", "of component"},
                           {"padstack", "padstack"},
                           {"at", "at"},
                       },
                       {
                           {"trace", "Leiterbahn"},
                           {"from", "von"},
                           {"to", "bis"},
                           {"on_layer", "auf Lage"},
                           {"width", "Breite"},
                           {"length", "Länge"},
                           {"via", "Durchkontaktierung"},
                           {"pin", "Anschluss"},
                           {"of_component", "von Bauteil"},
                           {"padstack", "Padstack"},
                           {"at", "bei"},
                       });

} // namespace

const MessageSet& conductorTexts() { return kConductorTexts; }

} // namespace marrowick::board
