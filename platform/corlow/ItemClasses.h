#pragma once

#include "platform/mfc/CObject.h"

// Class records of design item kinds, by which colour sets and the display
// services name a kind of item (design items are not CObjects, so they have
// no RUNTIME_CLASS of their own). One record per class in the process;
// ItemClass<T>() is defined for the classes of CORLOW_ITEM_CLASSES only.
template <class T>
CRuntimeClass* ItemClass();

// The classes that have a record.
#define CORLOW_ITEM_CLASSES(X) \
    X(CArea)                   \
    X(CBondPad)                \
    X(CBreakout)               \
    X(CConnection)             \
    X(CConstructionLine)       \
    X(CCopper)                 \
    X(CLayer)                  \
    X(CMountingHole)           \
    X(CPad)                    \
    X(CPadShape)               \
    X(CTemplate)               \
    X(CTrack)                  \
    X(CVia)                    \
    X(CBus)                    \
    X(CJunction)

#define CORLOW_DECLARE_ITEM_CLASS(T) \
    class T;                         \
    template <>                      \
    CRuntimeClass* ItemClass<T>();
CORLOW_ITEM_CLASSES(CORLOW_DECLARE_ITEM_CLASS)
#undef CORLOW_DECLARE_ITEM_CLASS
