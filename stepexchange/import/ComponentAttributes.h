#pragma once

class CAttribute;
class CComponent;
class CDesignItem;

// The attributes of a component's STEP model. A component's attributes are
// its own or, as designs in the host form keep them, its first symbol
// instance's; either is found by the attribute's meaning or, failing that,
// by the meaning's name.
namespace ComponentAttributes {
inline constexpr int kSTEPModel = 85;
inline constexpr int kSTEPOffsets = 86;
inline constexpr int kSTEPRotations = 87;

// Null when neither holds it; holder receives the item that does.
CAttribute* Find(CComponent& component, int id, CDesignItem** holder = nullptr);
} // namespace ComponentAttributes
