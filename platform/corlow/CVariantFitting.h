#pragma once

#include "platform/mfc/WinTypes.h"

#include <utility>
#include <vector>

class CVariant;

// Whether an item (or an attribute) is fitted in each assembly variant of
// its design. An item is fitted in every variant unless set otherwise; the
// variants with a setting of their own form the item's variant list.
class CVariantFitting {
public:
    // Without a variant: true.
    bool IsFitted(const CVariant* variant) const;
    // Without a variant: whether the fitting varies, that is, the item is
    // left out of some variant. With one: whether it is left out of it.
    bool IsVariant(const CVariant* variant = nullptr) const;
    // A null variant is ignored.
    void SetFitted(CVariant* variant, bool fitted);

    // The variants with a setting of their own, in the order first set.
    CVariant* FirstVariant(POSITION& pos) const;
    CVariant* NextVariant(POSITION& pos) const;

private:
    std::vector<std::pair<CVariant*, bool>> m_settings;
};
