#pragma once

#include "platform/corlow/CDesignItem.h"

// An area of a symbol or of a placed symbol instance; its attributes may give
// it a height.
class CArea : public CDesignItem {
public:
    unsigned GetPropertyFlags() const { return m_propertyFlags; }
    void SetPropertyFlags(unsigned flags) { m_propertyFlags = flags; }

private:
    unsigned m_propertyFlags = 0;
};
