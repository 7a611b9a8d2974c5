#pragma once

// Fixed meanings of attributes (CAttributeName::id, CAttribute::id) and of
// symbol types that the program relies on.
namespace DesignAttributeId {
inline constexpr int kHeight = 19;     // a length: the height of a body or area
inline constexpr int kBaseHeight = 20; // a length: the underside of an area
inline constexpr int kPackageName = 70; // the name of a component's 3D package
} // namespace DesignAttributeId

namespace SymbolType {
inline constexpr int kEmbeddedComponent = 7;
} // namespace SymbolType
