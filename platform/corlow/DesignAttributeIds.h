#pragma once

// Fixed meanings of attributes (CAttributeName::id, CAttribute::id) and of
// symbol types that the program relies on.
namespace DesignAttributeId {
inline constexpr int kHeight = 19;     // a length: the height of a body or area
inline constexpr int kBaseHeight = 20; // a length: the underside of an area
inline constexpr int kPackageName = 70; // the name of a component's 3D package
inline constexpr int kDatabaseKeyTable = 72; // present on items linked to a parts database
inline constexpr int kDatabaseKeyName = 73;  // the name of the item's key attribute
} // namespace DesignAttributeId

namespace SymbolType {
inline constexpr int kStarPoint = 6; // a net tie: one pad per net that meets there
inline constexpr int kEmbeddedComponent = 7;
} // namespace SymbolType
