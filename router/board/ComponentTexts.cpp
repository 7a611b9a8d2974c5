/*
 * Holds the English and German wordings for components in one constant set and hands it out by
 * reference; the keys stay the same while the wording varies with the language.
 */
#include "router/board/ComponentTexts.h"

namespace marrowick::board {

namespace {

// Both lists carry the same nine keys, so a key added to one needs its partner in the other.
const MessageSet kComponentTexts("component",
                       {
                           {"component", "component"},
                           {"location", "at"},
                           {"rotation", "rotation"},
                           {"front", "front"},
                           {"back", "back"},
                           {"not_placed", "not placed"},
                           {"package", "package"},
                           {"library_part", "library part"},
                           // Generated names go into design files, so they are
                           // the same in every language.
                           {"name_prefix", "Component_"},
                       },
                       {
                           {"component", "Bauteil"},
                           {"location", "bei"},
                           {"rotation", "Drehung"},
                           {"front", "oben"},
                           {"back", "unten"},
                           {"not_placed", "nicht platziert"},
                           {"package", "Bauform"},
                           {"library_part", "Bibliotheksteil"},
                           {"name_prefix", "Component_"},
                       });

} // namespace

// The set is a namespace-level object, so the reference stays good until static destruction and
// callers may keep it without owning anything.
const MessageSet& componentTexts() { return kComponentTexts; }

} // namespace marrowick::board
