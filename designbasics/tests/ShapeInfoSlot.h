#pragma once

#include "designbasics/outlines/CShapeInfo.h"

// Holds the shape-information workspace slot for one test.
struct HeldSlot {
    HeldSlot() { CShapeInfo::AllocateShapeInfoWs(); }
    ~HeldSlot() { CShapeInfo::FreeShapeInfoWs(); }
};
