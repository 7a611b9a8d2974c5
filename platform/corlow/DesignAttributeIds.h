#pragma once

// Fixed meanings of attributes (CAttributeName::id, CAttribute::id) and of
// symbol types that the program relies on.
namespace DesignAttributeId {
inline constexpr int kHeight = 19;     // a length: the height of a body or area
inline constexpr int kBaseHeight = 20; // a length: the underside of an area
inline constexpr int kPackageName = 70; // the name of a component's 3D package
inline constexpr int kFootprint = 8;          // the footprint a component asks for
inline constexpr int kSpiceDevice = 30;       // a symbol instance's SPICE device letter
inline constexpr int kSpiceModel = 31;        // its SPICE model
inline constexpr int kSpiceParameters = 34;   // its SPICE parameters
inline constexpr int kSpiceGenericPart = 35;  // its SPICE generic part
inline constexpr int kSpicePins = 41;         // its SPICE pin list
inline constexpr int kSpiceGates = 42;        // a part's SPICE gate table as text
inline constexpr int kDatabaseKeyTable = 72; // present on items linked to a parts database
inline constexpr int kDatabaseKeyName = 73;  // the name of the item's key attribute
inline constexpr int kPortName = 47;         // the name of a block port (ties it to a sheet entry)
inline constexpr int kNetName = 3;           // the net name text of a wire, bus or junction
} // namespace DesignAttributeId

namespace SymbolType {
inline constexpr int kStarPoint = 6; // a net tie: one pad per net that meets there
inline constexpr int kEmbeddedComponent = 7;
inline constexpr int kBlockPort = 1; // a port of a sheet that stands for a pin of its block
inline constexpr int kPortOrPower = 5; // a port or power object of a schematic
} // namespace SymbolType
