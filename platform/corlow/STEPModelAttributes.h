#pragma once

#include "platform/mfc/CString.h"

class CComponent;
class CDesign;
class CDesignItem;
class CSymbolInstance;

// The attributes with which a component or a free symbol instance names its
// STEP model and places it: their fixed meanings and their names in the
// data model's table ("STEP Model", "STEP Offsets", "STEP Rotations").
namespace STEPModelAttribute {
inline constexpr int kModel = 85;     // the model's file, relative to the model folders
inline constexpr int kOffsets = 86;   // three lengths, "x, y, z"
inline constexpr int kRotations = 87; // three angles in degrees about x, y and z
} // namespace STEPModelAttribute

// The value of the attribute of that fixed meaning for the item, with the
// values it inherits: a component's own, then its footprint instance's, its
// part's and its footprint's; a symbol instance's own, then its symbol's.
// The attribute counts only when the design defines a name of that meaning;
// false, value untouched, when neither the design nor the item has one.
bool GetInheritedAttributeValue(const CDesign& design, const CComponent& component, int id, CString& value);
bool GetInheritedAttributeValue(const CDesign& design, const CSymbolInstance& instance, int id, CString& value);
