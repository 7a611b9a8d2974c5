#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/corlow/CAssocPart.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/WinTypes.h"

struct CAttribute;
class CComponent;
class CDesign;
class CDesignItem;
class CVariant;

// Assembly variants of a design's components: comparing and copying their
// fitting, sharing one set of symbol instances among the components of a
// variant group, and the associated parts of one variant.

// Whether the two items can be present together in some variant.
FENMARCH_API bool IsCommonVariant(const CDesign* design, const CDesignItem* a, const CDesignItem* b);
// Whether the two components are fitted alike in every variant.
FENMARCH_API bool IsIdenticalVariants(const CDesign* design, const CComponent* a, const CComponent* b);
// Copies from's fitting in its own variants to the design's variants of the
// same names.
FENMARCH_API void CopyCompVariants(CDesign* design, CComponent* to, const CComponent* from);
// The attribute is fitted in the variant and in no other.
FENMARCH_API void SetFittedExclusive(CDesign* design, CAttribute* attribute, CVariant* variant);

// Whether b's symbol instances could serve a: the same symbols in order and
// pads of the same name on the same nets. When not, reason may receive the
// string id of why (different symbols or different connectivity).
FENMARCH_API bool CanShareVariants(CComponent* a, CComponent* b, UINT& reason);
// Makes the component use the instances of the first other component of
// its variant group that can serve it (deleting its own unless another
// component uses them); the partner, or null.
FENMARCH_API CComponent* ShareVariants(CComponent* component);
// The same, with only components that hold a value in the slot as partners.
FENMARCH_API CComponent* ShareVariantsWithWs(CComponent* component, int slot);
// Regroups instance sharing for the components that hold a value in the
// slot (in design order): the components of one group with matching
// instances placed alike share the instances of one keeper, preferably one
// whose pads are routed; connections move to the keeper's pads.
FENMARCH_API void UpdateSharedVariants(CDesign* design, int slot);
// Whether every other component of the variant group can be placed with
// its footprint; else false with the reason left as the last error.
FENMARCH_API bool ValidateVariant(CComponent* component);
// The component that shares instances with this one: its owner, or the
// first of its group that uses its instances; null when none.
FENMARCH_API CComponent* GetOtherSharedInstanceComponent(CComponent* component);
// The component of the group fitted in the most variants (ties: the one
// fitted first in variant order, then the one met first).
FENMARCH_API CComponent* GetMostFittedVariantComponent(CComponent* component);
// Adds the design's associated parts to the list (merging by part name) and,
// for a variant, takes away those of the components left out of it.
FENMARCH_API void GetVariantAssocParts(CDesign* design, CVariant* variant, CList<CAssocPart, CAssocPart&>& list);
