/*
 * Expands CORLOW_ITEM_CLASSES into one ItemClass specialisation per listed class, each returning
 * its own static record, so the pointer stays the same between calls.
 */
#include "platform/corlow/ItemClasses.h"

// Records without a factory: nothing makes items from them.
#define CORLOW_DEFINE_ITEM_CLASS(T)                                \
    template <>                                                    \
    CRuntimeClass* ItemClass<T>() {                                \
        static CRuntimeClass record = {#T, 0, nullptr, nullptr};  \
        return &record;                                            \
    }
CORLOW_ITEM_CLASSES(CORLOW_DEFINE_ITEM_CLASS)
#undef CORLOW_DEFINE_ITEM_CLASS
