#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/corlow/CDesignSpacingRules.h"
#include "platform/pellan/CPoint.h"

class CDesign;
class CDifferentialPair;
class CLayer;

// Spacing and differential-pair rules at one point of one layer: the
// values of the rule check areas that hold the point, else the general
// rule. Item classes stand for the items' runtime classes.

// The largest spacing the areas holding the point give the pair of items
// (on the layer the area's layer resolves), else the general spacing; -1
// when no rule applies.
FENMARCH_API long GetSpacingAtPoint(CDesign* design, EItemClass class1, CNetClass* netClass1, EItemClass class2,
                                    CNetClass* netClass2, const CPoint& point, CLayer* layer);
// The pair's gap at the point: the largest of the areas that fit the layer
// and hold it (their -2 "not allowed" ignored), else the general gap;
// without area rules the worst gap of the layer.
FENMARCH_API long GetDiffPairGapAtPoint(CDesign* design, CDifferentialPair* pair, const CPoint& point, CLayer* layer);
// 1 when the pair may run at the point (the last area holding it decides,
// else the general rule), 0 when not.
FENMARCH_API long GetDiffPairAllowedAtPoint(CDesign* design, CDifferentialPair* pair, const CPoint& point, CLayer* layer);
// Whether one of the pair's gap records holds -2 (no track rules).
FENMARCH_API bool DiffPairHasNoTrackRules(CDifferentialPair* pair);
