#include "platform/corlow/ItemClasses.h"

// Records without a factory: nothing makes items from them.
#define CORLOW_ITEM_CLASS(T)                                      \
    template <>                                                   \
    CRuntimeClass* ItemClass<T>() {                               \
        static CRuntimeClass record = {#T, 0, nullptr, nullptr}; \
        return &record;                                           \
    }
CORLOW_ITEM_CLASS(CArea)
CORLOW_ITEM_CLASS(CBondPad)
CORLOW_ITEM_CLASS(CBreakout)
CORLOW_ITEM_CLASS(CConnection)
CORLOW_ITEM_CLASS(CConstructionLine)
CORLOW_ITEM_CLASS(CCopper)
CORLOW_ITEM_CLASS(CLayer)
CORLOW_ITEM_CLASS(CMountingHole)
CORLOW_ITEM_CLASS(CPad)
CORLOW_ITEM_CLASS(CPadShape)
CORLOW_ITEM_CLASS(CTemplate)
CORLOW_ITEM_CLASS(CTrack)
CORLOW_ITEM_CLASS(CVia)
#undef CORLOW_ITEM_CLASS
