#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/pellan/CPoint.h"

class CDesign;
class CLayer;
class CNetClass;
class CNetStyles;
class CVia;
struct CLayerSpan;

// Layer spans for vias: the smallest span that joins two layers and that
// the net class may use (composite stacks from the net styles included),
// and the stack of vias a via belongs to.

FENMARCH_API bool UsingCompositeLayerSpans(CDesign* design);
// The span for a via between the two layers; entry (when given) receives
// the net styles entry that chose a composite span, else null.
FENMARCH_API CLayerSpan* GetBestFitLayerSpan(CDesign* design, CNetClass* netClass, CLayer* layer1, CLayer* layer2,
                                             CPoint* point, CNetStyles** entry);
// The composite span whose stack holds the via, its vias (and, unless
// skipConnections, the zero-length connections between them) marked in a
// workspace slot that the caller frees; null, slot -1 and nothing marked
// when there is none.
FENMARCH_API CLayerSpan* MarkCompositeVias(CDesign* design, CVia* via, int& slot, bool skipConnections);
FENMARCH_API bool IsViaInCompositeStack(CDesign* design, CVia* via);
