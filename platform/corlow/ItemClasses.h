#pragma once

#include "platform/mfc/CObject.h"

// Class records of design item kinds, by which colour sets and the display
// services name a kind of item (design items are not CObjects, so they have
// no RUNTIME_CLASS of their own). One record per class in the process;
// ItemClass<T>() is defined for the classes listed in ItemClasses.cpp only.
template <class T>
CRuntimeClass* ItemClass();

class CArea;
class CBondPad;
class CBreakout;
class CConnection;
class CConstructionLine;
class CCopper;
class CLayer;
class CMountingHole;
class CPad;
class CPadShape;
class CTemplate;
class CTrack;
class CVia;

#define CORLOW_ITEM_CLASS(T) \
    template <>               \
    CRuntimeClass* ItemClass<T>();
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
