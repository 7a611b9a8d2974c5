/*
 * Keeps the English and German wording for board items in one constant MessageSet and hands it out
 * by reference, so callers share a single table. A caller picks a text by locale and key, as the
 * keepout heading does with its title key and "on_layer".
 */
#include "router/board/ItemTexts.h"

namespace marrowick::board {

namespace {

// The first list is English, the second German, and both carry the same 25 keys; a new key belongs
// in both. The keys are fixed identifiers that code looks up, so only the right-hand texts may be
// reworded freely. The four upper-case keys equal the constant names that name(LockLevel) returns,
// so a renamed lock level needs its key renamed too. Singular and plural have keys of their own,
// such as "net" and "nets". "violation" and "breach" differ in English only by the capital letter,
// while German writes both the same way.
const MessageSet kItemTexts("board_item",
                       {
                           {"clearance_class", "clearance class"},
                           {"net", "net"},
                           {"nets", "nets"},
                           {"contact", "contact"},
                           {"contacts", "contacts"},
                           {"violation", "clearance violation"},
                           {"violations", "clearance violations"},
                           {"NOT_LOCKED", "not locked"},
                           {"PUSH_LOCKED", "push locked"},
                           {"USER_LOCKED", "locked"},
                           {"SYSTEM_LOCKED", "fixed by the system"},
                           {"on_layer", "on layer"},
                           {"keepout", "Keepout"},
                           {"via_keepout", "Via keepout"},
                           {"placement_keepout", "Placement keepout"},
                           {"copper_area", "Copper area"},
                           {"board_outline", "Board outline"},
                           {"component_outline", "Component outline"},
                           {"of_component", "of component"},
                           {"obstacle", "obstacle for other nets"},
                           {"breach", "Clearance violation"},
                           {"breach_at", "at"},
                           {"breach_size", "size"},
                           {"breach_layer", "on layer"},
                           {"breach_between", "between"},
                       },
                       {
                           {"clearance_class", "Abstandsklasse"},
                           {"net", "Netz"},
                           {"nets", "Netze"},
                           {"contact", "Kontakt"},
                           {"contacts", "Kontakte"},
                           {"violation", "Abstandsverletzung"},
                           {"violations", "Abstandsverletzungen"},
                           {"NOT_LOCKED", "nicht fixiert"},
                           {"PUSH_LOCKED", "gegen Schieben fixiert"},
                           {"USER_LOCKED", "fixiert"},
                           {"SYSTEM_LOCKED", "vom System fixiert"},
                           {"on_layer", "auf Lage"},
                           {"keepout", "Sperrfläche"},
                           {"via_keepout", "Durchkontaktierungs-Sperrfläche"},
                           {"placement_keepout", "Platzierungs-Sperrfläche"},
                           {"copper_area", "Kupferfläche"},
                           {"board_outline", "Platinenumriss"},
                           {"component_outline", "Bauteilumriss"},
                           {"of_component", "von Bauteil"},
                           {"obstacle", "Hindernis für andere Netze"},
                           {"breach", "Abstandsverletzung"},
                           {"breach_at", "bei"},
                           {"breach_size", "Größe"},
                           {"breach_layer", "auf Lage"},
                           {"breach_between", "zwischen"},
                       });

} // namespace

// The table is built during static initialisation, in no guaranteed order relative to other source
// files, so call this from running code and not from the initialiser of another global.
const MessageSet& itemTexts() { return kItemTexts; }

} // namespace marrowick::board
